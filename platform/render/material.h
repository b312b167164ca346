#pragma once
// How a surface looks: a shader and its named properties. The car's body, windows and neon are
// materials shared by several renderers, so changing "_Color" on the shared body material repaints
// the whole body; MeshRenderer::material() gives a renderer its own copy instead.
//
// Shaders:
//   "lit"          sun, ambient, street lamps and headlights, shadows, fog. "_Color" × "_MainTex"
//                  × vertex colour. "_Glossiness" 0..1 (default 0, matte) adds a sun highlight:
//                  car paint.
//   "transparent"  "lit" blended by alpha ("_Color".a × texture alpha): windows.
//   "unlit"        "_Color" × "_MainTex", no lighting (markings that must stay bright), fog.
//   "unlit_tint"   additive glow 2 × "_TintColor" × "_MainTex", alpha scaling the glow: neon. A
//                  tint of fully transparent black shows nothing.
//
// Material files (assets/materials/*.json):
//   {"shader": "lit", "renderQueue": 2000, "doubleSided": false, "flatShading": true,
//    "properties": {"_Color": "#d81e1e", "_MainTex": "textures/cover_1.png", "_Glossiness": 0.4}}
// Colours are "#rrggbb[aa]" or [r, g, b(, a)] in 0..1; textures are image paths under assets/;
// numbers are floats. Only "shader" is required.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.h"

namespace oto {

class Texture;  // platform/ui/texture.h

enum class ShaderKind { Lit, Transparent, Unlit, UnlitTint };

class Material {
  public:
    explicit Material(const std::string& shader = "lit");
    // A copy has the same shader and properties and its own identity (a renderer's instance).
    Material(const Material& other);
    Material& operator=(const Material& other);

    std::string name;

    const std::string& shader() const { return m_shaderName; }
    ShaderKind shaderKind() const { return m_kind; }
    // False (and the shader unchanged) for an unknown name.
    bool setShader(const std::string& name);

    void SetColor(std::string_view property, const Color& c);
    // Opaque white for a colour never set ("_TintColor" reads mid grey, as a neon shader starts).
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;  // null when none
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property) const;  // 0 when never set
    bool HasProperty(std::string_view property) const;

    Color color() const { return m_color; }
    void setColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return m_mainTex; }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // Fast paths the renderer reads every draw.
    const Color& tintColor() const { return m_tint; }
    const Texture* mainTexturePtr() const { return m_mainTex.get(); }
    float glossiness() const { return m_glossiness; }

    // Draw order: below 2500 opaque (drawn front to back), from 2500 blended (back to front).
    // -1: from the shader (2000, or 3000 for "transparent" and "unlit_tint").
    int renderQueue = -1;
    int effectiveRenderQueue() const;
    bool isTransparent() const { return effectiveRenderQueue() >= 2500; }
    bool doubleSided = false;
    // One normal per face worked out per pixel: the faceted low-poly look even on a smooth mesh.
    bool flatShading = false;

    // Rises on every change (a renderer caching per-material state compares it).
    uint64_t version() const { return m_version; }
    // The file this material came from ("materials/body.json"), empty for one made in code.
    std::string source;

    // Resources::Load<Material>("materials/body.json").
    static std::shared_ptr<Material> loadAsset(const std::string& fullPath, std::string& error);
    // From the JSON form above; nullptr and `error` ("properties._Color: …") for a bad one.
    static std::shared_ptr<Material> fromJson(const nlohmann::json& j, std::string& error);
    nlohmann::json toJson() const;

  private:
    struct Extra {
        std::string name;
        enum class Kind { Color, Float, Texture } kind;
        Color color;
        float value = 0;
        std::shared_ptr<Texture> texture;
    };
    Extra* findExtra(std::string_view name, Extra::Kind kind);
    const Extra* findExtra(std::string_view name, Extra::Kind kind) const;

    std::string m_shaderName = "lit";
    ShaderKind m_kind = ShaderKind::Lit;
    Color m_color = Color::white();
    Color m_tint{0.5f, 0.5f, 0.5f, 0.5f};
    bool m_hasTint = false;
    std::shared_ptr<Texture> m_mainTex;
    float m_glossiness = 0;
    bool m_hasGlossiness = false;
    std::vector<Extra> m_extra;  // anything else game code or a file sets
    uint64_t m_version = 1;
};

// Shader name → kind; false for a name we do not have.
bool shaderKindFromName(const std::string& name, ShaderKind& out);

}  // namespace oto
