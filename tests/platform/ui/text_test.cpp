// The headless text layout: line breaks, wrapping at the rectangle's width, truncation, and the
// preferred size, counted in characters (Turkish letters are one character each).
#include "ui_test_support.h"

namespace oto::test {
namespace {

// Every call builds its own canvas, so elements from earlier cases stay alive in the engine
// without sharing a parent with the new one.
class TextTest : public UiTest {
  protected:
    // With font size 20 every character is 11 units wide and a line 23.2 units tall.
    Text* label(Vector2 size, const std::string& s) {
        Text* t = makeElement("Label", makeCanvas(), {0, 0}, size)->AddComponent<Text>();
        t->fontSize = 20;
        t->text = s;
        return t;
    }
};

TEST_F(TextTest, LinesBreakAtNewlinesAndWrapAtTheWidth) {
    struct Case {
        const char* name;
        float width;
        std::string text;
        std::vector<std::string> lines;
    };
    // At 11 units a character, width 110 holds ten: "park the" takes eight and adding " car" would
    // make twelve, so the line breaks there and the space is dropped. Widths 55 and 66 are exact
    // fits for five and six characters, which must not wrap early.
    const std::vector<Case> cases = {
        {"fits", 200, "GARAJ", {"GARAJ"}},
        {"line break", 200, "SEVİYE\nSEÇ", {"SEVİYE", "SEÇ"}},
        {"wraps between words", 110, "park the car here", {"park the", "car here"}},
        {"a long word is cut", 55, "KONTROLLER", {"KONTR", "OLLER"}},
        {"turkish letters count once", 66, "ÇĞİÖŞÜ çğı", {"ÇĞİÖŞÜ", "çğı"}},
        {"empty", 100, "", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(label({c.width, 500}, c.text)->lines(), c.lines);
    }
    // Width 50 has room for four characters, so this would wrap if the overflow setting were
    // ignored.
    Text* t = label({50, 500}, "no wrapping here");
    t->horizontalOverflow = Text::HorizontalWrap::Overflow;
    EXPECT_EQ(t->lines(), std::vector<std::string>{"no wrapping here"});
}

TEST_F(TextTest, LinesBelowTheRectangleAreDroppedUnlessItOverflows) {
    // Two lines take 46.4 of the 50 units; a third would need 69.6.
    Text* t = label({400, 50}, "one\ntwo\nthree");
    EXPECT_EQ(t->lines(), (std::vector<std::string>{"one", "two"}));
    t->verticalOverflow = Text::VerticalWrap::Overflow;
    EXPECT_EQ(t->lines().size(), 3u);
    t->verticalOverflow = Text::VerticalWrap::Truncate;
    // The anchors coincide, so the height really becomes -10, and not even the first line remains.
    rectOf(t)->setSizeDelta({400, -10});
    EXPECT_TRUE(t->lines().empty());
}

TEST_F(TextTest, PreferredSizeIsTheLongestLineAndAllLines) {
    Text* t = label({10, 10}, "Para: 17.500\nÖdül");
    // The 10 by 10 rectangle plays no part: the first line's 12 characters give 132.
    EXPECT_FLOAT_EQ(t->preferredWidth(), 12 * 11.0f);
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * 23.2f);
    t->lineSpacing = 1.5f;
    EXPECT_FLOAT_EQ(t->preferredHeight(), 2 * 34.8f);
    // Empty text still lays out as one empty line, yet its preferred height is zero.
    t->text.clear();
    EXPECT_EQ(t->preferredHeight(), 0.0f);
    EXPECT_EQ(t->fontOrDefault().path(), Font::kDefaultFile);
}

}  // namespace
}  // namespace oto::test
