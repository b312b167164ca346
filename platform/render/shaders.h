#pragma once
// GLSL sources of the renderer's programs. One body serves OpenGL 3.3 core and OpenGL ES 3.0 (the
// phones): only the version line and the default precisions differ.
#include <cstdint>
#include <string>

namespace oto::shaders {

enum class Program { Lit, Unlit, Depth, Sky, Ui, Count };
enum class Stage { Vertex, Fragment };

// What a lit or unlit program is built for, folded into its source as constants: the number of
// lamps and headlights it adds up, the fog formula (RenderSettings' mode, 0 for none), whether it
// reads the sun's shadow map, and the kind of material it draws: facets lit flat (normals from the
// surface itself) or smooth, both sides of its faces, a texture, a highlight (glossiness above 0).
// Unlit programs use the fog only; other programs ignore it.
struct Variant {
    int lights = 0;  // 0..kMaxLights
    int fogMode = 0;
    bool shadows = false;
    bool flat = false;
    bool doubleSided = false;
    bool textured = false;
    bool glossy = false;
    uint32_t key() const {
        return uint32_t(lights) | uint32_t(fogMode) << 8 | (shadows ? 1u : 0u) << 16 |
               (flat ? 1u : 0u) << 17 | (doubleSided ? 1u : 0u) << 18 | (textured ? 1u : 0u) << 19 |
               (glossy ? 1u : 0u) << 20;
    }
};

// Full source for one stage, with the version header for desktop GL or GLES.
std::string source(Program program, Stage stage, bool gles, const Variant& variant = {});
const char* name(Program program);

// Vertex attribute slots shared by the 3D programs (each mesh's vertex array is set up once).
constexpr int kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;
constexpr int kModel0 = 4;  // 4..7: model matrix columns, one set per instance
constexpr int kMaxLights = 8;

}  // namespace oto::shaders
