#include "game/localization/localization_table.h"

#include <cstdint>

namespace oto {

namespace {

// A quoted cell starting at `at` (a quote): its raw value between the quotes and the position after
// the closing quote. The closing quote is the first lone quote; a line that ends inside the quotes
// closes at the first quote of the last "" pair instead (what a backtracking match of
// "(""|[^"])*" finds), and with no such pair there is no quoted cell at all.
bool quotedCell(std::string_view line, size_t at, std::string_view& value, size_t& end) {
    size_t lastPair = std::string_view::npos;
    size_t i = at + 1;
    while (i < line.size()) {
        if (line[i] != '"') {
            ++i;
            continue;
        }
        if (i + 1 < line.size() && line[i + 1] == '"') {
            lastPair = i;
            i += 2;
            continue;
        }
        value = line.substr(at + 1, i - at - 1);
        end = i + 1;
        return true;
    }
    if (lastPair == std::string_view::npos)
        return false;
    value = line.substr(at + 1, lastPair - at - 1);
    end = lastPair + 1;
    return true;
}

std::string undoubleQuotes(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        out.push_back(raw[i]);
        if (raw[i] == '"' && i + 1 < raw.size() && raw[i + 1] == '"')
            ++i;
    }
    return out;
}

// Well-formed UTF-8: no stray continuation bytes, no truncated, overlong or surrogate sequences.
bool validUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (n == 0 || i + n > s.size())
            return false;
        uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
        for (size_t k = 1; k < n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c >> 6) != 0x2)
                return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}

bool isRunChar(char c) {
    return c != ',' && c != '\r' && c != '\n';
}

// The cells with a note of whether a quote was left open (the cell then reads as a plain run).
std::vector<std::string> splitLine(std::string_view line, bool* unclosedQuote) {
    std::vector<std::string> cells;
    size_t p = 0;
    for (;;) {
        std::string_view raw;
        size_t end = p;
        if (p < line.size() && line[p] == '"' && quotedCell(line, p, raw, end)) {
            // quoted cell
        } else {
            if (p < line.size() && line[p] == '"' && unclosedQuote)
                *unclosedQuote = true;
            while (end < line.size() && isRunChar(line[end]))
                ++end;
            raw = line.substr(p, end - p);
        }
        const bool separated = end < line.size() && line[end] == ',';
        if (separated)
            ++end;
        cells.push_back(undoubleQuotes(raw));
        if (end == p) {
            // Nothing matched here: a carriage return (or the line's end). The next cell starts one
            // character on, as a scan for the next match would.
            if (p >= line.size())
                break;
            ++p;
        } else {
            p = end;
        }
    }
    return cells;
}

}  // namespace

std::vector<std::string> splitLocalizationLine(std::string_view line) {
    return splitLine(line, nullptr);
}

LocalizationTable readLocalizationTable(std::string_view text) {
    LocalizationTable table;
    size_t start = 0;
    int row = 0;
    while (start <= text.size()) {
        size_t lf = text.find('\n', start);
        const std::string_view line =
            text.substr(start, lf == std::string_view::npos ? text.npos : lf - start);
        const int lineNumber = row + 1;
        if (row > 0 && !line.empty()) {
            bool unclosed = false;
            std::vector<std::string> cells = splitLine(line, &unclosed);
            if (unclosed)
                table.issues.push_back(
                    {lineNumber, "a quote is opened and not closed; the cell is read as written"});
            const std::string& key = cells[0];
            if (!key.empty()) {
                if (!validUtf8(line))
                    table.issues.push_back({lineNumber, "the line is not UTF-8; save the table as UTF-8"});
                bool hasText = false;
                for (size_t c = 1; c < cells.size(); ++c) {
                    if (cells[c].empty())
                        continue;
                    if (!hasText && table.texts.emplace(key, cells[c]).second) {
                        hasText = true;
                        continue;
                    }
                    hasText = true;
                    table.issues.push_back({lineNumber, "Key " + key + " already exist"});
                }
                if (!hasText)
                    table.issues.push_back({lineNumber, "key " + key + " has no text"});
            }
        }
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
        ++row;
    }
    return table;
}

}  // namespace oto
