#pragma once
// The little UTF-8 handling text entry needs: character limits count characters (Turkish letters are
// two bytes each), backspace removes a whole character, and typed text is cleaned of broken bytes.
#include <cstddef>
#include <string>
#include <string_view>

namespace oto::utf8 {

// Number of characters (code points) in valid UTF-8.
size_t length(std::string_view s);
// The first `count` characters.
std::string prefix(std::string_view s, size_t count);
// `s` without its last character (empty stays empty).
std::string dropLast(std::string_view s);
// Keeps well-formed characters only: drops malformed or overlong sequences, surrogates, and control
// characters other than '\n' (and '\n' too unless keepNewlines).
std::string sanitize(std::string_view s, bool keepNewlines);

}  // namespace oto::utf8
