// 3D texts (licence plates): glyph meshes built from the shared atlas, kept while the text stays
// the same, and drawn with the blended meshes.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/font_atlas.h"
#include "platform/render/renderer_internal.h"

namespace oto {

// Each text that passes the camera's layer mask gets its mesh from textCache and joins the blended
// list. The cache is asked before the frustum test because the bounds come from the layout, so
// texts out of view are laid out and marked used as well.
void RendererImpl::addTextItems(Camera& camera, const Matrix4x4& viewProj, std::vector<DrawItem>& blended) {
    Frustum f(viewProj);
    Vector3 eye = camera.transform()->position();
    uint32_t mask = uint32_t(camera.cullingMask);
    for (TextMesh* t : TextMesh::allTextMeshes()) {
        if (!(mask & (1u << (uint32_t(t->gameObject()->layer) & 31u))))
            continue;
        TextCache* cache = textCache(*t);
        if (!cache)
            continue;
        cache->model = t->transform()->localToWorldMatrix();
        Bounds b = cache->localBounds.transformed(cache->model);
        if (!f.intersects(b))
            continue;
        DrawItem it;
        it.gpu = &cache->mesh;
        it.first = 0;
        it.count = cache->mesh.submeshes.empty() ? 0 : cache->mesh.submeshes[0].count;
        it.texture = cache->atlasTexture;
        // Points into the cache entry, which sits behind a unique_ptr, so the address holds when
        // m_texts grows while later texts are added.
        it.model = &cache->model;
        it.distance = glm::length(b.center - eye);
        it.depthTest = t->depthTest;
        it.program = m_unlitProgram;
        if (it.program < 0)
            continue;
        blended.push_back(it);
    }
}

// Finds or makes the entry for this text and rebuilds its mesh only when something that shapes it
// has changed. Returns null when the font cannot be loaded or there are no glyphs to draw.
RendererImpl::TextCache* RendererImpl::textCache(TextMesh& t) {
    TextCache* cache = nullptr;
    for (auto& c : m_texts)
        if (c->owner == t.instanceId())
            cache = c.get();
    if (!cache) {
        m_texts.push_back(std::make_unique<TextCache>());
        cache = m_texts.back().get();
        cache->owner = t.instanceId();
        cache->mesh.life = m_life;
    }
    // Set before the early returns, so a text with a failing font or no glyphs is marked too.
    cache->used = true;
    std::string file = t.font && !t.font->filePath().empty() ? t.font->filePath() : Font::kDefaultFile;
    int size = std::clamp(t.fontSize, 8, 256);
    std::string error;
    FontAtlas* atlas = FontAtlas::get(file, size, 0, error);
    if (!atlas) {
        // fontFile doubles as a note of the last failure: the same file failing on the next frame
        // is not logged again.
        if (cache->fontFile != file)
            Log::error("3D text on " + t.gameObject()->name + ": " + error);
        cache->fontFile = file;
        return nullptr;
    }
    bool same = cache->text == t.text && cache->fontFile == file && cache->fontSize == size &&
                cache->anchor == int(t.anchor) && cache->alignment == int(t.alignment) &&
                cache->characterSize == t.characterSize && cache->lineSpacing == t.lineSpacing &&
                cache->color == t.color && cache->atlasVersion == atlas->version();
    if (!same) {
        TextLayoutOptions o;
        o.align = int(t.alignment);
        o.lineSpacing = t.lineSpacing;
        TextLayout layout = layoutText(*atlas, t.text, o);
        // One layout line becomes characterSize metres, whatever the glyph size: with 0.1 and a
        // line skip of 80 pixels the scale is 0.00125 metres a pixel.
        float scale = t.characterSize / float(atlas->lineSkip());
        // The anchor is read as a 3 by 3 grid, row by row from the top. Value 5 gives column 2 and
        // row 1: the text ends at the origin and is centred on it in height.
        int col = int(t.anchor) % 3, row = int(t.anchor) / 3;
        float ox = col == 0 ? 0.0f : col == 1 ? -layout.size.x * 0.5f : -layout.size.x;
        float oy = row == 0 ? 0.0f : row == 1 ? layout.size.y * 0.5f : layout.size.y;
        std::vector<GlVertex> vertices;
        std::vector<uint32_t> indices;
        auto byte = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
        uint8_t rgba[4] = {byte(t.color.r), byte(t.color.g), byte(t.color.b), byte(t.color.a)};
        // Starts as a single point, the layout's top-left corner once anchored, and grows with
        // each glyph corner.
        Bounds b = Bounds::fromMinMax(Vector3(ox, oy, 0) * scale, Vector3(ox, oy, 0) * scale);
        for (const GlyphQuad& q : layout.quads) {
            uint32_t base = uint32_t(vertices.size());
            Vector2 lo = (q.min + Vector2(ox, oy)) * scale, hi = (q.max + Vector2(ox, oy)) * scale;
            Vector2 pts[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
            Vector2 uvs[4] = {{q.uvMin.x, q.uvMin.y},
                              {q.uvMin.x, q.uvMax.y},
                              {q.uvMax.x, q.uvMax.y},
                              {q.uvMax.x, q.uvMin.y}};
            for (int k = 0; k < 4; ++k) {
                GlVertex v{{pts[k].x, pts[k].y, 0},
                           {0, 0, -1},
                           {uvs[k].x, uvs[k].y},
                           {rgba[0], rgba[1], rgba[2], rgba[3]}};
                vertices.push_back(v);
                b.Encapsulate(Vector3(pts[k], 0));
            }
            // Clockwise seen from -Z, the side the text is read from.
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        cache->empty = indices.empty();
        if (!cache->empty)
            fillGlMesh(cache->mesh, vertices, indices);
        cache->mesh.submeshes = {{0, uint32_t(indices.size())}};
        cache->localBounds = b;
        cache->text = t.text;
        cache->fontFile = file;
        cache->fontSize = size;
        cache->anchor = int(t.anchor);
        cache->alignment = int(t.alignment);
        cache->characterSize = t.characterSize;
        cache->lineSpacing = t.lineSpacing;
        cache->color = t.color;
        // Read after layoutText: were the layout to add glyphs, the version from before it would
        // differ on the next frame and force another rebuild.
        cache->atlasVersion = atlas->version();
    }
    if (cache->empty)
        return nullptr;
    cache->atlasTexture = atlasTexture(*atlas);
    return cache;
}

}  // namespace oto
