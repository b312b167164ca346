// The 2D part of the renderer: the retained UI's canvases, then the immediate-mode GUI, as textured
// triangles batched by texture.
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/log.h"
#include "platform/render/font_atlas.h"
#include "platform/render/renderer_internal.h"
#include "platform/ui/event_system.h"
#include "platform/ui/gui.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_draw_list.h"

#include <SDL2/SDL_ttf.h>

namespace oto {

// Draws the pending quads in one call and empties the list. A batch shares one texture and one
// alpha flag, so uiTriangle and uiQuad call this before either changes. Depth test and depth
// writes are off: what is drawn later covers what came before.
void RendererImpl::flushUi() {
    if (m_uiVertices.empty())
        return;
    GlProgram& p = m_programs[size_t(shaders::Program::Ui)];
    m_gl.useProgram(p.id());
    p.set("u_screen", Vector2(float(m_targetW), float(m_targetH)));
    p.set("u_tex", 0);
    p.set("u_alphaTex", m_uiAlpha ? 1 : 0);
    m_gl.bindTexture(0, m_uiTexture ? m_uiTexture : m_white);
    m_gl.enable(GL_DEPTH_TEST, false);
    m_gl.depthMask(false);
    m_gl.enable(GL_CULL_FACE, false);
    m_gl.enable(GL_BLEND, true);
    m_gl.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl.bindVertexArray(m_uiVao);
    m_stream->upload(m_uiVertices.data(), m_uiVertices.size() * sizeof(UiVertex));
    const GLsizei stride = sizeof(UiVertex);
    // Attribute pointers refer to the buffer bound at the moment of the call, so they are set
    // after the upload.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    size_t quads = m_uiVertices.size() / 4;
    // The index pattern is the same for any batch, so the buffer is refilled only when a batch
    // outgrows it. It at least doubles: from 100 quads, a batch of 130 makes it 200 and one of 300
    // makes it 300. Quad 2 uses vertices 8, 9, 10 and 8, 10, 11.
    if (quads > m_uiQuadCapacity) {
        m_uiQuadCapacity = std::max(quads, m_uiQuadCapacity * 2);
        std::vector<uint32_t> indices;
        indices.reserve(m_uiQuadCapacity * 6);
        for (uint32_t q = 0; q < uint32_t(m_uiQuadCapacity); ++q)
            indices.insert(indices.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        if (!m_uiQuadIndices)
            glGenBuffers(1, &m_uiQuadIndices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiQuadIndices);  // into the UI's vertex array
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    submitDraw([&] { glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr); });
    m_stats.triangles += int(quads * 2);
    m_uiVertices.clear();
}

void RendererImpl::uiTriangle(const Vector2 p[3], const Vector2 t[3], const Color& c, GLuint texture,
                              bool alphaTexture) {
    // The flush comes before the new texture and flag are stored, because flushUi draws with the
    // stored ones.
    if (!m_uiVertices.empty() && (texture != m_uiTexture || alphaTexture != m_uiAlpha))
        flushUi();
    m_uiTexture = texture;
    m_uiAlpha = alphaTexture;
    // Clamping first keeps the cast in range, and the added half rounds: 0.5 becomes 128, 1.5
    // becomes 255.
    auto byte = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const uint8_t rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    // A quad whose last corner is its third: the second triangle has no area.
    for (int i : {0, 1, 2, 2})
        m_uiVertices.push_back({p[i].x, p[i].y, t[i].x, t[i].y, {rgba[0], rgba[1], rgba[2], rgba[3]}});
}

// Corners must go round the edge of the quad, since the index buffer splits it into 0, 1, 2 and 0,
// 2, 3. The same index of pos and uv belongs to the same corner.
void RendererImpl::uiQuad(const std::array<Vector2, 4>& pos, const std::array<Vector2, 4>& uv, const Color& c,
                          GLuint texture, bool alphaTexture) {
    if (!m_uiVertices.empty() && (texture != m_uiTexture || alphaTexture != m_uiAlpha))
        flushUi();
    m_uiTexture = texture;
    m_uiAlpha = alphaTexture;
    auto byte = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    const uint8_t rgba[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    for (int i = 0; i < 4; ++i)
        m_uiVertices.push_back({pos[size_t(i)].x,
                                pos[size_t(i)].y,
                                uv[size_t(i)].x,
                                uv[size_t(i)].y,
                                {rgba[0], rgba[1], rgba[2], rgba[3]}});
}

// Lays a label out in screen pixels, converts the result back to the rectangle's units to align
// it, and sends one quad a glyph through the item's matrix. That way the glyphs are rasterised at
// about the size they are shown.
void RendererImpl::uiText(const UiDrawItem& item) {
    const auto* text = static_cast<const Text*>(item.graphic);
    if (text->text.empty() || item.color.a <= 0)
        return;
    const Matrix4x4& m = item.localToScreen;
    // The lengths of the matrix's first two columns are the screen pixels covered by one unit
    // along x and y. A zero would be divided by below, and nothing would show anyway.
    float ppuX = glm::length(Vector3(m[0])), ppuY = glm::length(Vector3(m[1]));
    if (ppuX <= 0 || ppuY <= 0)
        return;
    // Font size 14 at 1.5 pixels a unit asks for a 21 pixel atlas; the clamp bounds the atlas size
    // however far the label is scaled.
    int pixelSize = std::clamp(int(std::lround(float(text->fontSize) * ppuY)), 4, 512);
    int style = 0;
    if (text->fontStyle == Text::FontStyle::Bold || text->fontStyle == Text::FontStyle::BoldItalic)
        style |= TTF_STYLE_BOLD;
    if (text->fontStyle == Text::FontStyle::Italic || text->fontStyle == Text::FontStyle::BoldItalic)
        style |= TTF_STYLE_ITALIC;
    const std::string& file = text->fontOrDefault().filePath().empty() ? std::string(Font::kDefaultFile)
                                                                       : text->fontOrDefault().filePath();
    std::string error;
    FontAtlas* atlas = FontAtlas::get(file, pixelSize, style, error);
    if (!atlas) {
        static std::string reported;
        if (reported != file)
            Log::error("text " + text->gameObject()->name + ": " + error);
        reported = file;
        return;
    }
    const Rect& r = item.rect;
    int col = int(text->alignment) % 3, row = int(text->alignment) / 3;
    TextLayoutOptions o;
    o.align = col;
    o.lineSpacing = text->lineSpacing;
    if (text->horizontalOverflow == Text::HorizontalWrap::Wrap)
        o.wrapWidth = std::max(r.width * ppuX, 1.0f);
    // Truncate keeps the lines that fit the rectangle's height (always the first).
    float step = float(atlas->lineSkip()) * text->lineSpacing;
    float lineHeight = float(atlas->ascent() - atlas->descent());
    // The first line needs its full height and each further one a step. With 50 pixels, a line
    // height of 20 and a step of 24, (50 - 20) / 24 is 1.25, so two lines fit. The small addition
    // keeps rounding from dropping a line that fits exactly.
    if (text->verticalOverflow == Text::VerticalWrap::Truncate && step > 0)
        o.maxLines = std::max(1, int(std::floor((r.height * ppuY - lineHeight) / step + 1e-3f)) + 1);
    // A label's layout is redone only when its text, size or the atlas changes.
    std::unique_ptr<UiTextCache>& slot = m_uiTexts[text->instanceId()];
    if (!slot)
        slot = std::make_unique<UiTextCache>();
    UiTextCache& cache = *slot;
    cache.used = true;
    if (cache.text != text->text || cache.fontFile != file || cache.pixelSize != pixelSize ||
        cache.style != style || cache.align != o.align || cache.maxLines != o.maxLines ||
        cache.wrapWidth != o.wrapWidth || cache.lineSpacing != o.lineSpacing ||
        cache.atlasVersion != atlas->version()) {
        cache.layout = layoutText(*atlas, text->text, o);
        cache.text = text->text;
        cache.fontFile = file;
        cache.pixelSize = pixelSize;
        cache.style = style;
        cache.align = o.align;
        cache.maxLines = o.maxLines;
        cache.wrapWidth = o.wrapWidth;
        cache.lineSpacing = o.lineSpacing;
        cache.atlasVersion = atlas->version();
    }
    const TextLayout& layout = cache.layout;
    // Back from pixels to the rectangle's units, in which left and top are found. y points up
    // here: with r.y 0, height 40 and text 20 high, the middle row starts at 30, leaving 10 above
    // and below.
    float w = layout.size.x / ppuX, h = layout.size.y / ppuY;
    float left = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + h) * 0.5f : r.y + h;
    // New glyphs go up with the whole atlas; draw what was batched with the old one first.
    auto* uploaded = dynamic_cast<GlTexture*>(atlas->gpu.get());
    if (uploaded && uploaded->version != atlas->version() && m_uiTexture == uploaded->texture)
        flushUi();
    GLuint id = atlasTexture(*atlas);
    m_uiAtlas = id != m_white ? atlas : nullptr;
    auto toScreen = [&](float px, float py) {
        Vector4 s = m * Vector4(left + px / ppuX, top + py / ppuY, 0, 1);
        return Vector2(s.x, s.y);
    };
    for (const GlyphQuad& q : layout.quads) {
        std::array<Vector2, 4> pos = {toScreen(q.min.x, q.min.y), toScreen(q.min.x, q.max.y),
                                      toScreen(q.max.x, q.max.y), toScreen(q.max.x, q.min.y)};
        std::array<Vector2, 4> uv = {Vector2(q.uvMin.x, q.uvMin.y), Vector2(q.uvMin.x, q.uvMax.y),
                                     Vector2(q.uvMax.x, q.uvMax.y), Vector2(q.uvMax.x, q.uvMin.y)};
        uiQuad(pos, uv, item.color, id, true);
    }
}

// Marks the label caches unused, lets uiText mark those it meets, then drops the rest, so a label
// not drawn in this pass gives up its layout. The last batch stays in m_uiVertices until the next
// flushUi.
void RendererImpl::drawUi() {
    m_uiAtlas = nullptr;
    for (auto& [id, t] : m_uiTexts)
        t->used = false;
    drawCanvases();
    std::erase_if(m_uiTexts, [](const auto& kv) { return !kv.second->used; });
}

// Walks the graphics in the order collectDrawItems gives them, which is the drawing order, as
// there is no depth test. Images go out as triangles, raw images as one quad and texts through
// uiText.
void RendererImpl::drawCanvases() {
    if (!Engine::exists())
        return;
    EventSystem* es = Engine::get().system<EventSystem>();
    if (!es)
        return;
    std::vector<UiDrawItem> items;
    collectDrawItems(es->rootCanvases(), items);
    for (const UiDrawItem& item : items) {
        if (item.color.a <= 0)
            continue;
        if (auto* image = dynamic_cast<const Image*>(item.graphic)) {
            std::vector<Vector2> tris = image->fillTriangles();
            if (tris.empty())
                continue;
            GLuint tex = m_white;
            bool coverage = false;
            Vector2 uvMin(0), uvMax(1);
            float spriteAspect = 0;
            if (!image->sprite || !image->sprite->texture) {
                // A plain rectangle: any white texel will do, so take the current text batch's.
                if (m_uiAtlas && m_uiAlpha && !m_uiVertices.empty()) {
                    // Taking the pending batch's texture and flag avoids a flush, so a panel
                    // between two labels of one atlas stays in their draw call. Both uv corners
                    // are the same texel, so the whole shape samples just that.
                    tex = m_uiTexture;
                    coverage = true;
                    uvMin = uvMax = m_uiAtlas->whiteUv();
                }
            } else {
                const Sprite& s = *image->sprite;
                tex = textureFor(s.texture);
                float tw = float(std::max(s.texture->width(), 1)),
                      th = float(std::max(s.texture->height(), 1));
                // A sprite rectangle without area stands for the whole texture. Otherwise pixels
                // become fractions: x 64 and width 32 in a texture 128 wide give 0.5 to 0.75.
                Rect sr = s.rect.width > 0 && s.rect.height > 0 ? s.rect : Rect(0, 0, tw, th);
                uvMin = {sr.x / tw, sr.y / th};
                uvMax = {sr.xMax() / tw, sr.yMax() / th};
                spriteAspect = sr.width / sr.height;
            }
            // preserveAspect: the sprite's shape, as large as fits, centred.
            Vector2 scale(1), offset(0);
            if (image->preserveAspect && spriteAspect > 0 && item.rect.height > 0) {
                // A 2:1 sprite in a square rectangle gets scale.y 0.5 and offset.y 0.25: full
                // width, half the height, centred.
                float rectAspect = item.rect.width / item.rect.height;
                if (spriteAspect > rectAspect)
                    scale.y = rectAspect / spriteAspect;
                else
                    scale.x = spriteAspect / rectAspect;
                offset = (Vector2(1) - scale) * 0.5f;
            }
            // slicedTriangles works from the real sizes of rectangle and sprite, and its parts
            // take neither the preserveAspect scale nor the fill triangles. The element is counted
            // here because the continue skips the count at the end.
            if (image->type == Image::Type::Sliced && image->sprite && image->sprite->texture) {
                const Sprite& s = *image->sprite;
                Rect sr = s.rect.width > 0 && s.rect.height > 0
                              ? s.rect
                              : Rect(0, 0, float(s.texture->width()), float(s.texture->height()));
                auto parts =
                    image->slicedTriangles({item.rect.width, item.rect.height}, {sr.width, sr.height});
                for (size_t i = 0; i + 2 < parts.size(); i += 3) {
                    Vector2 p[3], t[3];
                    for (int k = 0; k < 3; ++k) {
                        p[k] = item.screenPoint(parts[i + size_t(k)].position);
                        t[k] = uvMin + parts[i + size_t(k)].uv * (uvMax - uvMin);
                    }
                    uiTriangle(p, t, item.color, tex, coverage);
                }
                m_stats.uiElements++;
                continue;
            }
            for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                Vector2 p[3], t[3];
                for (int k = 0; k < 3; ++k) {
                    p[k] = item.screenPoint(offset + tris[i + size_t(k)] * scale);
                    // The fill point itself, without scale and offset, picks the texel, so a
                    // partly filled image shows a part of the sprite and does not squeeze it.
                    t[k] = uvMin + tris[i + size_t(k)] * (uvMax - uvMin);
                }
                uiTriangle(p, t, item.color, tex, coverage);
            }
        } else if (auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            GLuint tex = raw->texture ? textureFor(raw->texture) : m_white;
            const Rect& u = raw->uvRect;
            std::array<Vector2, 4> uv = {Vector2(u.x, u.y), Vector2(u.x, u.yMax()),
                                         Vector2(u.xMax(), u.yMax()), Vector2(u.xMax(), u.y)};
            uiQuad(item.corners, uv, item.color, tex, false);
        } else if (dynamic_cast<const Text*>(item.graphic)) {
            uiText(item);
        } else {
            continue;
        }
        m_stats.uiElements++;
    }
}

void RendererImpl::drawGui() {
    if (!Engine::exists())
        return;
    auto* gs = Engine::get().system<GuiSystem>();
    if (!gs)
        return;
    float screenH = float(m_targetH);
    for (const GuiCommand& c : gs->commands) {
        if (!c.texture || c.color.a <= 0)
            continue;
        Rect r = c.rect;
        Vector2 uvMin(0), uvMax(1);
        float ta = float(std::max(c.texture->width(), 1)) / float(std::max(c.texture->height(), 1));
        // A rectangle without height gets 0, which skips both fitting modes and their divisions.
        float ra = r.height > 0 ? r.width / r.height : 0;
        if (c.scaleMode == ScaleMode::ScaleToFit && ra > 0) {
            // A 2:1 texture in a 100 by 100 rectangle becomes 100 by 50, moved down by 25.
            if (ta > ra) {
                float h = r.width / ta;
                r = Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
            } else {
                float w = r.height * ta;
                r = Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
            }
        } else if (c.scaleMode == ScaleMode::ScaleAndCrop && ra > 0) {
            // Here the rectangle stays and the texture is cut: 2:1 in a square shows u from 0.25
            // to 0.75.
            if (ta > ra) {
                float f = ra / ta;
                uvMin.x = (1 - f) * 0.5f;
                uvMax.x = 1 - uvMin.x;
            } else {
                float f = ta / ra;
                uvMin.y = (1 - f) * 0.5f;
                uvMax.y = 1 - uvMin.y;
            }
        }
        // GUI space runs from the top-left, y down; the texture's top is at the rectangle's top.
        auto corner = [&](float x, float y) {
            // The matrix acts in GUI space, so the flip comes after it: on a 720 pixel high
            // target, y 20 lands at 700.
            Vector4 g = c.matrix * Vector4(x, y, 0, 1);
            return Vector2(g.x, screenH - g.y);
        };
        // yMax is the lower edge here, so the first corner is the lower left one and pairs with
        // the smallest v.
        std::array<Vector2, 4> pos = {corner(r.x, r.yMax()), corner(r.x, r.y), corner(r.xMax(), r.y),
                                      corner(r.xMax(), r.yMax())};
        std::array<Vector2, 4> uv = {Vector2(uvMin.x, uvMin.y), Vector2(uvMin.x, uvMax.y),
                                     Vector2(uvMax.x, uvMax.y), Vector2(uvMax.x, uvMin.y)};
        uiQuad(pos, uv, c.color, textureFor(c.texture.get()), false);
        m_stats.uiElements++;
    }
}

}  // namespace oto
