#pragma once
// The translators' tables: one comma-separated text file per language under assets/Localization/
// ("English.csv", "Turkish.csv"), a header row first, then one row per text: the key in the first
// column and the text in the next non-empty one.
//
//   key,text
//   menu.play,OYNA
//   finish.title,"Park edildi, tebrikler!"
//   pause.help,"Tuşlar: ""W"" gaz"
//   loading.tip,Yavaş git\nerken fren yap
//
// Cells, left to right along a line: empty (nothing before the next comma or the line end), quoted
// (commas allowed inside, "" for one quote, the enclosing quotes dropped) or a run of anything but
// comma, carriage return and line feed; one comma after a cell separates it from the next. Then "" in
// any cell stands for one quote. The two characters \ and n in a text are a line break on screen (the
// text components turn them into one, the table keeps them as written).
//
// The reader never refuses a table: a translator's slip costs only the row it is in, and every slip
// comes back as an issue with its line number, so the game can name the file and the line.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace oto {

struct LocalizationTableIssue {
    int line = 0;  // 1-based, as an editor counts
    std::string message;
};

struct LocalizationTable {
    std::unordered_map<std::string, std::string> texts;
    std::vector<LocalizationTableIssue> issues;
};

// The cells of one line (without its line feed), as the grammar above splits it.
std::vector<std::string> splitLocalizationLine(std::string_view line);

// The whole file. Row 0 is the header and is never read. A row with an empty key is skipped; a second
// text in a row, or a key that an earlier row already gave, is an issue "Key K already exist" and the
// first text stays. A key with no text, an unclosed quote and text that is not UTF-8 are issues too.
LocalizationTable readLocalizationTable(std::string_view text);

}  // namespace oto
