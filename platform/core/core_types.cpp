/*
 * Reads colours from JSON, registers the built-in Transform and MethodCall types, and carries out
 * a MethodCall held as data. The registry ties the last two together: invoke finds the component
 * by its registered type name, then has the registry call the method by name.
 */
#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/method_call.h"
#include "platform/core/registry.h"

namespace oto {

void FieldCodec<Color>::read(const Json& j, Color& out, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // Turns the two digits at i into 0..1: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
        // 0.502.
        auto hex = [&](size_t i) {
            auto digit = [&](char c) -> int {
                if (std::isdigit(static_cast<unsigned char>(c)))
                    return c - '0';
                c = char(std::tolower(static_cast<unsigned char>(c)));
                if (c >= 'a' && c <= 'f')
                    return c - 'a' + 10;
                ctx.fail("a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
                return 0;
            };
            return float(digit(s[i]) * 16 + digit(s[i + 1])) / 255.0f;
        };
        if (s.size() != 7 && s.size() != 9)
            ctx.fail("a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
        if (s[0] != '#')
            ctx.fail("a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
        // Nine characters include an alpha pair; with seven the colour is opaque.
        out = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return;
    }
    float v[4] = {1, 1, 1, 1};
    detail::readFloats<4>(j, v, ctx, 3);
    out = Color(v[0], v[1], v[2], v[3]);
}

void registerCoreTypes() {
    Registry& r = Registry::get();
    // Every Engine constructor calls this, so Transform, registered first, stands as the mark that
    // the whole set is already there.
    if (r.has("Transform"))
        return;
    // These names map to the local values, so a position in data is relative to the parent.
    r.component<Transform>("Transform")
        .property<Vector3>(
            "position", [](const Transform& t) { return t.localPosition(); },
            [](Transform& t, const Vector3& v) { t.setLocalPosition(v); })
        .property<Quaternion>(
            "rotation", [](const Transform& t) { return t.localRotation(); },
            [](Transform& t, const Quaternion& q) { t.setLocalRotation(q); })
        .property<Vector3>(
            "scale", [](const Transform& t) { return t.localScale(); },
            [](Transform& t, const Vector3& v) { t.setLocalScale(v); });
    r.record<MethodCall>("MethodCall")
        .field("target", &MethodCall::target)
        .field("component", &MethodCall::component)
        .field("method", &MethodCall::method)
        .field("arg", &MethodCall::arg);
}

bool MethodCall::invoke() const {
    GameObject* go = target.get();
    if (!go) {
        Log::warning("button call " + component + "." + method + ": its target object is gone");
        return false;
    }
    // The first component whose type name matches exactly gets the call, and the registry's result
    // is returned; further ones of that type are not tried.
    for (const auto& c : go->components())
        if (c->typeName() == component)
            return Registry::get().invoke(*c, method, arg);
    Log::error("button call: " + go->name + " has no " + component);
    return false;
}

}  // namespace oto
