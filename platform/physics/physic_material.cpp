/*
 * Turns physics material JSON into shared material objects, blends the values of two touching
 * surfaces, and converts material fields to and from scene-file form. Loading checks each field as
 * it goes and gives up at the first bad one with an error naming file and field. A material with
 * an asset path is saved as that path; one without is saved as its instance id and entered in a
 * table at that moment. Reading the id back works only after that write, in the same run, while
 * something else still owns the material.
 */
#include "platform/physics/physic_material.h"
#include "platform/core/json_text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/resources.h"

namespace oto {

namespace {

uint64_t g_nextMaterialId = 1;

// Materials made in code, by instance id, so a clone's scene file can point back at the same one.
std::map<uint64_t, std::weak_ptr<PhysicMaterial>>& madeInCode() {
    // Weak pointers keep this table from extending a material's life, so an entry can outlast its
    // material.
    static std::map<uint64_t, std::weak_ptr<PhysicMaterial>> table;
    return table;
}

std::string relativeAssetPath(const std::string& fullPath) {
    if (!Engine::exists())
        return fullPath;
    std::string prefix = Engine::get().assetsDir() + "/";
    // rfind with position 0 is a starts-with test. The slash ending the prefix stops a sibling
    // folder such as "assets2" from matching "assets".
    return fullPath.rfind(prefix, 0) == 0 ? fullPath.substr(prefix.size()) : fullPath;
}

// Takes an integer 0..3 or an exact, case-sensitive name, and leaves `out` untouched on failure.
// The names must stay in the enum's order, because the index is cast straight to it.
bool readCombine(const Json& j, PhysicMaterialCombine& out) {
    static const char* const names[] = {"Average", "Minimum", "Multiply", "Maximum"};
    if (j.is_number_integer()) {
        int v = j.get<int>();
        if (v < 0 || v > 3)
            return false;
        out = PhysicMaterialCombine(v);
        return true;
    }
    if (!j.is_string())
        return false;
    for (int i = 0; i < 4; ++i)
        if (j.get<std::string>() == names[i]) {
            out = PhysicMaterialCombine(i);
            return true;
        }
    return false;
}

}  // namespace

PhysicMaterial::PhysicMaterial() : m_instanceId(g_nextMaterialId++) {}

PhysicMaterial::PhysicMaterial(std::string n) : name(std::move(n)), m_instanceId(g_nextMaterialId++) {}

// std::max ranks modes by their declaration order, so reordering the enum changes results. With
// 0.9 Average against 0.5 Multiply, Multiply wins and gives 0.45, whichever side comes first.
float PhysicMaterial::combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // The stronger rule of the two wins: Average < Minimum < Multiply < Maximum.
    switch (std::max(modeA, modeB)) {
        case PhysicMaterialCombine::Average:
            return 0.5f * (a + b);
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return 0.5f * (a + b);
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath);
    if (!in) {
        error = fileOpenError(fullPath);
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The false argument makes a syntax error return a discarded value instead of throwing, so the
    // check below handles it.
    Json j = Json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = fullPath + ": a physics material is a JSON object {\"friction\": 0.6, \"bounciness\": 0}";
        return nullptr;
    }
    auto m = std::make_shared<PhysicMaterial>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        // Returning nullptr lets each caller report and abandon the half-filled material in one
        // statement.
        auto bad = [&](const std::string& why) {
            error = fullPath + ": field \"" + key + "\" " + why;
            return nullptr;
        };
        if (!key.empty() && key[0] == '_')
            continue;
        if (key == "name") {
            if (!v.is_string())
                return bad("must be a string");
            m->name = v.get<std::string>();
        } else if (key == "friction") {
            // The negated comparison also rejects NaN; isfinite catches numbers too large for a
            // float, such as 1e39.
            if (!v.is_number() || !(v.get<float>() >= 0) || !std::isfinite(v.get<float>()))
                return bad("must be a number of 0 or more");
            m->friction = v.get<float>();
        } else if (key == "bounciness") {
            if (!v.is_number() || !(v.get<float>() >= 0 && v.get<float>() <= 1))
                return bad("must be a number in 0..1");
            m->bounciness = v.get<float>();
        } else if (key == "frictionCombine") {
            if (!readCombine(v, m->frictionCombine))
                return bad("must be Average, Minimum, Multiply or Maximum");
        } else if (key == "bounceCombine") {
            if (!readCombine(v, m->bounceCombine))
                return bad("must be Average, Minimum, Multiply or Maximum");
        } else {
            return bad(
                "is not a physics material field (friction, bounciness, frictionCombine, bounceCombine, "
                "name)");
        }
    }
    m->m_assetPath = relativeAssetPath(fullPath);
    if (m->name.empty()) {
        // "physics/asphalt.json" becomes "asphalt". Without a slash, npos + 1 wraps to 0 and the
        // whole path is used.
        std::string file = m->m_assetPath.substr(m->m_assetPath.find_last_of('/') + 1);
        m->name = file.substr(0, file.find_last_of('.'));
    }
    return m;
}

std::shared_ptr<PhysicMaterial> PhysicMaterial::findInstance(uint64_t instanceId) {
    auto& table = madeInCode();
    auto it = table.find(instanceId);
    return it == table.end() ? nullptr : it->second.lock();
}

void FieldCodec<std::shared_ptr<PhysicMaterial>>::read(const Json& j, std::shared_ptr<PhysicMaterial>& out,
                                                       LoadContext& ctx) {
    // Cleared first, so every failure below leaves the field null rather than holding its old
    // material.
    out.reset();
    if (j.is_null())
        return;
    if (j.is_string()) {
        out = Resources::Load<PhysicMaterial>(j.get<std::string>());
        if (!out)
            ctx.fail("no physics material could be loaded from \"" + j.get<std::string>() + "\"");
        return;
    }
    if (j.is_object() && j.size() == 1 && j.contains("instance") && j["instance"].is_number_unsigned()) {
        out = PhysicMaterial::findInstance(j["instance"].get<uint64_t>());
        if (!out)
            ctx.fail("the physics material this copy points at no longer exists");
        return;
    }
    ctx.fail("a physics material is an asset path (\"physics/asphalt.json\") or null");
}

Json FieldCodec<std::shared_ptr<PhysicMaterial>>::write(const std::shared_ptr<PhysicMaterial>& v,
                                                        SaveContext&) {
    if (!v)
        return nullptr;
    if (!v->assetPath().empty())
        return v->assetPath();
    auto& table = madeInCode();
    // Expired entries are swept only once the table passes 256, which spares small tables a scan
    // on every write.
    if (table.size() > 256)
        std::erase_if(table, [](const auto& e) { return e.second.expired(); });
    table[v->instanceId()] = v;
    return Json{{"instance", v->instanceId()}};
}

}  // namespace oto
