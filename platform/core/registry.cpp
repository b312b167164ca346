/*
 * Keeps descriptions of types, found by name or by C++ type, and uses them to read and write JSON
 * records field by field and to call methods named in data. The builders fill in the entry that
 * add() returns, so registration has to come before the lookups that rely on it. Statics sit in a
 * separate map, as callbacks that dump, reset or compare them.
 */
#include "platform/core/registry.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace oto {

const FieldInfo* TypeInfo::findField(const std::string& n) const {
    auto it = fieldIndex.find(n);
    return it == fieldIndex.end() ? nullptr : &fields[it->second];
}

// The first match wins: a method registered before base() hides the base's method of the same
// name, one registered after it does not.
const MethodInfo* TypeInfo::findMethod(const std::string& n) const {
    for (const MethodInfo& m : methods)
        if (m.name == n)
            return &m;
    return nullptr;
}

Registry& Registry::get() {
    static Registry r;
    return r;
}

// The name decides: a known name returns its entry and ignores `type`. Entries are held by
// unique_ptr, so the raw pointers in m_byType stay valid when the maps grow. A type added under a
// second name is still found by type as the first.
TypeInfo& Registry::add(const std::string& name, std::type_index type) {
    auto it = m_byName.find(name);
    if (it != m_byName.end())
        return *it->second;
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo* raw = info.get();
    m_byName.emplace(name, std::move(info));
    m_byType.emplace(type, raw);
    return *raw;
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> Registry::allTypes() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : m_byName)
        out.push_back(info.get());
    std::sort(out.begin(), out.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

const TypeInfo* Registry::find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

void Registry::addLiveCount(const std::string& name, const int* count) {
    if (m_statics.count(name))
        return;
    StaticInfo info;
    // Only this callback is set, so dumping and resetting pass over the entry. It reads through
    // `count` at each check, so the counter must outlive its use here.
    info.atInitial = [count, initial = *count] { return *count == initial; };
    m_statics.emplace(name, std::move(info));
}

Json Registry::dumpStatics(SaveContext& ctx) const {
    Json j = Json::object();
    for (const auto& [name, info] : m_statics)
        if (info.dump)
            j[name] = info.dump(ctx);
    return j;
}

void Registry::resetStatics() const {
    for (const auto& [name, info] : m_statics)
        if (info.reset)
            info.reset();
}

std::vector<std::string> Registry::staticsAwayFromInitial() const {
    std::vector<std::string> away;
    for (const auto& [name, info] : m_statics)
        if (!info.atInitial())
            away.push_back(name);
    return away;
}

bool Registry::invoke(Component& target, const std::string& method, const Json& arg) const {
    const TypeInfo* info = typeOf(target);
    const MethodInfo* m = info ? info->findMethod(method) : nullptr;
    if (!m) {
        Log::error("no button method \"" + method + "\" on " +
                   (info ? info->name : std::string("this component")) + " of " + target.gameObject()->name);
        return false;
    }
    bool ok = true;
    // The stored callbacks convert with get<>(), which would throw on a string where a number is
    // due or cut 2.5 to 2 for an int. Float also takes an integer such as 2.
    switch (m->arg) {
        case ArgKind::None:
            break;
        case ArgKind::Int:
            ok = arg.is_number_integer();
            break;
        case ArgKind::Float:
            ok = arg.is_number();
            break;
        case ArgKind::String:
            ok = arg.is_string();
            break;
        case ArgKind::Bool:
            ok = arg.is_boolean();
            break;
    }
    if (!ok) {
        Log::error("button method " + info->name + "." + method + " got an argument of the wrong kind");
        return false;
    }
    m->invoke(target, arg);
    return true;
}

// `owner` must point to an object of the type `info` describes, since the field callbacks cast it
// back unchecked. Fields absent from the JSON keep the value they had.
void readRecordFields(const TypeInfo& info, void* owner, const Json& j, LoadContext& ctx) {
    if (!j.is_object())
        ctx.fail("expected a JSON object (" + info.name + ")");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.key().empty() && it.key()[0] == '_')
            continue;
        PathScope scope(ctx, it.key());
        const FieldInfo* f = info.findField(it.key());
        if (!f)
            ctx.fail("unknown field \"" + it.key() + "\" of " + info.name);
        f->read(owner, it.value(), ctx);
    }
}

Json writeRecordFields(const TypeInfo& info, const void* owner, SaveContext& ctx) {
    Json j = Json::object();
    for (const FieldInfo& f : info.fields)
        j[f.name] = f.write(owner, ctx);
    return j;
}

}  // namespace oto
