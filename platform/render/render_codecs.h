#pragma once
// How the render module's values read from and write to scene files: enumerations by name
// ("clearFlags": "SolidColor"; a number is refused with the list of names), meshes by source string,
// materials by file path or inline object, render textures by name.
#include <memory>
#include <string>
#include <utility>

#include "platform/core/field_codec.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/text_mesh.h"

namespace oto {

template <class E>
struct RenderEnum {
    static constexpr bool named = false;
};

#define OTO_RENDER_ENUM(E, ...)                                             \
    template <>                                                             \
    struct RenderEnum<E> {                                                  \
        static constexpr bool named = true;                                 \
        static constexpr std::pair<E, const char*> items[] = {__VA_ARGS__}; \
    };

OTO_RENDER_ENUM(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"},
                {CameraClearFlags::SolidColor, "SolidColor"}, {CameraClearFlags::Depth, "Depth"},
                {CameraClearFlags::Nothing, "Nothing"})
OTO_RENDER_ENUM(LightType, {LightType::Spot, "Spot"}, {LightType::Directional, "Directional"},
                {LightType::Point, "Point"})
OTO_RENDER_ENUM(FogMode, {FogMode::Linear, "Linear"}, {FogMode::Exponential, "Exponential"},
                {FogMode::ExponentialSquared, "ExponentialSquared"})
OTO_RENDER_ENUM(TextAlignment, {TextAlignment::Left, "Left"}, {TextAlignment::Center, "Center"},
                {TextAlignment::Right, "Right"})
#undef OTO_RENDER_ENUM

template <class E>
requires RenderEnum<E>::named struct FieldCodec<E> {
    static void read(const Json& j, E& out, LoadContext& ctx) {
        std::string names;
        for (const auto& [value, name] : RenderEnum<E>::items) {
            if (j.is_string() && j.get<std::string>() == name) {
                out = value;
                return;
            }
            names += names.empty() ? name : std::string(", ") + name;
        }
        if (j.is_string())
            ctx.fail("expected one of " + names + " (not \"" + j.get<std::string>() + "\")");
        if (j.is_number())
            ctx.fail("expected one of " + names + " by name, not the number " + j.dump());
        ctx.fail("expected one of " + names);
    }
    static Json write(const E& v, SaveContext&) {
        for (const auto& [value, name] : RenderEnum<E>::items)
            if (value == v)
                return name;
        return int(v);
    }
};

// "gen:…" or a mesh file path; code-made meshes are written as "mem:N" (valid while they live).
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static void read(const Json& j, std::shared_ptr<Mesh>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<Mesh>& m, SaveContext& ctx);
};

// A material file path, an inline material object, or "mem:N" for one made in code.
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void read(const Json& j, std::shared_ptr<Material>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<Material>& m, SaveContext& ctx);
};

// "materials" takes a list or a single material.
template <>
struct FieldCodec<std::vector<std::shared_ptr<Material>>> {
    static void read(const Json& j, std::vector<std::shared_ptr<Material>>& out, LoadContext& ctx);
    static Json write(const std::vector<std::shared_ptr<Material>>& v, SaveContext& ctx);
};

// Render textures by name, shared by everyone naming them in a scene: "rt:mirror?size=512,256"
// (the size is needed once; later mentions may say just "rt:mirror"). null is none.
template <>
struct FieldCodec<std::shared_ptr<RenderTexture>> {
    static void read(const Json& j, std::shared_ptr<RenderTexture>& out, LoadContext& ctx);
    static Json write(const std::shared_ptr<RenderTexture>& t, SaveContext& ctx);
};

// A render texture by "rt:" string (see above); nullptr and `error` for a bad one.
std::shared_ptr<RenderTexture> renderTextureFromString(const std::string& s, std::string& error);

// A colour in the scene-file forms ("#rrggbb[aa]" or [r, g, b(, a)]); false and `error` otherwise.
bool parseColor(const Json& j, Color& out, std::string& error);

// Reads JSON outside a scene file (scene settings, material properties): errors name `file` and
// the JSON path; references are refused.
class JsonReadContext : public LoadContext {
  public:
    explicit JsonReadContext(std::string file) : m_file(std::move(file)) {}
    [[noreturn]] void fail(const std::string& message) override;
    void pushPath(const std::string& key) override { m_path.push_back(key); }
    void popPath() override { m_path.pop_back(); }
    void defer(std::function<void()> fixup) override { fixup(); }
    Resolved resolve(const Json& ref) override;

  private:
    std::string m_file;
    std::vector<std::string> m_path;
};

}  // namespace oto
