#pragma once
// How each kind of field value reads from and writes to JSON. Scene files, clones and the runner's
// dump all go through these. A module adds a kind by specialising FieldCodec<T> (sprites, clips and
// materials are strings naming an asset, read through Resources).
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace oto {

using Json = nlohmann::json;
class GameObject;
class Component;

// A broken content file: the file, the JSON path of the bad value and what is wrong with it.
class ContentError : public std::runtime_error {
  public:
    ContentError(const std::string& file, const std::string& jsonPath, const std::string& message);
    std::string file, jsonPath, message;
};

class LoadContext {
  public:
    virtual ~LoadContext() = default;
    [[noreturn]] virtual void fail(const std::string& message) = 0;
    virtual void pushPath(const std::string& key) = 0;
    virtual void popPath() = 0;
    // Runs `fixup` once every object of the file exists (references may point forward).
    virtual void defer(std::function<void()> fixup) = 0;
    struct Resolved {
        GameObject* object = nullptr;
        Component* component = nullptr;  // set when the reference names one component exactly
    };
    // Reference forms: "Root/Child" (object path in this file), {"local": k[, "component": c]}
    // (k-th object of this file in hierarchy order, c-th component), {"prefab": "prefabs/x.json"}
    // (a template), {"handle": [index, generation]} (a live object outside a clone). null is none.
    // Fails (a content error) when the reference names nothing.
    virtual Resolved resolve(const Json& ref) = 0;
};

class SaveContext {
  public:
    virtual ~SaveContext() = default;
    virtual Json refTo(const Object* target) = 0;
};

struct PathScope {
    PathScope(LoadContext& c, const std::string& key) : ctx(c) { ctx.pushPath(key); }
    ~PathScope() { ctx.popPath(); }
    LoadContext& ctx;
};

// GetComponent<T> for a reference fixup; defined in game_object.h.
template <class T>
T* pickComponent(GameObject* object);

// Primary template: enumerations (as integers) and registered records (registry.h).
template <class T>
struct FieldCodec {
    static void read(const Json& j, T& out, LoadContext& ctx);
    static Json write(const T& value, SaveContext& ctx);
};

template <>
struct FieldCodec<bool> {
    static void read(const Json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean())
            ctx.fail("expected true or false");
        out = j.get<bool>();
    }
    static Json write(bool v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static void read(const Json& j, int& out, LoadContext& ctx) {
        if (!j.is_number_integer())
            ctx.fail("expected an integer");
        out = j.get<int>();
    }
    static Json write(int v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<float> {
    static void read(const Json& j, float& out, LoadContext& ctx) {
        if (!j.is_number())
            ctx.fail("expected a number");
        out = j.get<float>();
        if (!std::isfinite(out))
            ctx.fail("number out of range");
    }
    static Json write(float v, SaveContext&) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
};

template <>
struct FieldCodec<double> {
    static void read(const Json& j, double& out, LoadContext& ctx) {
        if (!j.is_number())
            ctx.fail("expected a number");
        out = j.get<double>();
    }
    static Json write(double v, SaveContext&) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
};

template <>
struct FieldCodec<std::string> {
    static void read(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string())
            ctx.fail("expected a string");
        out = j.get<std::string>();
    }
    static Json write(const std::string& v, SaveContext&) { return v; }
};

namespace detail {
template <int N>
void readFloats(const Json& j, float* out, LoadContext& ctx, int minCount = N) {
    if (!j.is_array() || int(j.size()) < minCount || int(j.size()) > N)
        ctx.fail("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < int(j.size()); ++i) {
        if (!j[size_t(i)].is_number())
            ctx.fail("expected an array of numbers");
        out[i] = j[size_t(i)].get<float>();
        if (!std::isfinite(out[i]))
            ctx.fail("number out of range");
    }
}
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static void read(const Json& j, Vector2& out, LoadContext& ctx) { detail::readFloats<2>(j, &out.x, ctx); }
    static Json write(const Vector2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static void read(const Json& j, Vector3& out, LoadContext& ctx) { detail::readFloats<3>(j, &out.x, ctx); }
    static Json write(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vector4> {
    static void read(const Json& j, Vector4& out, LoadContext& ctx) { detail::readFloats<4>(j, &out.x, ctx); }
    static Json write(const Vector4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// Rotations are written as Euler angles in degrees, as a person would type them.
template <>
struct FieldCodec<Quaternion> {
    static void read(const Json& j, Quaternion& out, LoadContext& ctx) {
        Vector3 e;
        detail::readFloats<3>(j, &e.x, ctx);
        out = Quat::Euler(e);
    }
    static Json write(const Quaternion& q, SaveContext&) {
        Vector3 e = Quat::EulerAngles(q);
        return Json::array({e.x, e.y, e.z});
    }
};

// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static void read(const Json& j, Color& out, LoadContext& ctx);
    static Json write(const Color& c, SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array())
            ctx.fail("expected an array");
        out.clear();
        out.resize(j.size());  // sized now: deferred reference fixups keep pointing at their element
        for (size_t i = 0; i < j.size(); ++i) {
            PathScope scope(ctx, std::to_string(i));
            FieldCodec<T>::read(j[i], out[i], ctx);
        }
    }
    static Json write(const std::vector<T>& v, SaveContext& ctx) {
        Json a = Json::array();
        for (const T& e : v)
            a.push_back(FieldCodec<T>::write(e, ctx));
        return a;
    }
};

// References to objects and components resolve after the whole file is loaded.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const Json& j, Ref<T>& out, LoadContext& ctx) {
        out = nullptr;
        if (j.is_null())
            return;
        if (!j.is_string() && !j.is_object())
            ctx.fail("expected an object path, null or a {\"prefab\": …}");
        ctx.defer([&out, j, &ctx] {
            LoadContext::Resolved r = ctx.resolve(j);
            if constexpr (std::is_same_v<T, GameObject>) {
                out = r.object;
            } else {
                T* c = r.component ? dynamic_cast<T*>(r.component) : nullptr;
                if (!c && r.object)
                    c = pickComponent<T>(r.object);
                if (!c)
                    ctx.fail("the referenced object has no component of the wanted type");
                out = c;
            }
        });
    }
    static Json write(const Ref<T>& r, SaveContext& ctx) { return ctx.refTo(r.get()); }
};

}  // namespace oto
