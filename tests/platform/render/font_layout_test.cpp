// Glyph atlases and text layout with DejaVu Sans: Turkish letters, wrapping, alignment, truncation.
#include <gtest/gtest.h>

#include "platform/render/font_atlas.h"
#include "platform/ui/font.h"

namespace oto {
namespace {

FontAtlas& dejavu(int size) {
    std::string error;
    FontAtlas* a = FontAtlas::get(Font::kDefaultFile, size, 0, error);
    EXPECT_TRUE(a) << error;
    return *a;
}

float right(const TextLayout& l) {
    float r = 0;
    for (const GlyphQuad& q : l.quads)
        r = std::max(r, q.max.x);
    return r;
}

TEST(FontAtlas, HasEveryTurkishLetter) {
    FontAtlas& a = dejavu(32);
    TextLayout l = layoutText(a, "ĞÜŞİÖÇ ğüşıöç", {});
    EXPECT_FALSE(l.missingGlyphs);
    EXPECT_EQ(l.quads.size(), size_t(12));  // the space has no ink
    EXPECT_EQ(l.lines, 1);
    for (uint32_t cp :
         {0x11Eu, 0xDCu, 0x15Eu, 0x130u, 0xD6u, 0xC7u, 0x11Fu, 0xFCu, 0x15Fu, 0x131u, 0xF6u, 0xE7u}) {
        const Glyph& g = a.glyph(cp);
        EXPECT_TRUE(g.present) << std::hex << cp;
        EXPECT_GT(g.w, 0) << std::hex << cp;
        EXPECT_GT(g.advance, 0) << std::hex << cp;
    }
    // Capitals with marks reach above plain capitals: the dot of İ, the breve of Ğ.
    EXPECT_GT(a.glyph(0x130).top, a.glyph('I').top);
    EXPECT_GT(a.glyph(0x11E).top, a.glyph('G').top);
    // A letter the font lacks is noticed, so the caller can say so.
    EXPECT_TRUE(layoutText(a, "\xF0\x9F\x9A\x97", {}).missingGlyphs);  // a car emoji
}

TEST(FontAtlas, GlyphPixelsLandInTheAtlasOnce) {
    FontAtlas& a = dejavu(40);
    const Glyph& g = a.glyph('W');
    uint64_t v = a.version();
    EXPECT_EQ(&a.glyph('W'), &g);  // cached
    EXPECT_EQ(a.version(), v);
    int inked = 0;
    for (int y = g.y; y < g.y + g.h; ++y)
        for (int x = g.x; x < g.x + g.w; ++x)
            inked += a.pixels()[size_t(y) * size_t(a.side()) + size_t(x)] > 128;
    EXPECT_GT(inked, g.w * g.h / 8);
    // The white block plain rectangles borrow is fully covered.
    Vector2 w = a.whiteUv();
    EXPECT_EQ(a.pixels()[size_t(w.y * float(a.side())) * size_t(a.side()) + size_t(w.x * float(a.side()))],
              255);
    std::string error;
    EXPECT_FALSE(FontAtlas::get("/nonexistent/font.ttf", 20, 0, error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST(TextLayout, WrapsAtSpacesAndAlignsEachLine) {
    FontAtlas& a = dejavu(24);
    std::string text = "Seviye 10 tamamlandı";
    TextLayout one = layoutText(a, text, {});
    ASSERT_EQ(one.lines, 1);
    TextLayoutOptions o;
    o.wrapWidth = one.size.x * 0.6f;
    TextLayout wrapped = layoutText(a, text, o);
    EXPECT_EQ(wrapped.lines, 2);
    EXPECT_FLOAT_EQ(wrapped.size.x, o.wrapWidth);
    EXPECT_LE(right(wrapped), o.wrapWidth + 1);
    EXPECT_NEAR(wrapped.size.y - one.size.y, float(a.lineSkip()), 1e-3);
    // Right-aligned, every line ends at the right edge (within a glyph's side bearing).
    o.align = 2;
    TextLayout r = layoutText(a, text, o);
    EXPECT_NEAR(right(r), o.wrapWidth, 3);
    // Line breaks in the text always count; maxLines keeps the first lines only.
    o = {};
    o.maxLines = 1;
    TextLayout cut = layoutText(a, "BİR\nİKİ\nÜÇ", o);
    EXPECT_EQ(cut.lines, 1);
    EXPECT_EQ(cut.quads.size(), size_t(3));
    EXPECT_EQ(layoutText(a, "BİR\nİKİ\nÜÇ", {}).lines, 3);
    // Every line lies below the top of the block.
    for (const GlyphQuad& q : layoutText(a, "A\nB", {}).quads)
        EXPECT_LE(q.max.y, 0.5f);
}

TEST(Utf8, DecodesTurkishAndSurvivesBrokenBytes) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> codepoints;
    };
    for (const Case& c : {Case{"ğ", {0x11F}}, Case{"İı", {0x130, 0x131}},
                          Case{"a\xFF"
                               "b",
                               {'a', 0xFFFD, 'b'}},
                          Case{"\xC4", {0xFFFD}}, Case{"\xE2\x82", {0xFFFD, 0xFFFD}},
                          Case{"\xC4"
                               "a",
                               {0xFFFD, 'a'}},
                          Case{"\xF0\x9F\x9A\x97", {0x1F697}}}) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.bytes.size();)
            got.push_back(decodeUtf8(c.bytes, i));
        EXPECT_EQ(got, c.codepoints) << c.bytes;
    }
}

}  // namespace
}  // namespace oto
