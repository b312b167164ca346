/*
 * Puts meshes, textures and the font atlas on the GPU and frees them again. Each upload function
 * first checks the copy hanging on the asset's gpu member and keeps it if context and version
 * still match; otherwise it builds or refills one and stores it there, so the asset owns the
 * returned pointer. The copies' destructors pass their GL names through release(), which deletes
 * them or queues them for freeDead(). Uploads leave their own texture and buffer bindings behind,
 * so bindings remembered elsewhere are stale afterwards.
 */
#include "platform/render/gl_resources.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/log.h"
#include "platform/render/font_atlas.h"
#include "platform/render/render_texture.h"
#include "platform/render/shaders.h"

namespace oto {

bool GlContextLife::current() const {
    return SDL_GL_GetCurrentContext() == context;
}

// Runs with this context current, because the queues hold plain numbers and another context may
// use the same number for a different object. The queues are emptied afterwards, since GL may hand
// a freed name out again and a second delete would then hit the new object.
void GlContextLife::freeDead() {
    if (!deadBuffers.empty())
        glDeleteBuffers(GLsizei(deadBuffers.size()), deadBuffers.data());
    if (!deadVertexArrays.empty())
        glDeleteVertexArrays(GLsizei(deadVertexArrays.size()), deadVertexArrays.data());
    if (!deadTextures.empty())
        glDeleteTextures(GLsizei(deadTextures.size()), deadTextures.data());
    if (!deadFramebuffers.empty())
        glDeleteFramebuffers(GLsizei(deadFramebuffers.size()), deadFramebuffers.data());
    if (!deadRenderbuffers.empty())
        glDeleteRenderbuffers(GLsizei(deadRenderbuffers.size()), deadRenderbuffers.data());
    deadBuffers.clear();
    deadVertexArrays.clear();
    deadTextures.clear();
    deadFramebuffers.clear();
    deadRenderbuffers.clear();
}

namespace {
// Frees a GL name now when its context is current, later (by its renderer) when not.
void release(GlContextLife* life, GLuint name, std::vector<GLuint> GlContextLife::*queue,
             void (*destroy)(GLsizei, const GLuint*)) {
    // Nothing is done for a dead context, whose objects went with it, nor for name 0, which is
    // what a broken mesh's marker, a failed texture or an ordinary texture's framebuffer holds.
    if (!life || !life->alive || !name)
        return;
    if (life->current())
        destroy(1, &name);
    else
        (life->*queue).push_back(name);
}
}  // namespace

GlMesh::~GlMesh() {
    release(life.get(), vao, &GlContextLife::deadVertexArrays, glDeleteVertexArrays);
    release(life.get(), vbo, &GlContextLife::deadBuffers, glDeleteBuffers);
    release(life.get(), ibo, &GlContextLife::deadBuffers, glDeleteBuffers);
}

GlTexture::~GlTexture() {
    release(life.get(), texture, &GlContextLife::deadTextures, glDeleteTextures);
    release(life.get(), framebuffer, &GlContextLife::deadFramebuffers, glDeleteFramebuffers);
    release(life.get(), depthBuffer, &GlContextLife::deadRenderbuffers, glDeleteRenderbuffers);
}

StreamBuffers::~StreamBuffers() {
    // Called with the context current (the renderer's destructor).
    if (!m_buffers.empty())
        glDeleteBuffers(GLsizei(m_buffers.size()), m_buffers.data());
}

// The buffers are made on the first call, so the object can be constructed before a context is
// current. Calls take them in turn: with 8 buffers the ninth upload writes the first one again, so
// a returned buffer keeps its data through the next seven uploads.
GLuint StreamBuffers::upload(const void* data, size_t bytes) {
    if (m_buffers.empty()) {
        m_buffers.resize(size_t(m_count));
        m_capacity.assign(size_t(m_count), 0);
        glGenBuffers(m_count, m_buffers.data());
    }
    size_t i = m_next;
    m_next = (m_next + 1) % m_buffers.size();
    glBindBuffer(GL_ARRAY_BUFFER, m_buffers[i]);
    // Storage only grows, at least doubling each time: a 1000-byte buffer asked for 1500 becomes
    // 2000, and asked for 5000 becomes 5000. Each buffer grows on its own.
    if (bytes > m_capacity[i]) {
        m_capacity[i] = std::max(bytes, m_capacity[i] * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m_capacity[i]), nullptr, GL_DYNAMIC_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
    return m_buffers[i];
}

// Creates the vertex array and its two buffers the first time and only replaces their contents
// after that, so the GL names in `m` stay the same across refills. Submeshes, clusters and version
// are left to the caller.
void fillGlMesh(GlMesh& m, const std::vector<GlVertex>& vertices, const std::vector<uint32_t>& indices) {
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        const GLsizei stride = sizeof(GlVertex);
        glEnableVertexAttribArray(shaders::kPosition);
        glVertexAttribPointer(shaders::kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, position)));
        glEnableVertexAttribArray(shaders::kNormal);
        glVertexAttribPointer(shaders::kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, normal)));
        glEnableVertexAttribArray(shaders::kUv);
        glVertexAttribPointer(shaders::kUv, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, uv)));
        glEnableVertexAttribArray(shaders::kColor);
        glVertexAttribPointer(shaders::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(GlVertex, color)));
        // Per-instance matrices: the pointers are set per batch, the divisors once here.
        for (int i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(GLuint(shaders::kModel0 + i));
            glVertexAttribDivisor(GLuint(shaders::kModel0 + i), 1);
        }
    } else {
        glBindVertexArray(m.vao);
        // GL_ARRAY_BUFFER is not part of the vertex array's state and must be bound by hand; the
        // element buffer comes back with the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    m.vertexCount = uint32_t(vertices.size());
}

namespace {

// Submeshes of at least this many triangles spread wider than kClusterSpan are split by place.
constexpr size_t kClusterMinTriangles = 256;
constexpr float kClusterSpan = 24.0f;  // metres: about the size of one piece, across the ground
constexpr int kClusterMaxCells = 12;   // pieces per side at most

// Appends a submesh's triangles to `out`, sorted into cells of a grid across the ground (x, z) by
// each triangle's centre when the submesh is large and wide, and records the cells that got any.
void appendClustered(const Mesh& mesh, const std::vector<uint32_t>& tris, std::vector<uint32_t>& out,
                     GlMesh::Range& range, std::vector<GlMesh::Cluster>& clusters) {
    const size_t triCount = tris.size() / 3;
    // The grid covers the whole mesh's bounds, not just this submesh, so the submeshes of a mesh
    // share the same cell borders. Extents are half sizes, hence the doubling.
    const Bounds& all = mesh.bounds();
    const float spanX = 2 * all.extents.x, spanZ = 2 * all.extents.z;
    // Below 256 triangles, or below 48 metres on the longer side, the indices go in unsorted and
    // range.clusterCount stays 0.
    if (triCount < kClusterMinTriangles || std::max(spanX, spanZ) < 2 * kClusterSpan) {
        out.insert(out.end(), tris.begin(), tris.end());
        return;
    }
    // One cell per 24 metres, rounded up: 100 by 60 metres gives 5 by 3 cells. At 400 metres the
    // limit of 12 takes over and cells grow to about 33 metres.
    const int nx = std::clamp(int(std::ceil(spanX / kClusterSpan)), 1, kClusterMaxCells);
    const int nz = std::clamp(int(std::ceil(spanZ / kClusterSpan)), 1, kClusterMaxCells);
    const Vector3 lo = all.center - all.extents;
    std::vector<int> cellOf(triCount);
    // Counting sort: the extra slot lets the count of cell c sit at c + 1, so the running sum
    // below leaves each cell's start at c and its end at c + 1. Counts 2, 0, 3 are held as 0, 2,
    // 0, 3 and become 0, 2, 2, 5.
    std::vector<uint32_t> perCell(size_t(nx * nz) + 1, 0);
    for (size_t t = 0; t < triCount; ++t) {
        Vector3 c =
            (mesh.vertices[tris[3 * t]] + mesh.vertices[tris[3 * t + 1]] + mesh.vertices[tris[3 * t + 2]]) /
            3.0f;
        // A centre on the far edge works out as nx, one past the last cell, and is clamped back.
        // The 1e-3 floor avoids dividing by zero when the mesh has no width along this axis.
        int cx = std::clamp(int((c.x - lo.x) / std::max(spanX, 1e-3f) * float(nx)), 0, nx - 1);
        int cz = std::clamp(int((c.z - lo.z) / std::max(spanZ, 1e-3f) * float(nz)), 0, nz - 1);
        cellOf[t] = cz * nx + cx;
        perCell[size_t(cellOf[t]) + 1]++;
    }
    for (size_t i = 1; i < perCell.size(); ++i)
        perCell[i] += perCell[i - 1];  // first triangle of each cell
    std::vector<uint32_t> order(triCount);
    {
        std::vector<uint32_t> next(perCell.begin(), perCell.end() - 1);
        for (size_t t = 0; t < triCount; ++t)  // stable: a cell keeps its triangles' drawing order
            order[next[size_t(cellOf[t])]++] = uint32_t(t);
    }
    const size_t base = out.size();
    for (uint32_t t : order)
        out.insert(out.end(), {tris[3 * t], tris[3 * t + 1], tris[3 * t + 2]});
    range.firstCluster = uint32_t(clusters.size());
    for (size_t cell = 0; cell + 1 < perCell.size(); ++cell) {
        const uint32_t a = perCell[cell], b = perCell[cell + 1];
        if (a == b)
            continue;
        // The bounds come from the triangles' corners, not the cell, because triangles are
        // assigned by centre and can reach over the cell's edge. The start values are inverted so
        // that the first corner sets both.
        Vector3 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
        for (uint32_t i = a; i < b; ++i)
            for (int k = 0; k < 3; ++k) {
                const Vector3& v = mesh.vertices[tris[3 * order[i] + uint32_t(k)]];
                mn = glm::min(mn, v);
                mx = glm::max(mx, v);
            }
        GlMesh::Cluster& c = clusters.emplace_back();
        // Triangle numbers become positions in the index buffer shared by all submeshes: a = 2 and
        // b = 5 in a submesh starting at index 300 give first 306 and count 9.
        c.first = uint32_t(base + 3 * a);
        c.count = 3 * (b - a);
        c.bounds = Bounds::fromMinMax(mn, mx);
    }
    range.clusterCount = uint32_t(clusters.size()) - range.firstCluster;
}

}  // namespace

GlMesh* uploadMesh(const Mesh& mesh, const std::shared_ptr<GlContextLife>& life) {
    auto* existing = dynamic_cast<GlMesh*>(mesh.gpu.get());
    if (existing && existing->life == life && existing->version == mesh.version())
        return existing->vao ? existing : nullptr;
    if (existing && existing->life != life)
        existing = nullptr;  // made by an earlier context
    if (mesh.vertices.empty())
        return nullptr;
    std::string problem = mesh.validate();
    if (!problem.empty()) {
        Log::error("mesh \"" + (mesh.source.empty() ? mesh.name : mesh.source) +
                   "\" cannot be drawn: " + problem);
        // An empty copy marks this version as broken, so the error is logged once.
        auto broken = std::make_unique<GlMesh>();
        broken->life = life;
        broken->version = mesh.version();
        mesh.gpu = std::move(broken);
        return nullptr;
    }
    std::vector<GlVertex> vertices(mesh.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        GlVertex& v = vertices[i];
        std::memcpy(v.position, &mesh.vertices[i].x, sizeof v.position);
        // Normals, uv and colours may be shorter than the vertices; the rest get an upward normal,
        // uv (0, 0) and white.
        Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        std::memcpy(v.normal, &n.x, sizeof v.normal);
        Vector2 t = i < mesh.uv.size() ? mesh.uv[i] : Vector2(0);
        std::memcpy(v.uv, &t.x, sizeof v.uv);
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
        auto byte = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
        v.color[0] = byte(c.r);
        v.color[1] = byte(c.g);
        v.color[2] = byte(c.b);
        v.color[3] = byte(c.a);
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh.triangleCount() * 3);
    GlMesh* m = existing;
    std::unique_ptr<GlMesh> fresh;
    if (!m || !m->vao) {
        fresh = std::make_unique<GlMesh>();
        fresh->life = life;
        m = fresh.get();
    }
    m->submeshes.clear();
    m->clusters.clear();
    for (const auto& s : mesh.submeshes) {
        // appendClustered adds to clusters but not to submeshes, so the reference `r` stays valid
        // through the call. Submeshes share one index list: sizes 300 and 120 give first 0 and
        // 300.
        GlMesh::Range& r = m->submeshes.emplace_back();
        r.first = uint32_t(indices.size());
        r.count = uint32_t(s.size());
        appendClustered(mesh, s, indices, r, m->clusters);
    }
    fillGlMesh(*m, vertices, indices);
    m->version = mesh.version();
    if (fresh)
        mesh.gpu = std::move(fresh);
    return m;
}

namespace {

// Works on the texture bound to GL_TEXTURE_2D. Textures with only level 0 need the plain filter,
// because GL's default minifying filter expects mipmaps and would treat the texture as incomplete.
void setSampling(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// RGBA rows from the top → GL, whose first row is v = 0 (the bottom of the picture).
void uploadRgbaTopDown(const uint8_t* rgba, int w, int h, int pitch) {
    // Copying row by row also drops padding: `pitch` may exceed w * 4, but the flipped rows are
    // tightly packed. With h = 3, source row 0 lands in row 2 and row 2 in row 0.
    std::vector<uint8_t> flipped(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        std::memcpy(&flipped[size_t(h - 1 - y) * size_t(w) * 4], rgba + size_t(y) * size_t(pitch),
                    size_t(w) * 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
}

}  // namespace

// The source is picked in a fixed order: render texture, pixels in memory, file, then blank. A
// changed version gets a whole new GlTexture, and the old one is freed when texture.gpu is
// overwritten.
GlTexture* uploadTexture(const Texture& texture, const std::shared_ptr<GlContextLife>& life) {
    auto* existing = dynamic_cast<GlTexture*>(texture.gpu.get());
    if (existing && existing->life == life && existing->version == texture.version()) {
        return existing->texture ? existing : nullptr;
    }
    // A render texture made in the middle of a camera's pass must not change where it draws.
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    auto t = std::make_unique<GlTexture>();
    t->life = life;
    t->version = texture.version();
    t->width = texture.width();
    t->height = texture.height();
    glGenTextures(1, &t->texture);
    glBindTexture(GL_TEXTURE_2D, t->texture);
    bool ok = true;
    if (dynamic_cast<const RenderTexture*>(&texture)) {
        setSampling(false);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &t->depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, t->depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t->width, t->height);
        glGenFramebuffers(1, &t->framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depthBuffer);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // A render texture nobody has drawn into yet shows as clear, not as old video memory.
        if (ok) {
            // glClear obeys the scissor and the depth write mask, so both are opened for the clear
            // and then restored to what the interrupted pass had.
            GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST), depthMask = GL_TRUE;
            glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
            glDisable(GL_SCISSOR_TEST);
            glDepthMask(GL_TRUE);
            glClearColor(0, 0, 0, 0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (scissor)
                glEnable(GL_SCISSOR_TEST);
            glDepthMask(depthMask);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
        if (!ok)
            Log::error("render texture \"" + texture.path() + "\" could not be made on this GPU");
    } else if (!texture.pixels().empty()) {
        setSampling(true);
        uploadRgbaTopDown(texture.pixels().data(), t->width, t->height, t->width * 4);
        glGenerateMipmap(GL_TEXTURE_2D);
    } else if (!texture.filePath().empty()) {
        SDL_Surface* loaded = IMG_Load(texture.filePath().c_str());
        // RGBA32 means the bytes lie in memory as R, G, B, A on any machine, which is what GL_RGBA
        // with GL_UNSIGNED_BYTE reads.
        SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (loaded)
            SDL_FreeSurface(loaded);
        if (!rgba) {
            Log::error("texture \"" + texture.filePath() + "\" could not be decoded: " + IMG_GetError());
            ok = false;
        } else {
            setSampling(true);
            t->width = rgba->w;
            t->height = rgba->h;
            uploadRgbaTopDown(static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch);
            glGenerateMipmap(GL_TEXTURE_2D);
            SDL_FreeSurface(rgba);
        }
    } else {
        // Made in code without pixels yet: transparent until someone fills it.
        setSampling(false);
        std::vector<uint8_t> clear(size_t(t->width) * size_t(t->height) * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     clear.data());
    }
    if (!ok) {
        // The names are deleted here and set to 0, so the destructor has nothing left to release
        // and the next call recognises the failure.
        glDeleteTextures(1, &t->texture);
        if (t->framebuffer)
            glDeleteFramebuffers(1, &t->framebuffer);
        if (t->depthBuffer)
            glDeleteRenderbuffers(1, &t->depthBuffer);
        t->texture = t->framebuffer = t->depthBuffer = 0;
    }
    GlTexture* raw = t.get();
    texture.gpu = std::move(t);  // a failed one stays as a marker so the error is logged once
    return ok ? raw : nullptr;
}

// Unlike uploadTexture, a new atlas version refills the same texture name as long as the context
// is the same.
GlTexture* uploadAtlas(const FontAtlas& atlas, const std::shared_ptr<GlContextLife>& life) {
    auto* existing = dynamic_cast<GlTexture*>(atlas.gpu.get());
    if (existing && existing->life == life && existing->version == atlas.version())
        return existing;
    GlTexture* t = existing && existing->life == life ? existing : nullptr;
    if (!t) {
        auto fresh = std::make_unique<GlTexture>();
        fresh->life = life;
        fresh->singleChannel = true;
        glGenTextures(1, &fresh->texture);
        t = fresh.get();
        atlas.gpu = std::move(fresh);
    }
    glBindTexture(GL_TEXTURE_2D, t->texture);
    setSampling(false);
    // Rows are one byte per pixel and packed, so an alignment of 4 would skip bytes when the side
    // is not a multiple of 4: 510 would be read as 512 per row. It is set back to 4 afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.side(), atlas.side(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels().data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    t->width = t->height = atlas.side();
    t->version = atlas.version();
    return t;
}

}  // namespace oto
