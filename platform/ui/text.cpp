/*
 * Estimates text layout from a fixed advance per character. The text is split at line breaks, each
 * paragraph is wrapped to the rectangle's width if asked, and the result is then cut to the lines
 * that fit its height. The preferred sizes use the same measures but ignore the rectangle. Nothing
 * is cached: each call lays the text out from the current fields.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/enum_codec.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/utf8.h"

namespace oto {
namespace {

// Same order as the enumerators of TextAnchor. The codecs pass only a value and its table, so a
// new enumerator needs its name at the same position; the three tables below follow the same rule.
constexpr std::array<const char*, 9> kAnchorNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                     "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                     "LowerLeft",  "LowerCenter",  "LowerRight"};
constexpr std::array<const char*, 4> kStyleNames = {"Normal", "Bold", "Italic", "BoldItalic"};
constexpr std::array<const char*, 2> kHWrapNames = {"Wrap", "Overflow"};
constexpr std::array<const char*, 2> kVWrapNames = {"Truncate", "Overflow"};

// Keeps empty pieces: n separators give n + 1 pieces, so "a\n\nb" gives "a", "" and "b", and an
// empty string gives one empty piece.
std::vector<std::string> splitOn(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = s.find(sep, start);
        out.push_back(s.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    return out;
}

std::vector<std::string> splitLines(const std::string& s) {
    return splitOn(s, '\n');
}

}  // namespace

const Font& Text::fontOrDefault() const {
    return font ? *font : *Font::defaultFont();
}

float Text::measure(const std::string& line) const {
    // Counts characters, not bytes: 10 characters at size 14 are 10 * 0.55 * 14 = 77 units wide.
    return float(utf8::length(line)) * kAdvance * float(fontSize);
}

float Text::preferredWidth() const {
    float w = 0;
    for (const std::string& l : splitLines(text))
        w = std::max(w, measure(l));
    return w;
}

float Text::preferredHeight() const {
    // Empty text needs its own case, because splitting it gives one empty line that would count as
    // a full line height.
    return text.empty() ? 0.0f : float(splitLines(text).size()) * lineHeight();
}

std::vector<std::string> Text::lines() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    std::vector<std::string> out;
    for (const std::string& para : splitLines(text)) {
        // A paragraph that fits is kept exactly as written, with all its spaces.
        if (horizontalOverflow == HorizontalWrap::Overflow || measure(para) <= r.width) {
            out.push_back(para);
            continue;
        }
        // Greedy word wrap; a word longer than a whole line is broken between characters.
        const float perChar = kAdvance * float(fontSize);
        // Characters per line: a width of 100 at size 14 gives 100 / 7.7, so 12. It is at least 1,
        // or the loop that breaks long words would never shorten the word.
        const size_t fit = perChar > 0 && r.width > perChar ? size_t(r.width / perChar) : 1;
        std::string line;
        // Repeated spaces give empty words. Inside a line they add their space back; at its start
        // they vanish, as an empty line takes the next word without a space.
        for (std::string word : splitOn(para, ' ')) {
            std::string candidate = line.empty() ? word : line + " " + word;
            if (measure(candidate) <= r.width) {
                line = std::move(candidate);
                continue;
            }
            // The word did not fit behind the current line, so that line is finished before the
            // word is placed.
            if (!line.empty())
                out.push_back(line);
            // With 12 to a line, a word of 30 characters gives two full lines, and the remaining 6
            // start the next one.
            while (utf8::length(word) > fit) {
                std::string head = utf8::prefix(word, fit);
                out.push_back(head);
                // head.size() is in bytes, as substr needs, while fit counts characters.
                word = word.substr(head.size());
            }
            line = std::move(word);
        }
        out.push_back(line);
    }
    if (verticalOverflow == VerticalWrap::Truncate && lineHeight() > 0) {
        // Only whole lines count: a height of 40 with lines of 16.24 holds 2. The small addition
        // keeps a rectangle made exactly three lines high from losing one to float rounding.
        const size_t fit = r.height > 0 ? size_t(std::floor(r.height / lineHeight() + 1e-4f)) : 0;
        if (out.size() > fit)
            out.resize(fit);
    }
    return out;
}

void FieldCodec<TextAnchor>::read(const Json& j, TextAnchor& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kAnchorNames, "text alignment");
}
Json FieldCodec<TextAnchor>::write(TextAnchor v, SaveContext&) {
    return writeNamedEnum(v, kAnchorNames);
}
// The codecs from here on differ only in the table and the label they pass to the shared helpers.
void FieldCodec<Text::FontStyle>::read(const Json& j, Text::FontStyle& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kStyleNames, "font style");
}
Json FieldCodec<Text::FontStyle>::write(Text::FontStyle v, SaveContext&) {
    return writeNamedEnum(v, kStyleNames);
}
void FieldCodec<Text::HorizontalWrap>::read(const Json& j, Text::HorizontalWrap& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kHWrapNames, "horizontal overflow");
}
Json FieldCodec<Text::HorizontalWrap>::write(Text::HorizontalWrap v, SaveContext&) {
    return writeNamedEnum(v, kHWrapNames);
}
void FieldCodec<Text::VerticalWrap>::read(const Json& j, Text::VerticalWrap& out, LoadContext& ctx) {
    readNamedEnum(j, out, ctx, kVWrapNames, "vertical overflow");
}
Json FieldCodec<Text::VerticalWrap>::write(Text::VerticalWrap v, SaveContext&) {
    return writeNamedEnum(v, kVWrapNames);
}

}  // namespace oto
