#pragma once
// The one registry of component types, their fields and button-callable methods, plain records and
// the statics the runner dumps. The scene loader, Instantiate (a clone is a re-load of the serialised
// object), the runner's dump and button wiring all read it, so a field registered once is loadable,
// clonable and visible everywhere.
//
//   registry.component<GameManager>("GameManager")
//       .field("timer", &GameManager::timer)
//       .method("Restart", &GameManager::Restart);
//   registry.record<Wheel>("Wheel").field("wheelCollider", &Wheel::wheelCollider);
//   registry.addStatic("Level_Park.selectedLeveL_park", &Level_Park::selectedLeveL_park);
#include <concepts>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"

namespace oto {

using Json = nlohmann::json;

struct FieldInfo {
    std::string name;
    // The enumeration the field holds (for the check that every one has names), else void.
    std::type_index enumType = typeid(void);
    std::function<void(void* owner, const Json&, LoadContext&)> read;
    std::function<Json(const void* owner, SaveContext&)> write;
};

enum class ArgKind { None, Int, Float, String, Bool };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Json& arg)> invoke;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for records
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, size_t> fieldIndex;
    std::vector<MethodInfo> methods;
    bool isTransform = false;

    const FieldInfo* findField(const std::string& n) const;
    const MethodInfo* findMethod(const std::string& n) const;
};

class Registry;

template <class V>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

template <class T>
class TypeBuilder {
  public:
    TypeBuilder(Registry& r, TypeInfo& info) : m_registry(r), m_info(info) {}

    // A member of T or of one of its bases.
    template <class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& field(const std::string& name, M C::*member) {
        FieldInfo f;
        f.name = name;
        f.read = [member](void* owner, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::read(j, static_cast<T*>(owner)->*member, ctx);
        };
        f.write = [member](const void* owner, SaveContext& ctx) {
            return FieldCodec<M>::write(static_cast<const T*>(owner)->*member, ctx);
        };
        f.enumType = enumTypeOf<M>();
        add(std::move(f));
        return *this;
    }

    // A field read and written through accessors (transforms keep their values private).
    template <class V>
    TypeBuilder& property(const std::string& name, std::function<V(const T&)> get,
                          std::function<void(T&, const V&)> set) {
        FieldInfo f;
        f.name = name;
        f.read = [set](void* owner, const Json& j, LoadContext& ctx) {
            V v{};
            FieldCodec<V>::read(j, v, ctx);
            set(*static_cast<T*>(owner), v);
        };
        f.write = [get](const void* owner, SaveContext& ctx) {
            return FieldCodec<V>::write(get(*static_cast<const T*>(owner)), ctx);
        };
        f.enumType = enumTypeOf<V>();
        add(std::move(f));
        return *this;
    }

    // Fields and methods of a registered base class.
    template <class B>
    TypeBuilder& base();

    TypeBuilder& method(const std::string& name, void (T::*fn)()) {
        return addMethod(name, ArgKind::None,
                         [fn](Component& c, const Json&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)(int)) {
        return addMethod(name, ArgKind::Int,
                         [fn](Component& c, const Json& a) { (static_cast<T&>(c).*fn)(a.get<int>()); });
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)(float)) {
        return addMethod(name, ArgKind::Float,
                         [fn](Component& c, const Json& a) { (static_cast<T&>(c).*fn)(a.get<float>()); });
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)(bool)) {
        return addMethod(name, ArgKind::Bool,
                         [fn](Component& c, const Json& a) { (static_cast<T&>(c).*fn)(a.get<bool>()); });
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)(std::string)) {
        return addMethod(name, ArgKind::String, [fn](Component& c, const Json& a) {
            (static_cast<T&>(c).*fn)(a.get<std::string>());
        });
    }
    TypeBuilder& method(const std::string& name, void (T::*fn)(const std::string&)) {
        return addMethod(name, ArgKind::String, [fn](Component& c, const Json& a) {
            (static_cast<T&>(c).*fn)(a.get<std::string>());
        });
    }

  private:
    // An enumeration read by the generic codec (one with a codec of its own names itself).
    template <class V>
    static std::type_index enumTypeOf() {
        if constexpr (std::is_enum_v<V> && requires { FieldCodec<V>::generic; })
            return typeid(V);
        else if constexpr (IsVector<V>::value)
            return enumTypeOf<typename V::value_type>();
        else
            return typeid(void);
    }
    void add(FieldInfo f) {
        auto it = m_info.fieldIndex.find(f.name);
        if (it != m_info.fieldIndex.end()) {
            m_info.fields[it->second] = std::move(f);
            return;
        }
        m_info.fieldIndex[f.name] = m_info.fields.size();
        m_info.fields.push_back(std::move(f));
    }
    TypeBuilder& addMethod(const std::string& name, ArgKind kind,
                           std::function<void(Component&, const Json&)> fn) {
        m_info.methods.push_back({name, kind, std::move(fn)});
        return *this;
    }
    Registry& m_registry;
    TypeInfo& m_info;
};

class Registry {
  public:
    static Registry& get();

    // Registering a type twice keeps the first registration (every module's register function can
    // be called more than once, from tests and from main).
    template <class T>
    TypeBuilder<T> component(const std::string& name) {
        TypeInfo& info = add(name, typeid(T));
        if (!info.create)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        info.isTransform = std::is_base_of_v<Transform, T>;
        return TypeBuilder<T>(*this, info);
    }
    template <class T>
    TypeBuilder<T> record(const std::string& name) {
        return TypeBuilder<T>(*this, add(name, typeid(T)));
    }
    bool has(const std::string& name) const { return m_byName.count(name) != 0; }

    // An enumeration written by name in content files: names in value order from 0, or
    // {value, name} pairs. Every enumeration a registered field holds must be registered.
    //   registry.enumeration<BrakeMode>("BrakeMode", {"Slip", "Ratio"});
    template <class E>
    requires std::is_enum_v<E>
    void enumeration(const std::string& typeName, std::initializer_list<const char*> names) {
        EnumNames n{typeName, {}};
        int value = 0;
        for (const char* name : names)
            n.items.emplace_back(value++, name);
        registerEnumNames(typeid(E), std::move(n));
    }
    template <class E>
    requires std::is_enum_v<E>
    void enumeration(const std::string& typeName, std::initializer_list<std::pair<E, const char*>> items) {
        EnumNames n{typeName, {}};
        for (const auto& [value, name] : items)
            n.items.emplace_back(static_cast<int>(value), name);
        registerEnumNames(typeid(E), std::move(n));
    }
    // Every type registered so far, by name (checks that walk all fields).
    std::vector<const TypeInfo*> allTypes() const;

    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index type) const;
    const TypeInfo* typeOf(const Component& c) const { return find(std::type_index(typeid(c))); }

    // Process-wide game state (the game's statics) shown in the runner's dump. The value it has
    // when it is registered (at start-up, before the game runs) is its initial value, which
    // resetStatics() puts back. A second registration of the same name keeps the first.
    template <class V>
    void addStatic(const std::string& name, V* variable) {
        addStaticInfo<V>(name, variable, true);
    }
    // The same for a static that is no game state worth showing (an instance handle, a hook, a
    // latch): reset like the others, left out of the dump.
    template <class V>
    void addHiddenStatic(const std::string& name, V* variable) {
        addStaticInfo<V>(name, variable, false);
    }
    // A count of live objects (not game state): never written by resetStatics(), it comes back to
    // its initial value by itself when the objects go with their engine; staticsAwayFromInitial()
    // lists it while it does not.
    void addLiveCount(const std::string& name, const int* count);

    Json dumpStatics(SaveContext& ctx) const;
    // Every registered static back at its initial value: the one reset point between tests.
    void resetStatics() const;
    // The names of the registered statics that do not hold their initial value now (an instance
    // handle to a destroyed object counts as none; a hook only by being set or not).
    std::vector<std::string> staticsAwayFromInitial() const;

    // Calls a registered button method; false (and an error line) when the component or method is
    // unknown or the argument has the wrong kind.
    bool invoke(Component& target, const std::string& method, const Json& arg) const;

  private:
    TypeInfo& add(const std::string& name, std::type_index type);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
    struct StaticInfo {
        std::function<Json(SaveContext&)> dump;  // empty for a hidden static
        std::function<void()> reset;             // empty for a live count
        std::function<bool()> atInitial;
    };
    template <class V>
    void addStaticInfo(const std::string& name, V* variable, bool dumped) {
        if (m_statics.count(name))
            return;
        StaticInfo info;
        if (dumped)
            info.dump = [variable](SaveContext& ctx) { return FieldCodec<V>::write(*variable, ctx); };
        info.reset = [variable, initial = *variable] { *variable = initial; };
        info.atInitial = [variable, initial = *variable] {
            if constexpr (std::equality_comparable<V>)
                return *variable == initial;
            else
                return static_cast<bool>(*variable) == static_cast<bool>(initial);  // hooks
        };
        m_statics.emplace(name, std::move(info));
    }
    std::map<std::string, StaticInfo> m_statics;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo* b = m_registry.find(std::type_index(typeid(B)));
    if (!b)
        return *this;
    for (const FieldInfo& f : b->fields) {
        FieldInfo copy;
        copy.name = f.name;
        copy.enumType = f.enumType;
        // Adjust the owner pointer from T to B (matters with multiple inheritance).
        copy.read = [r = f.read](void* owner, const Json& j, LoadContext& ctx) {
            r(static_cast<B*>(static_cast<T*>(owner)), j, ctx);
        };
        copy.write = [w = f.write](const void* owner, SaveContext& ctx) {
            return w(static_cast<const B*>(static_cast<const T*>(owner)), ctx);
        };
        add(std::move(copy));
    }
    for (const MethodInfo& m : b->methods)
        m_info.methods.push_back(m);
    return *this;
}

// Record codec: any registered plain struct reads and writes field by field.
template <class T>
void readRecord(const Json& j, T& out, LoadContext& ctx);
template <class T>
Json writeRecord(const T& value, SaveContext& ctx);

void readRecordFields(const TypeInfo& info, void* owner, const Json& j, LoadContext& ctx);
Json writeRecordFields(const TypeInfo& info, const void* owner, SaveContext& ctx);

template <class T>
void FieldCodec<T>::read(const Json& j, T& out, LoadContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(detail::readEnum(std::type_index(typeid(T)), j, ctx));
    } else {
        const TypeInfo* info = Registry::get().find(std::type_index(typeid(T)));
        if (!info)
            ctx.fail("record type is not registered");
        readRecordFields(*info, &out, j, ctx);
    }
}

template <class T>
Json FieldCodec<T>::write(const T& value, SaveContext& ctx) {
    if constexpr (std::is_enum_v<T>) {
        return detail::writeEnum(std::type_index(typeid(T)), static_cast<int>(value));
    } else {
        const TypeInfo* info = Registry::get().find(std::type_index(typeid(T)));
        if (!info)
            return nullptr;
        return writeRecordFields(*info, &value, ctx);
    }
}

// Registers the core's own types (Transform) and the JSON shapes the loader knows.
void registerCoreTypes();

}  // namespace oto
