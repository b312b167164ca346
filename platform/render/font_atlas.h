#pragma once
// Glyphs of one font at one pixel size, rasterised by SDL_ttf on first use into a single-channel
// atlas that the renderer uploads as a texture. UI texts and the 3D plate texts both lay out with
// it, so a Turkish letter that shows in a label shows on a plate too.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math/math.h"
#include "platform/ui/texture.h"

typedef struct _TTF_Font TTF_Font;

namespace oto {

struct Glyph {
    bool present = false;            // the font has this character
    int x = 0, y = 0, w = 0, h = 0;  // place in the atlas, pixels from the top-left
    int left = 0, top = 0;           // bitmap offset from the pen position: right, and up from the baseline
    int advance = 0;
};

class FontAtlas {
  public:
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The atlas of a font file at a pixel size (4..512) in a style (TTF_STYLE_BOLD, _ITALIC bits;
    // 0 normal), shared process-wide. nullptr and `error` when the file cannot be opened as a font.
    static FontAtlas* get(const std::string& fontFile, int pixelSize, int style, std::string& error);

    // Rasterises the character on first use. A character the font lacks gets the font's
    // replacement glyph (present = false).
    const Glyph& glyph(uint32_t codepoint);
    int kerning(uint32_t left, uint32_t right);
    int ascent() const { return m_ascent; }
    int descent() const { return m_descent; }  // negative: below the baseline
    int lineSkip() const { return m_lineSkip; }
    int pixelSize() const { return m_pixelSize; }

    int side() const { return m_side; }                              // the atlas is side × side
    const std::vector<uint8_t>& pixels() const { return m_pixels; }  // coverage 0..255, rows from the top
    uint64_t version() const { return m_version; }                   // rises when glyphs are added
    // A texel of full coverage (a small white block the atlas keeps at its top-left): plain
    // rectangles drawn with it join the text's batch instead of switching textures.
    Vector2 whiteUv() const { return Vector2(2.5f / float(m_side), 2.5f / float(m_side)); }

    mutable std::unique_ptr<TextureGpuData> gpu;  // set by the renderer

  private:
    FontAtlas() = default;
    bool place(int w, int h, int& x, int& y);
    void grow();

    TTF_Font* m_font = nullptr;
    int m_pixelSize = 0, m_ascent = 0, m_descent = 0, m_lineSkip = 0;
    int m_side = 512;
    std::vector<uint8_t> m_pixels;
    int m_cursorX = 5, m_cursorY = 1, m_shelf = 4;
    std::unordered_map<uint32_t, Glyph> m_glyphs;
    uint64_t m_version = 1;
};

// A laid-out block of text. Coordinates are pixels with y up; the top-left of the block is (0, 0),
// so every line lies below y = 0.
struct GlyphQuad {
    Vector2 min, max;      // the glyph's rectangle
    Vector2 uvMin, uvMax;  // its place in the atlas, v from the bottom as GL samples it
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    Vector2 size{0, 0};  // width of the widest line (or the wrap width), height of all lines
    int lines = 0;
    bool missingGlyphs = false;  // some character is not in the font
};

struct TextLayoutOptions {
    float wrapWidth = 0;    // pixels; 0 = only '\n' breaks lines
    int align = 0;          // 0 left, 1 centre, 2 right, within the block's width
    float lineSpacing = 1;  // multiple of the font's line skip
    int maxLines = 0;       // lines kept after wrapping, from the first; 0 = all
};

TextLayout layoutText(FontAtlas& atlas, std::string_view utf8, const TextLayoutOptions& options);

// Next code point of UTF-8 text at `i` (advanced); U+FFFD for a malformed byte.
uint32_t decodeUtf8(std::string_view s, size_t& i);

}  // namespace oto
