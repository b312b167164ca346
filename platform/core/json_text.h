#pragma once
// JSON text from outside the program (content files, input scripts, downloaded lists) to a Json value,
// with limits that keep a hostile or broken file from taking the game down: a cap on nesting depth
// (checked on the raw text before any parsing, so a file of a million '[' never reaches a recursive
// step anywhere) and errors that say where the text went wrong ("line 3, column 17: …").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace oto {

struct JsonTextLimits {
    // Arrays and objects inside each other, the outermost one counting 1. The shipped scenes nest 15
    // deep; a scene object with its children costs two levels per generation.
    int maxDepth = 256;
    // Bytes of text; 0: no limit.
    size_t maxBytes = 0;
};

// Line and column (both from 1, the column counted in bytes) of the byte at `offset` in `text`.
struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};
TextPosition textPositionOf(std::string_view text, size_t offset);

// The deepest nesting in `text`, stopping as soon as it passes `limit` (then `where` is the offset of
// the bracket that went past it). Strings (with their escapes) are skipped, so brackets inside them do
// not count. Does not check the rest of the syntax.
int jsonNestingDepth(std::string_view text, int limit, size_t* where = nullptr);

// Why a file could not be opened, from errno right after the failed open: "file not found (looked
// for PATH)" only when it is not there; otherwise "cannot open PATH (Too many open files)" and the like,
// so that a machine out of descriptors or a folder the game may not read is not taken for a missing
// file.
std::string fileOpenError(const std::string& path);

// Parses `text` within `limits`. On failure returns nullopt and sets `error` to one line such as
// "line 3, column 17: syntax error while parsing object key - unexpected '}'" or
// "line 1, column 300: nested more than 256 deep".
std::optional<nlohmann::json> parseJsonText(std::string_view text, const JsonTextLimits& limits,
                                            std::string& error);

}  // namespace oto
