#pragma once
// The renderer's per-frame records, shared by its source files (renderer.cpp, scene_pass.cpp,
// ui_pass.cpp). Not for use outside the renderer.
#include <glm/mat3x3.hpp>
#include <string>

#include "platform/core/object.h"
#include "platform/render/font_atlas.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer_impl.h"
#include "platform/render/text_mesh.h"

namespace oto {

// Floats per instance in the instance buffer: the model matrix.
constexpr size_t kInstanceFloats = 16;

struct RendererImpl::SceneObject {
    Matrix4x4 model{1};
    Bounds bounds;
    const Mesh* mesh = nullptr;
    GlMesh* gpu = nullptr;
    MeshRenderer* renderer = nullptr;
    uint32_t layerBit = 1;
};

struct RendererImpl::DrawItem {
    const GlMesh* gpu = nullptr;
    uint32_t first = 0, count = 0;       // index range of the submesh
    const Material* material = nullptr;  // null for a 3D text
    GLuint texture = 0;                  // a 3D text's glyph atlas
    const Matrix4x4* model = nullptr;
    float distance = 0;  // from the camera to its centre, metres (opaque and blended items sort on it)
    bool receiveShadows = true;
    bool depthTest = true;
    bool twoSided = false;  // shadow casters: both sides of its faces cast
    int program = 0;        // in RendererImpl::m_variants
};

// A 3D text's glyph mesh, rebuilt only when what it shows changes.
struct RendererImpl::TextCache {
    uint64_t owner = 0;  // TextMesh instance id
    std::string text, fontFile;
    int fontSize = 0;
    int anchor = 0, alignment = 0;
    float characterSize = 0, lineSpacing = 0;
    Color color;
    uint64_t atlasVersion = 0;
    GLuint atlasTexture = 0;
    GlMesh mesh;
    Bounds localBounds;
    bool used = false;
    bool empty = true;
    Matrix4x4 model{1};
};

// A UI label's glyph layout, kept while nothing it depends on changes.
struct RendererImpl::UiTextCache {
    std::string text, fontFile;
    int pixelSize = 0, style = 0, align = 0, maxLines = 0;
    float wrapWidth = 0, lineSpacing = 0;
    uint64_t atlasVersion = 0;
    TextLayout layout;
    bool used = false;
};

// What draw items sort by, compared field by field; `index` is the item's place in its list.
struct RendererImpl::SortKey {
    uint64_t a = 0, b = 0, c = 0;
    uint32_t d = 0, index = 0;
    bool operator<(const SortKey& o) const {
        if (a != o.a)
            return a < o.a;
        if (b != o.b)
            return b < o.b;
        if (c != o.c)
            return c < o.c;
        if (d != o.d)
            return d < o.d;
        return index < o.index;
    }
};

// The lights of the camera being drawn, worked out once per camera.
struct RendererImpl::ViewLights {
    int count = 0;
    Vector4 position[shaders::kMaxLights];   // xyz, 1 / range
    Vector4 color[shaders::kMaxLights];      // rgb times intensity, cosine of the inner cone (-2: point)
    Vector4 direction[shaders::kMaxLights];  // the way a spot shines, cosine of the outer cone
};

struct RendererImpl::SunState {
    Vector3 toSun{0, 1, 0};  // unit vector towards the sun
    Vector3 color{1, 1, 1};  // colour times intensity
    bool shadows = false;
};

template <class F>
void RendererImpl::submitDraw(F&& draw) {
    double start = threadCpuMilliseconds();
    draw();
    m_stats.drawCallCpuMilliseconds += threadCpuMilliseconds() - start;
    m_stats.drawCalls++;
}

// Six planes (inward normals, w = distance) of a view-projection's box; GL clip conventions.
struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4x4& viewProj);
    bool intersects(const Bounds& b) const;
    // The box swept along `sweep` (every point of it moved by 0..1 of the vector) meets the volume.
    bool intersectsSwept(const Bounds& b, const Vector3& sweep) const;
};

}  // namespace oto
