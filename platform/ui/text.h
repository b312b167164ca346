#pragma once
// A text label in the element's rectangle. Headless the layout is approximate (every character
// advances 0.55 of the font size, lines are 1.16 font sizes apart times lineSpacing), enough for
// wrapping and preferred sizes; the renderer measures and draws the real glyphs.
// Line breaks are '\n' characters in `text`.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_codec_fwd.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"

namespace oto {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
  public:
    enum class FontStyle { Normal, Bold, Italic, BoldItalic };
    enum class HorizontalWrap { Wrap, Overflow };    // Wrap breaks lines at the rectangle's width
    enum class VerticalWrap { Truncate, Overflow };  // Truncate drops lines below the rectangle

    static constexpr float kAdvance = 0.55f;     // headless glyph advance, font sizes
    static constexpr float kLineHeight = 1.16f;  // DejaVu Sans ascent + descent, font sizes

    Text() { color = Color(50 / 255.0f, 50 / 255.0f, 50 / 255.0f, 1); }

    std::string text;            // UTF-8
    std::shared_ptr<Font> font;  // none: Font::defaultFont()
    int fontSize = 14;           // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;  // multiple of the font's line height
    HorizontalWrap horizontalOverflow = HorizontalWrap::Wrap;
    VerticalWrap verticalOverflow = VerticalWrap::Truncate;

    const Font& fontOrDefault() const;
    // The lines as laid out in the current rectangle (wrapped and truncated as set).
    std::vector<std::string> lines() const;
    // Width of the longest line and height of all lines of `text` unwrapped, canvas units.
    float preferredWidth() const;
    float preferredHeight() const;
    float lineHeight() const { return float(fontSize) * kLineHeight * lineSpacing; }
    float measure(const std::string& line) const;  // width of one line, canvas units
};

template <>
struct FieldCodec<TextAnchor> {
    static void read(const Json& j, TextAnchor& out, LoadContext& ctx);
    static Json write(TextAnchor v, SaveContext&);
};
template <>
struct FieldCodec<Text::FontStyle> {
    static void read(const Json& j, Text::FontStyle& out, LoadContext& ctx);
    static Json write(Text::FontStyle v, SaveContext&);
};
template <>
struct FieldCodec<Text::HorizontalWrap> {
    static void read(const Json& j, Text::HorizontalWrap& out, LoadContext& ctx);
    static Json write(Text::HorizontalWrap v, SaveContext&);
};
template <>
struct FieldCodec<Text::VerticalWrap> {
    static void read(const Json& j, Text::VerticalWrap& out, LoadContext& ctx);
    static Json write(Text::VerticalWrap v, SaveContext&);
};

}  // namespace oto
