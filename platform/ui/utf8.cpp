/*
 * Measures, cuts and filters UTF-8 text by code points. length, prefix and dropLast merely tell
 * continuation bytes from others and validate nothing, so their counts equal code points just for
 * well-formed text; sanitize produces such text by decoding each sequence.
 */
#include "platform/ui/utf8.h"

#include <cstdint>

namespace oto::utf8 {
namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence at s[i], or 0 when it is malformed.
size_t sequenceAt(std::string_view s, size_t i, uint32_t* codePoint) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    uint32_t cp;
    if (c < 0x80) {
        n = 1;
        cp = c;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if (!isContinuation(cc))
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 3, then 3 << 6 | 0x29 = 0xE9.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Smallest code point each length may encode, indexed by n. C0 80 decodes to 0, below 0x80, so
    // this overlong form is refused, as are surrogates.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    if (codePoint)
        *codePoint = cp;
    return n;
}

}  // namespace

size_t length(std::string_view s) {
    size_t count = 0;
    for (unsigned char c : s)
        if (!isContinuation(c))
            ++count;
    return count;
}

std::string prefix(std::string_view s, size_t count) {
    size_t i = 0, seen = 0;
    while (i < s.size()) {
        if (!isContinuation(static_cast<unsigned char>(s[i]))) {
            // Stops at the next lead byte, so the last counted character keeps its continuation
            // bytes.
            if (seen == count)
                break;
            ++seen;
        }
        ++i;
    }
    return std::string(s.substr(0, i));
}

std::string dropLast(std::string_view s) {
    if (s.empty())
        return {};
    size_t i = s.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(s[i])))
        --i;
    return std::string(s.substr(0, i));
}

std::string sanitize(std::string_view s, bool keepNewlines) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = 0;
        size_t n = sequenceAt(s, i, &cp);
        // Skips one byte, not a whole sequence, so a valid character right after a broken one
        // survives.
        if (n == 0) {
            ++i;
            continue;
        }
        bool control = cp < 0x20 || cp == 0x7F;
        if (!control || (cp == '\n' && keepNewlines))
            out.append(s.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace oto::utf8
