#pragma once
// GLSL sources of the renderer's programs. One body serves OpenGL 3.3 core and OpenGL ES 3.0 (the
// phones): only the version line and the default precisions differ.
#include <string>

namespace oto::shaders {

enum class Program { Lit, Unlit, Depth, Sky, Ui, Count };
enum class Stage { Vertex, Fragment };

// Full source for one stage, with the version header for desktop GL or GLES.
std::string source(Program program, Stage stage, bool gles);
const char* name(Program program);

// Vertex attribute slots shared by the 3D programs (each mesh's vertex array is set up once).
constexpr int kPosition = 0, kNormal = 1, kUv = 2, kColor = 3;
constexpr int kModel0 = 4;  // 4..7: model matrix columns, one set per instance
constexpr int kMaxLights = 8;

}  // namespace oto::shaders
