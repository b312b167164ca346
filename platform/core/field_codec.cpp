/*
 * Converts basic field values to and from JSON and keeps the table of enumeration names. The
 * scalar reads test the JSON type first and rely on ctx.fail not returning, so the conversion
 * after it sees only the right type; vectors and rotations leave that to detail::readFloats. For
 * enumerations, registerEnumNames fills a shared table under a mutex, and readEnum and writeEnum
 * look types up in it. Entries are not replaced or removed once added, which is why findEnumNames
 * can hand out plain pointers that outlive its lock.
 */
#include "platform/core/field_codec.h"

#include <mutex>
#include <unordered_map>

namespace oto {

void FieldCodec<bool>::read(const Json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean())
        ctx.fail("expected true or false");
    out = j.get<bool>();
}
Json FieldCodec<bool>::write(const bool& v, SaveContext&) {
    return v;
}

// A number written as 3.0 is refused, because the parser stores it as floating point and not as an
// integer.
void FieldCodec<int>::read(const Json& j, int& out, LoadContext& ctx) {
    if (!j.is_number_integer())
        ctx.fail("expected an integer");
    out = j.get<int>();
}
Json FieldCodec<int>::write(const int& v, SaveContext&) {
    return v;
}

void FieldCodec<float>::read(const Json& j, float& out, LoadContext& ctx) {
    if (!j.is_number())
        ctx.fail("expected a number");
    out = j.get<float>();
    // A number can be valid JSON and still not fit: 1e39 is fine as a double but beyond the
    // largest float, about 3.4e38.
    if (!std::isfinite(out))
        ctx.fail("number out of range");
}
// JSON has no notation for infinity or NaN, so null is written in their place.
Json FieldCodec<float>::write(const float& v, SaveContext&) {
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}

void FieldCodec<double>::read(const Json& j, double& out, LoadContext& ctx) {
    if (!j.is_number())
        ctx.fail("expected a number");
    out = j.get<double>();
}
Json FieldCodec<double>::write(const double& v, SaveContext&) {
    return std::isfinite(v) ? Json(v) : Json(nullptr);
}

void FieldCodec<std::string>::read(const Json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string())
        ctx.fail("expected a string");
    out = j.get<std::string>();
}
Json FieldCodec<std::string>::write(const std::string& v, SaveContext&) {
    return v;
}

// readFloats writes through the address of x into the members after it, so x and y must stay
// adjacent floats in that order. The same holds for the larger vectors below.
void FieldCodec<Vector2>::read(const Json& j, Vector2& out, LoadContext& ctx) {
    detail::readFloats<2>(j, &out.x, ctx);
}
Json FieldCodec<Vector2>::write(const Vector2& v, SaveContext&) {
    return Json::array({v.x, v.y});
}

void FieldCodec<Vector3>::read(const Json& j, Vector3& out, LoadContext& ctx) {
    detail::readFloats<3>(j, &out.x, ctx);
}
Json FieldCodec<Vector3>::write(const Vector3& v, SaveContext&) {
    return Json::array({v.x, v.y, v.z});
}

void FieldCodec<Vector4>::read(const Json& j, Vector4& out, LoadContext& ctx) {
    detail::readFloats<4>(j, &out.x, ctx);
}
Json FieldCodec<Vector4>::write(const Vector4& v, SaveContext&) {
    return Json::array({v.x, v.y, v.z, v.w});
}

void FieldCodec<Quaternion>::read(const Json& j, Quaternion& out, LoadContext& ctx) {
    Vector3 e;
    detail::readFloats<3>(j, &e.x, ctx);
    out = Quat::Euler(e);
}
// Many angle triples describe the same rotation, so the angles written need not be the ones that
// were typed.
Json FieldCodec<Quaternion>::write(const Quaternion& q, SaveContext&) {
    Vector3 e = Quat::EulerAngles(q);
    return Json::array({e.x, e.y, e.z});
}

// FieldCodec<Color>::read is with the core's types (core_types.cpp).
Json FieldCodec<Color>::write(const Color& c, SaveContext&) {
    // Alpha is written even when it was left out of the content that was read.
    return Json::array({c.r, c.g, c.b, c.a});
}

// ---- enumerations by name

std::string EnumNames::list() const {
    std::string s;
    for (const auto& [value, name] : items)
        s += (s.empty() ? "" : ", ") + name;
    return s;
}

// If two names share a value, the first listed is the one written. The pointer leads into items
// and lasts only while items is unchanged.
const std::string* EnumNames::nameOf(int value) const {
    for (const auto& item : items)
        if (item.first == value)
            return &item.second;
    return nullptr;
}

// The match is exact, including upper and lower case.
const int* EnumNames::valueOf(const std::string& name) const {
    for (const auto& item : items)
        if (item.second == name)
            return &item.first;
    return nullptr;
}

namespace {
struct EnumTable {
    std::mutex mutex;
    // Each EnumNames sits in its own allocation, so its address stays the same as the map grows.
    std::unordered_map<std::type_index, std::unique_ptr<EnumNames>> byType;
};
EnumTable& enumTable() {
    // Built on first use, so registrations made during static initialisation in other source files
    // find it ready.
    static EnumTable table;
    return table;
}
}  // namespace

void registerEnumNames(std::type_index type, EnumNames names) {
    EnumTable& t = enumTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    // Replacing an existing entry would leave pointers already returned by findEnumNames dangling.
    if (!t.byType.count(type))
        t.byType.emplace(type, std::make_unique<EnumNames>(std::move(names)));
}

// The lock covers only the lookup; callers read the result without it, which works because an
// entry does not change after it is added.
const EnumNames* findEnumNames(std::type_index type) {
    EnumTable& t = enumTable();
    std::lock_guard<std::mutex> lock(t.mutex);
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second.get();
}

namespace detail {

int readEnum(std::type_index type, const Json& j, LoadContext& ctx) {
    const EnumNames* names = findEnumNames(type);
    if (!names)
        ctx.fail(std::string("enumeration ") + type.name() + " has no registered names");
    if (j.is_string()) {
        const std::string v = j.get<std::string>();
        // The value is copied out of the table; an unknown name falls through to the failure that
        // lists the valid ones.
        if (const int* value = names->valueOf(v))
            return *value;
        ctx.fail("unknown " + names->typeName + " \"" + v + "\" (one of " + names->list() + ")");
    }
    // Numbers were the old form; they are refused so that content states what it means.
    if (j.is_number())
        ctx.fail("expected a " + names->typeName + " by name (one of " + names->list() +
                 "), not the number " + j.dump());
    ctx.fail("expected a " + names->typeName + " by name (one of " + names->list() + ")");
    return 0;  // not reached: fail throws
}

// A type without registered names and a value without a name both fall through to the plain
// number.
Json writeEnum(std::type_index type, int value) {
    if (const EnumNames* names = findEnumNames(type))
        if (const std::string* name = names->nameOf(value))
            return *name;
    return value;  // a value outside the names (a cast in code) stays visible as its number
}

}  // namespace detail

}  // namespace oto
