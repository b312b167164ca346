/*
 * Keeps a material's shader and properties and converts them to and from JSON. Well-known
 * properties such as _Color have members of their own, others go into m_extra by name and kind,
 * and the setters and getters hide the difference. loadAsset() parses a file and hands it to
 * fromJson(), which checks it strictly and fills a new material through setShader() and the same
 * setters; toJson() writes the state back out. Setters, a successful setShader() and assignment
 * from another material raise m_version, even when the value stays the same.
 */
#include "platform/render/material.h"

#include <fstream>
#include <sstream>

#include "platform/render/render_codecs.h"
#include "platform/ui/texture.h"

namespace oto {

// The match is exact and case-sensitive; `out` is left untouched for an unknown name.
bool shaderKindFromName(const std::string& name, ShaderKind& out) {
    if (name == "lit") {
        out = ShaderKind::Lit;
    } else if (name == "transparent") {
        out = ShaderKind::Transparent;
    } else if (name == "unlit") {
        out = ShaderKind::Unlit;
    } else if (name == "unlit_tint") {
        out = ShaderKind::UnlitTint;
    } else {
        return false;
    }
    return true;
}

// An unknown name becomes "lit" without an error, and toJson() then writes "lit"; setShader() is
// the one that reports it.
Material::Material(const std::string& shader) {
    if (!setShader(shader))
        setShader("lit");
}

// Goes through operator= so that the list of copied members exists once; a new member must be
// added there or copies lose it.
Material::Material(const Material& other) {
    *this = other;
}

Material& Material::operator=(const Material& other) {
    // Without this check, assigning a material to itself would clear its source.
    if (this == &other)
        return *this;
    name = other.name;
    m_shaderName = other.m_shaderName;
    m_kind = other.m_kind;
    m_color = other.m_color;
    m_tint = other.m_tint;
    m_hasTint = other.m_hasTint;
    m_mainTex = other.m_mainTex;
    m_glossiness = other.m_glossiness;
    m_hasGlossiness = other.m_hasGlossiness;
    m_extra = other.m_extra;
    renderQueue = other.renderQueue;
    doubleSided = other.doubleSided;
    flatShading = other.flatShading;
    source.clear();  // a copy is not the file any more
    // Counted on from this object's own number rather than taken from `other`, so that anyone
    // comparing versions sees a change.
    ++m_version;
    return *this;
}

bool Material::setShader(const std::string& shaderName) {
    ShaderKind kind;
    if (!shaderKindFromName(shaderName, kind))
        return false;
    m_shaderName = shaderName;
    m_kind = kind;
    ++m_version;
    return true;
}

// A renderQueue of 0 or more wins, whatever the shader; a negative one means the shader decides.
int Material::effectiveRenderQueue() const {
    if (renderQueue >= 0)
        return renderQueue;
    return m_kind == ShaderKind::Transparent || m_kind == ShaderKind::UnlitTint ? 3000 : 2000;
}

// Both kind and name must match, so a float and a colour may share a name. The pointer leads into
// m_extra and is good only until the next entry is added.
Material::Extra* Material::findExtra(std::string_view n, Extra::Kind kind) {
    for (Extra& e : m_extra)
        if (e.kind == kind && e.name == n)
            return &e;
    return nullptr;
}

const Material::Extra* Material::findExtra(std::string_view n, Extra::Kind kind) const {
    for (const Extra& e : m_extra)
        if (e.kind == kind && e.name == n)
            return &e;
    return nullptr;
}

void Material::SetColor(std::string_view p, const Color& c) {
    ++m_version;
    if (p == "_Color") {
        m_color = c;
    } else if (p == "_TintColor") {
        m_tint = c;
        m_hasTint = true;
    } else if (Extra* e = findExtra(p, Extra::Kind::Color)) {
        e->color = c;
    } else {
        m_extra.push_back({std::string(p), Extra::Kind::Color, c, 0, nullptr});
    }
}

Color Material::GetColor(std::string_view p) const {
    if (p == "_Color")
        return m_color;
    if (p == "_TintColor")
        return m_tint;
    const Extra* e = findExtra(p, Extra::Kind::Color);
    return e ? e->color : Color::white();
}

// For a property kept in m_extra null is a value like any other: the entry stays, HasProperty()
// finds it and toJson() writes null.
void Material::SetTexture(std::string_view p, std::shared_ptr<Texture> t) {
    ++m_version;
    if (p == "_MainTex") {
        m_mainTex = std::move(t);
    } else if (Extra* e = findExtra(p, Extra::Kind::Texture)) {
        e->texture = std::move(t);
    } else {
        m_extra.push_back({std::string(p), Extra::Kind::Texture, Color::white(), 0, std::move(t)});
    }
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view p) const {
    if (p == "_MainTex")
        return m_mainTex;
    const Extra* e = findExtra(p, Extra::Kind::Texture);
    return e ? e->texture : nullptr;
}

void Material::SetFloat(std::string_view p, float v) {
    ++m_version;
    if (p == "_Glossiness") {
        m_glossiness = v;
        m_hasGlossiness = true;
    } else if (Extra* e = findExtra(p, Extra::Kind::Float)) {
        e->value = v;
    } else {
        m_extra.push_back({std::string(p), Extra::Kind::Float, Color::white(), v, nullptr});
    }
}

float Material::GetFloat(std::string_view p) const {
    if (p == "_Glossiness")
        return m_glossiness;
    const Extra* e = findExtra(p, Extra::Kind::Float);
    return e ? e->value : 0.0f;
}

// Answers whether the property was set or is one the shader kind comes with: _Glossiness exists on
// lit and transparent materials even before anyone sets it. Names in m_extra count whatever their
// kind.
bool Material::HasProperty(std::string_view p) const {
    if (p == "_Color" || p == "_MainTex")
        return true;
    if (p == "_TintColor")
        return m_hasTint || m_kind == ShaderKind::UnlitTint;
    if (p == "_Glossiness")
        return m_hasGlossiness || m_kind == ShaderKind::Lit || m_kind == ShaderKind::Transparent;
    for (const Extra& e : m_extra)
        if (e.name == p)
            return true;
    return false;
}

std::shared_ptr<Material> Material::loadAsset(const std::string& fullPath, std::string& error) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) {
        error = "cannot open " + fullPath;
        return nullptr;
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        error = fullPath + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
    std::shared_ptr<Material> m = fromJson(j, error);
    if (!m) {
        error = fullPath + ": " + error;
        return nullptr;
    }
    // The file name replaces any "name" in the JSON: a/road.json gives road.json. Without a slash,
    // find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole path.
    m->name = fullPath.substr(fullPath.find_last_of('/') + 1);
    return m;
}

// Any problem found ends the read with nullptr, so no half-filled material gets out, and `error`
// says what was wrong.
std::shared_ptr<Material> Material::fromJson(const nlohmann::json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a material is a JSON object {\"shader\": …, \"properties\": {…}}";
        return nullptr;
    }
    if (!j.contains("shader") || !j["shader"].is_string()) {
        error = "shader: missing (lit, transparent, unlit or unlit_tint)";
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    if (!m->setShader(j["shader"].get<std::string>())) {
        error = "shader: unknown shader \"" + j["shader"].get<std::string>() +
                "\" (lit, transparent, unlit or unlit_tint)";
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        // Top-level keys starting with an underscore are ignored; inside "properties" such names
        // are read like the others.
        if (key == "shader" || (!key.empty() && key[0] == '_'))
            continue;
        // The type is part of each test, so a known key with the wrong type, such as
        // "doubleSided": 1, falls through to the error at the end.
        if (key == "name" && v.is_string()) {
            m->name = v.get<std::string>();
        } else if (key == "renderQueue" && v.is_number_integer()) {
            m->renderQueue = v.get<int>();
        } else if (key == "doubleSided" && v.is_boolean()) {
            m->doubleSided = v.get<bool>();
        } else if (key == "flatShading" && v.is_boolean()) {
            m->flatShading = v.get<bool>();
        } else if (key == "properties" && v.is_object()) {
            for (auto p = v.begin(); p != v.end(); ++p) {
                const std::string& prop = p.key();
                const nlohmann::json& pv = p.value();
                std::string where = "properties." + prop + ": ";
                // The JSON type picks the setter: a number sets a float, null clears a texture, a
                // string without a leading # is a texture path, and the rest is tried as a colour.
                if (pv.is_number()) {
                    // A colour property ("_Color", "_TintColor", …) given a number would be taken as a
                    // float the shaders never read, and the material would show its default colour.
                    if (prop.size() >= 5 && prop.compare(prop.size() - 5, 5, "Color") == 0) {
                        error =
                            where + "a colour is \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)], not a number";
                        return nullptr;
                    }
                    m->SetFloat(prop, pv.get<float>());
                } else if (pv.is_null()) {
                    m->SetTexture(prop, nullptr);
                } else if (pv.is_string() &&
                           (pv.get<std::string>().empty() || pv.get<std::string>()[0] != '#')) {
                    std::shared_ptr<Texture> t = Texture::byPath(pv.get<std::string>());
                    if (!t) {
                        error = where + "texture \"" + pv.get<std::string>() +
                                "\" could not be loaded (see the log)";
                        return nullptr;
                    }
                    m->SetTexture(prop, std::move(t));
                } else {
                    Color c;
                    if (!parseColor(pv, c, error)) {
                        error = where + error;
                        return nullptr;
                    }
                    m->SetColor(prop, c);
                }
            }
        } else {
            error = key +
                    ": unknown or of the wrong kind (shader, name, renderQueue, doubleSided, flatShading, "
                    "properties)";
            return nullptr;
        }
    }
    return m;
}

nlohmann::json Material::toJson() const {
    nlohmann::json props = nlohmann::json::object();
    auto colorJson = [](const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); };
    // A texture without a path could not be found again on loading, so it is written as null,
    // which fromJson() reads as no texture.
    auto texJson = [](const std::shared_ptr<Texture>& t) -> nlohmann::json {
        if (!t || t->path().empty())
            return nullptr;
        return t->path();
    };
    // _Color is always written; a tint or glossiness appears only when it was set, so that reading
    // the result back does not mark it as set.
    props["_Color"] = colorJson(m_color);
    if (m_hasTint)
        props["_TintColor"] = colorJson(m_tint);
    if (m_mainTex)
        props["_MainTex"] = texJson(m_mainTex);
    if (m_hasGlossiness)
        props["_Glossiness"] = m_glossiness;
    for (const Extra& e : m_extra) {
        switch (e.kind) {
            case Extra::Kind::Color:
                props[e.name] = colorJson(e.color);
                break;
            case Extra::Kind::Float:
                props[e.name] = e.value;
                break;
            case Extra::Kind::Texture:
                props[e.name] = texJson(e.texture);
                break;
        }
    }
    nlohmann::json j = {{"shader", m_shaderName}, {"properties", props}};
    if (!name.empty())
        j["name"] = name;
    if (renderQueue >= 0)
        j["renderQueue"] = renderQueue;
    if (doubleSided)
        j["doubleSided"] = true;
    if (flatShading)
        j["flatShading"] = true;
    return j;
}

}  // namespace oto
