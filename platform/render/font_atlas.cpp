/*
 * Turns text into textured quads, rasterising each glyph into a growing square atlas the first
 * time it is asked for. Layout decodes UTF-8 to code points, measures and wraps them, then emits
 * quads; measuring is what pulls glyphs into the atlas. Atlases are shared by font file, size and
 * style, and stay alive in a process-wide map. Growth changes the side, so uvs worked out earlier
 * no longer match, and the version number tells users of the pixels that they changed.
 */
#include "platform/render/font_atlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace oto {

FontAtlas::~FontAtlas() {
    // Atlases sit in a static map and are destroyed at process exit, possibly after SDL_ttf has
    // shut down; closing a font is only valid while the library is running.
    if (m_font && TTF_WasInit())
        TTF_CloseFont(m_font);
}

FontAtlas* FontAtlas::get(const std::string& fontFile, int pixelSize, int style, std::string& error) {
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<FontAtlas>> atlases;
    // Clamped before the key is made, so requests for sizes 2 and 4 share one atlas.
    pixelSize = std::clamp(pixelSize, 4, 512);
    auto key = std::make_tuple(fontFile, pixelSize, style);
    auto it = atlases.find(key);
    if (it != atlases.end())
        return it->second.get();
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return nullptr;
    }
    // A failed open stores nothing in the map, so the next call for the same font tries again.
    TTF_Font* font = TTF_OpenFont(fontFile.c_str(), pixelSize);
    if (!font) {
        error = "font \"" + fontFile + "\" could not be opened: " + TTF_GetError();
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontStyle(font, style);
    auto atlas = std::unique_ptr<FontAtlas>(new FontAtlas());
    atlas->m_font = font;
    atlas->m_pixelSize = pixelSize;
    atlas->m_ascent = TTF_FontAscent(font);
    atlas->m_descent = TTF_FontDescent(font);
    atlas->m_lineSkip = std::max(TTF_FontLineSkip(font), 1);
    // Big sizes (plates are drawn at 64 px and more) start on a larger page.
    atlas->m_side = pixelSize > 48 ? 1024 : 512;
    atlas->m_pixels.assign(size_t(atlas->m_side) * size_t(atlas->m_side), 0);
    // The white block covers pixels 1 to 3 on both axes, and whiteUv() points at its middle, 2.5.
    // The starting cursor (x 5, shelf height 4) keeps glyphs off it.
    for (int y = 1; y < 4; ++y)
        for (int x = 1; x < 4; ++x)
            atlas->m_pixels[size_t(y) * size_t(atlas->m_side) + size_t(x)] = 255;
    FontAtlas* raw = atlas.get();
    atlases.emplace(key, std::move(atlas));
    return raw;
}

// Reserves a w by h spot with a one-pixel gap after it, so neighbours do not bleed into each other
// under filtering. On false the caller can grow the atlas and call again; x and y are then
// untouched.
bool FontAtlas::place(int w, int h, int& x, int& y) {
    // Shelves: glyphs of a row share its height; a new row starts when the current one is full.
    if (m_cursorX + w + 1 > m_side) {
        m_cursorX = 1;
        m_cursorY += m_shelf + 1;
        m_shelf = 0;
    }
    if (m_cursorY + h + 1 > m_side || w + 2 > m_side)
        return false;
    x = m_cursorX;
    y = m_cursorY;
    m_cursorX += w + 1;
    m_shelf = std::max(m_shelf, h);
    return true;
}

void FontAtlas::grow() {
    int side = m_side * 2;
    std::vector<uint8_t> bigger(size_t(side) * size_t(side), 0);
    // Rows are copied one by one because the row length doubles; a single block copy would shear
    // the image.
    for (int row = 0; row < m_side; ++row)
        std::copy_n(&m_pixels[size_t(row) * size_t(m_side)], m_side, &bigger[size_t(row) * size_t(side)]);
    m_pixels.swap(bigger);
    m_side = side;
    // Old glyphs keep their pixel places; only their uv (worked out from the side) changes.
    ++m_version;
}

// The reference stays valid as more glyphs are added, since unordered_map does not move its
// elements. Glyphs without ink, such as a space, are cached too, with w = 0 and just their
// advance.
const Glyph& FontAtlas::glyph(uint32_t cp) {
    auto it = m_glyphs.find(cp);
    if (it != m_glyphs.end())
        return it->second;
    Glyph g;
    g.present = TTF_GlyphIsProvided32(m_font, cp) != 0;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(m_font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = (cp == ' ' || cp == '\t') ? nullptr : TTF_RenderGlyph32_Blended(m_font, cp, white);
    if (s) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (rgba) {
            // Keep only the inked part; the surface's top row is the ascent line.
            int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
            const auto* px = static_cast<const uint8_t*>(rgba->pixels);
            for (int yy = 0; yy < rgba->h; ++yy)
                for (int xx = 0; xx < rgba->w; ++xx)
                    if (px[yy * rgba->pitch + xx * 4 + 3] != 0) {
                        x0 = std::min(x0, xx);
                        x1 = std::max(x1, xx);
                        y0 = std::min(y0, yy);
                        y1 = std::max(y1, yy);
                    }
            if (x1 >= x0) {
                int w = x1 - x0 + 1, h = y1 - y0 + 1;
                int ax = 0, ay = 0;
                bool placed = place(w, h, ax, ay);
                // Each growth doubles the side, up to 4096. A glyph that still has no place keeps
                // w = 0, so layout moves the pen on and draws nothing.
                while (!placed && m_side < 4096) {
                    grow();
                    placed = place(w, h, ax, ay);
                }
                if (placed) {
                    for (int yy = 0; yy < h; ++yy)
                        for (int xx = 0; xx < w; ++xx)
                            m_pixels[size_t(ay + yy) * size_t(m_side) + size_t(ax + xx)] =
                                px[(y0 + yy) * rgba->pitch + (x0 + xx) * 4 + 3];
                    g.x = ax;
                    g.y = ay;
                    g.w = w;
                    g.h = h;
                    // SDL_ttf starts the pen at -minx when a glyph reaches left of its origin.
                    g.left = x0 - std::max(0, -minx);
                    g.top = m_ascent - y0;
                    ++m_version;
                }
            }
            SDL_FreeSurface(rgba);
        }
    }
    return m_glyphs.emplace(cp, g).first->second;
}

int FontAtlas::kerning(uint32_t left, uint32_t right) {
    return TTF_GetFontKerningSizeGlyphs32(m_font, left, right);
}

// Needs i < s.size(). A malformed sequence uses up one byte, so decoding picks up again at the
// very next one and always moves forward.
uint32_t decodeUtf8(std::string_view s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    size_t extra;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // The last continuation byte sits at i + extra, so that index must lie inside the text.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (size_t k = 1; k <= extra; ++k) {
        unsigned char b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return cp;
}

TextLayout layoutText(FontAtlas& atlas, std::string_view text, const TextLayoutOptions& options) {
    std::vector<uint32_t> cps;
    for (size_t i = 0; i < text.size();)
        cps.push_back(decodeUtf8(text, i));

    // Kerning counts only between characters inside the range, matching how the pen moves when the
    // quads are made.
    auto width = [&](size_t from, size_t to) {
        int w = 0;
        for (size_t k = from; k < to; ++k) {
            w += atlas.glyph(cps[k]).advance;
            if (k + 1 < to)
                w += atlas.kerning(cps[k], cps[k + 1]);
        }
        return w;
    };

    // Lines as [begin, end) ranges; wrapping breaks at the last space that fits.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t start = 0;
    // Runs one step past the end so the last line is closed without a trailing newline; empty text
    // gives one empty line.
    for (size_t k = 0; k <= cps.size(); ++k) {
        if (k < cps.size() && cps[k] != '\n')
            continue;
        size_t lineStart = start;
        while (options.wrapWidth > 0 && float(width(lineStart, k)) > options.wrapWidth) {
            size_t cut = std::string::npos;
            // Starting after lineStart makes each cut leave a non-empty line, so the loop ends.
            // With 10 px characters, no kerning and a wrap width of 50, "aaa bbb" (70) cuts at
            // index 3; the space is dropped and "bbb" starts at 4.
            for (size_t j = lineStart + 1; j < k; ++j)
                if (cps[j] == ' ' && float(width(lineStart, j)) <= options.wrapWidth)
                    cut = j;
            if (cut == std::string::npos)
                break;  // one long word: let it run past the edge
            lines.emplace_back(lineStart, cut);
            lineStart = cut + 1;
        }
        lines.emplace_back(lineStart, k);
        start = k + 1;
    }

    if (options.maxLines > 0 && lines.size() > size_t(options.maxLines))
        lines.resize(size_t(options.maxLines));
    TextLayout out;
    out.lines = int(lines.size());
    float step = float(atlas.lineSkip()) * options.lineSpacing;
    float blockWidth = options.wrapWidth;
    std::vector<int> widths;
    for (auto [a, b] : lines) {
        widths.push_back(width(a, b));
        if (options.wrapWidth <= 0)
            blockWidth = std::max(blockWidth, float(widths.back()));
    }
    // Line steps count between baselines only: 3 lines with step 30, ascent 15 and descent -4 give
    // 60 + 19 = 79.
    out.size = {blockWidth,
                step * float(std::max(out.lines - 1, 0)) + float(atlas.ascent() - atlas.descent())};
    // Must come after the widths loop: that loop has already loaded every glyph of the kept lines,
    // so the side no longer changes while uvs are computed.
    float inv = 1.0f / float(atlas.side());
    for (size_t li = 0; li < lines.size(); ++li) {
        auto [a, b] = lines[li];
        float pen = options.align == 1   ? (blockWidth - float(widths[li])) * 0.5f
                    : options.align == 2 ? blockWidth - float(widths[li])
                                         : 0.0f;
        // The first baseline lies one ascent below y = 0, which puts the top of the block at zero.
        float baseline = -float(atlas.ascent()) - step * float(li);
        for (size_t k = a; k < b; ++k) {
            const Glyph& g = atlas.glyph(cps[k]);
            if (!g.present && cps[k] != ' ' && cps[k] != '\t')
                out.missingGlyphs = true;
            if (g.w > 0) {
                GlyphQuad q;
                q.min = {pen + float(g.left), baseline + float(g.top - g.h)};
                q.max = {q.min.x + float(g.w), baseline + float(g.top)};
                // Atlas rows run from the top; the renderer uploads them as they are, so v grows down.
                q.uvMin = {float(g.x) * inv, float(g.y + g.h) * inv};
                q.uvMax = {float(g.x + g.w) * inv, float(g.y) * inv};
                out.quads.push_back(q);
            }
            pen += float(g.advance);
            if (k + 1 < b)
                pen += float(atlas.kerning(cps[k], cps[k + 1]));
        }
    }
    return out;
}

}  // namespace oto
