#include "platform/core/json_text.h"

#include <cerrno>
#include <cstring>

namespace oto {

std::string fileOpenError(const std::string& path) {
    const int err = errno;
    if (err == 0 || err == ENOENT || err == ENOTDIR)
        return "file not found (looked for " + path + ")";
    return "cannot open " + path + " (" + std::strerror(err) + ")";
}

TextPosition textPositionOf(std::string_view text, size_t offset) {
    TextPosition p;
    const size_t end = std::min(offset, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

int jsonNestingDepth(std::string_view text, int limit, size_t* where) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped byte cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    if (deepest > limit) {
                        if (where)
                            *where = i;
                        return deepest;
                    }
                }
                break;
            case ']':
            case '}':
                if (depth > 0)
                    --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

namespace {

std::string at(std::string_view text, size_t offset) {
    const TextPosition p = textPositionOf(text, offset);
    return "line " + std::to_string(p.line) + ", column " + std::to_string(p.column) + ": ";
}

// nlohmann's message without its "[json.exception…] parse error at line L, column C: " preamble (our
// own position replaces it) and with a long token cut short: one line of log, whatever the file.
std::string describe(const nlohmann::json::exception& e) {
    std::string m = e.what();
    if (size_t p = m.find("] "); p != std::string::npos && m.compare(0, 1, "[") == 0)
        m.erase(0, p + 2);
    if (size_t p = m.find(": "); p != std::string::npos && m.compare(0, 11, "parse error") == 0)
        m.erase(0, p + 2);
    constexpr size_t kShown = 160;
    if (m.size() > kShown)
        m = m.substr(0, kShown) + "...";
    for (char& c : m)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return m;
}

}  // namespace

std::optional<nlohmann::json> parseJsonText(std::string_view text, const JsonTextLimits& limits,
                                            std::string& error) {
    if (limits.maxBytes && text.size() > limits.maxBytes) {
        error = std::to_string(text.size()) + " bytes, more than the " + std::to_string(limits.maxBytes) +
                " allowed";
        return std::nullopt;
    }
    size_t where = 0;
    if (jsonNestingDepth(text, limits.maxDepth, &where) > limits.maxDepth) {
        error = at(text, where) + "nested more than " + std::to_string(limits.maxDepth) + " deep";
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // `byte` is the 1-based count of bytes read when the error showed; 0 when unknown.
        const size_t offset = e.byte > 0 ? e.byte - 1 : text.size();
        error = at(text, offset) + describe(e);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond a double ("1e999") and the like: well-formed text the reader cannot hold.
        error = describe(e);
        return std::nullopt;
    }
}

}  // namespace oto
