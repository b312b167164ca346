#pragma once
// How each kind of field value reads from and writes to JSON. Scene files, clones and the runner's
// dump all go through these. A module adds a kind by specialising FieldCodec<T> (sprites, clips and
// materials are strings naming an asset, read through Resources).
//
// The declarations are in field_codec_fwd.h, which headers include; this header (with the whole of
// nlohmann/json) is for the source files that encode and decode.
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec_fwd.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace oto {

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

template <class T>
void FieldCodec<std::vector<T>>::read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array())
        ctx.fail("expected an array");
    out.clear();
    out.resize(j.size());  // sized now: deferred reference fixups keep pointing at their element
    for (size_t i = 0; i < j.size(); ++i) {
        PathScope scope(ctx, std::to_string(i));
        FieldCodec<T>::read(j[i], out[i], ctx);
    }
}

template <class T>
Json FieldCodec<std::vector<T>>::write(const std::vector<T>& v, SaveContext& ctx) {
    Json a = Json::array();
    for (const T& e : v)
        a.push_back(FieldCodec<T>::write(e, ctx));
    return a;
}

template <class T>
void FieldCodec<Ref<T>>::read(const Json& j, Ref<T>& out, LoadContext& ctx) {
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

// A registered enumeration's value as content files write it ("Slip").
template <class E>
requires std::is_enum_v<E> Json enumJson(E value) {
    return detail::writeEnum(std::type_index(typeid(E)), static_cast<int>(value));
}

template <class T>
Json FieldCodec<Ref<T>>::write(const Ref<T>& r, SaveContext& ctx) {
    return ctx.refTo(r.get());
}

}  // namespace oto
