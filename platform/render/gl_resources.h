#pragma once
// GPU copies of meshes and textures. Each hangs on its asset (Mesh::gpu, Texture::gpu) and frees
// its GL objects when the asset goes, unless the GL context has gone first (then the driver freed
// them with it).
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/ui/texture.h"

namespace oto {

class FontAtlas;

// Shared by the renderer and everything it uploaded: false once the context is destroyed. GL names
// belong to one context, so an asset let go while another context is current (two windows in a
// test) queues its names here, and the renderer frees them with its own context current.
struct GlContextLife {
    bool alive = true;
    uint32_t rendererId = 0;
    void* context = nullptr;  // the SDL_GLContext the names belong to
    std::vector<GLuint> deadBuffers, deadVertexArrays, deadTextures, deadFramebuffers, deadRenderbuffers;
    bool current() const;
    void freeDead();  // with this context current
};

class GlMesh : public MeshGpuData {
  public:
    ~GlMesh() override;
    GLuint vao = 0, vbo = 0, ibo = 0;
    struct Range {
        uint32_t first = 0, count = 0;  // indices
        // A large submesh spread over a wide area (a level's merged buildings, trees or parked
        // cars) is stored in pieces by place: clusters[firstCluster .. +clusterCount) cover its
        // range, so a camera or the shadow pass can skip the pieces it does not see.
        uint32_t firstCluster = 0, clusterCount = 0;
    };
    struct Cluster {
        uint32_t first = 0, count = 0;  // indices
        Bounds bounds;                  // in the mesh's own space
    };
    std::vector<Range> submeshes;
    std::vector<Cluster> clusters;
    uint64_t version = 0;
    uint32_t vertexCount = 0;
    std::shared_ptr<GlContextLife> life;
};

class GlTexture : public TextureGpuData {
  public:
    ~GlTexture() override;
    GLuint texture = 0;
    GLuint framebuffer = 0, depthBuffer = 0;  // render textures only
    int width = 0, height = 0;
    uint64_t version = 0;
    bool singleChannel = false;  // glyph coverage in red
    std::shared_ptr<GlContextLife> life;
};

// Vertex data made anew each frame (instance matrices, UI quads): a ring of buffers, so a buffer is
// written again only a few uploads after the draws that read it, and the driver neither waits for
// them nor reallocates storage every time.
class StreamBuffers {
  public:
    explicit StreamBuffers(int count = 8) : m_count(count) {}
    ~StreamBuffers();
    StreamBuffers(const StreamBuffers&) = delete;
    StreamBuffers& operator=(const StreamBuffers&) = delete;
    // Copies `bytes` into the next buffer, leaves it bound to GL_ARRAY_BUFFER and returns it.
    GLuint upload(const void* data, size_t bytes);

  private:
    int m_count;
    std::vector<GLuint> m_buffers;
    std::vector<size_t> m_capacity;
    size_t m_next = 0;
};

// Uploads (or re-uploads after a change) and returns the mesh's GPU copy; nullptr for an empty or
// broken mesh (logged once per version).
GlMesh* uploadMesh(const Mesh& mesh, const std::shared_ptr<GlContextLife>& life);
// The texture's GL copy: decoded from its file, from its pixels, or (render textures) a colour
// target with a depth buffer. nullptr when the file cannot be decoded (logged once).
GlTexture* uploadTexture(const Texture& texture, const std::shared_ptr<GlContextLife>& life);
GlTexture* uploadAtlas(const FontAtlas& atlas, const std::shared_ptr<GlContextLife>& life);
// Fills `mesh` with its GL buffers from already-built interleaved data (the renderer's own text
// meshes). Vertex layout as uploadMesh.
struct GlVertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
void fillGlMesh(GlMesh& mesh, const std::vector<GlVertex>& vertices, const std::vector<uint32_t>& indices);

}  // namespace oto
