#pragma once
// The field codecs' declarations, on nlohmann/json's forward header: what a component header needs
// to declare a FieldCodec of its own (a sprite, a clip, a record of its own) without compiling the
// whole JSON library. The definitions — and json.hpp — are in field_codec.h, included by the source
// files that encode or decode values (the registrations, the loader, the codecs' .cpp files).
//
// Enumerations are written by name ("brakeMode": "Slip"): each one a field uses is registered once
// with its names (Registry::enumeration); a bare number or an unknown name is a content error that
// lists the names.
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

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

// Primary template: registered enumerations (by name) and registered records (registry.h).
template <class T>
struct FieldCodec {
    static constexpr bool generic = true;  // specialisations have codecs of their own
    static void read(const Json& j, T& out, LoadContext& ctx);
    static Json write(const T& value, SaveContext& ctx);
};

#define OTO_DECLARE_FIELD_CODEC(T)                                 \
    template <>                                                    \
    struct FieldCodec<T> {                                         \
        static void read(const Json& j, T& out, LoadContext& ctx); \
        static Json write(const T& v, SaveContext& ctx);           \
    };
OTO_DECLARE_FIELD_CODEC(bool)
OTO_DECLARE_FIELD_CODEC(int)
OTO_DECLARE_FIELD_CODEC(float)
OTO_DECLARE_FIELD_CODEC(double)
OTO_DECLARE_FIELD_CODEC(std::string)
OTO_DECLARE_FIELD_CODEC(Vector2)
OTO_DECLARE_FIELD_CODEC(Vector3)
OTO_DECLARE_FIELD_CODEC(Vector4)
// Rotations are written as Euler angles in degrees, as a person would type them.
OTO_DECLARE_FIELD_CODEC(Quaternion)
// Colours as [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
OTO_DECLARE_FIELD_CODEC(Color)
#undef OTO_DECLARE_FIELD_CODEC

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& out, LoadContext& ctx);
    static Json write(const std::vector<T>& v, SaveContext& ctx);
};

// References to objects and components resolve after the whole file is loaded.
template <class T>
struct FieldCodec<Ref<T>> {
    static void read(const Json& j, Ref<T>& out, LoadContext& ctx);
    static Json write(const Ref<T>& r, SaveContext& ctx);
};

// The names of an enumeration, in the order they are listed (the first is the type's name in
// messages). Registered through Registry::enumeration.
struct EnumNames {
    std::string typeName;
    std::vector<std::pair<int, std::string>> items;  // value, name
    // "Slip, Ratio"
    std::string list() const;
    const std::string* nameOf(int value) const;
    const int* valueOf(const std::string& name) const;
};

// Registering the same type again keeps the first names.
void registerEnumNames(std::type_index type, EnumNames names);
const EnumNames* findEnumNames(std::type_index type);

namespace detail {
// Reads a registered enumeration's value by name; fails (naming the valid names) for an unknown
// name, a number or anything else.
int readEnum(std::type_index type, const Json& j, LoadContext& ctx);
Json writeEnum(std::type_index type, int value);
}  // namespace detail

}  // namespace oto
