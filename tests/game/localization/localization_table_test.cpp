// The translators' table format: how a line splits into cells, and how rows become texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/localization/localization_table.h"

namespace oto {
namespace {

using Cells = std::vector<std::string>;

// Feeds literal text to the two stages of the table reader, with no engine and no files.
// splitLocalizationLine cuts one line into cells without judging them; readLocalizationTable then
// skips the header, picks a key and a text from each row and gathers the texts plus a list of
// issues with line numbers. A bad row becomes an issue and reading goes on after it.
TEST(LocalizationTableCells, TrickyCellsSplitAsTheTranslatorMeantThem) {
    struct Case {
        const char* line;
        // A line with content ends in an extra empty cell for the line end: "key,text" gives three
        // cells, and a carriage return adds one more. Code that looks for the text must therefore
        // step over empty cells.
        Cells cells;
        const char* what;
    };
    // clang-format off
    const Case cases[] = {
        {"key,text",                      {"key", "text", ""},             "two plain cells (the line end is one more, empty)"},
        {"k,\"a, b\"",                    {"k", "a, b", ""},               "a quoted comma"},
        {"k,\"say \"\"hi\"\"\"",          {"k", "say \"hi\"", ""},         "doubled quotes inside quotes"},
        {"k,5\"\" wide",                  {"k", "5\" wide", ""},           "doubled quotes in a plain cell"},
        {"k,,,text",                      {"k", "", "", "text", ""},       "empty cells keep their places"},
        {",text",                         {"", "text", ""},                "an empty first cell"},
        {"k,text\r",                      {"k", "text", "", ""},           "a carriage return before the line feed"},
        {"k,\"a\r\nb\"",                  {"k", "a\r\nb", ""},             "line breaks between quotes stay"},
        {"k,two\\nlines",                 {"k", "two\\nlines", ""},        "backslash-n stays as written"},
        {"k,\"open, never closed",        {"k", "\"open", " never closed", ""}, "an unclosed quote reads as plain cells"},
        {"k,\"a\"b",                      {"k", "a", "b", ""},             "text after a closing quote is a cell of its own"},
        {"k,\"\"",                        {"k", "", ""},                   "a quoted empty cell"},
        {"",                              {""},                            "an empty line"},
        {"k,İçerik ğüşöç",                {"k", "İçerik ğüşöç", ""},       "Turkish letters pass untouched"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(splitLocalizationLine(c.line), c.cells) << c.what << ": " << c.line;
}

TEST(LocalizationTableRows, HeaderDuplicatesExtraCellsAndLineEnds) {
    const std::string file =
        "menu.play,never read: the first row is the header\r\n"
        "menu.play,PLAY\r\n"
        "menu.quit,,Quit\r\n"  // the first non-empty cell is the text
        "greeting,\"Hello, \"\"friend\"\"\"\r\n"
        "two,Two\\nlines\r\n"
        ",orphan text\r\n"          // no key: skipped, not an issue
        "menu.play,PLAY AGAIN\r\n"  // duplicate key: the first text wins
        "extra,first,second\r\n"    // a second text cell: the first wins
        "blank,,\r\n"               // a key with no text
        "\r\n"
        "last,no line end";
    const LocalizationTable t = readLocalizationTable(file);

    EXPECT_EQ(t.texts.at("menu.play"), "PLAY");
    EXPECT_EQ(t.texts.at("menu.quit"), "Quit");
    EXPECT_EQ(t.texts.at("greeting"), "Hello, \"friend\"");
    EXPECT_EQ(t.texts.at("two"), "Two\\nlines");
    EXPECT_EQ(t.texts.at("extra"), "first");
    EXPECT_EQ(t.texts.at("last"), "no line end");
    EXPECT_EQ(t.texts.count("blank"), 0u);
    EXPECT_EQ(t.texts.count(""), 0u);
    // The six are menu.play, menu.quit, greeting, two, extra and last. The size catches a row that
    // should have been skipped but slipped in under some other key.
    EXPECT_EQ(t.texts.size(), 6u);

    struct Issue {
        int line;
        std::string message;
    };
    const std::vector<Issue> expected = {
        {7, "Key menu.play already exist"},
        {8, "Key extra already exist"},
        {9, "key blank has no text"},
    };
    // Stops the test on a mismatch, because the loop below indexes the issues by the length of the
    // expected list.
    ASSERT_EQ(t.issues.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t.issues[i].line, expected[i].line) << i;
        EXPECT_EQ(t.issues[i].message, expected[i].message) << i;
    }
}

TEST(LocalizationTableRows, SlipsThatCostOnlyTheirRowAreNamedByLine) {
    // The byte E9 followed by a line feed is not valid UTF-8; in Latin-1 it is an accented e.
    const std::string file =
        "key,text\n"
        "ok,fine\n"
        "open,\"never closed\n"
        "latin1,caf\xE9\n"
        "after,still read\n";
    const LocalizationTable t = readLocalizationTable(file);
    EXPECT_EQ(t.texts.at("ok"), "fine");
    // An unclosed quote ends with its line and stays in the text as a plain character. If it ran
    // on, it would swallow the rows below, which "after" would show.
    EXPECT_EQ(t.texts.at("open"), "\"never closed");
    EXPECT_EQ(t.texts.at("after"), "still read");
    ASSERT_EQ(t.issues.size(), 2u);
    EXPECT_EQ(t.issues[0].line, 3);
    EXPECT_NE(t.issues[0].message.find("not closed"), std::string::npos) << t.issues[0].message;
    EXPECT_EQ(t.issues[1].line, 4);
    EXPECT_NE(t.issues[1].message.find("UTF-8"), std::string::npos) << t.issues[1].message;
}

// No rows is a valid result and not an issue. In the last input the first blank line takes the
// header's place and the others are passed over.
TEST(LocalizationTableRows, AnEmptyFileOrAHeaderAloneHasNoTexts) {
    for (const char* file : {"", "key,text", "key,text\n", "\n\n\n"}) {
        const LocalizationTable t = readLocalizationTable(file);
        EXPECT_TRUE(t.texts.empty()) << file;
        EXPECT_TRUE(t.issues.empty()) << file;
    }
}

}  // namespace
}  // namespace oto
