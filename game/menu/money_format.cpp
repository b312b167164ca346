#include "game/menu/money_format.h"

#include <cstdint>

namespace oto {

std::string groupThousands(int value, const std::string& separator) {
    // Widened first: the most negative int has no positive counterpart.
    const int64_t wide = value;
    const std::string digits = std::to_string(wide < 0 ? -wide : wide);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (wide < 0)
        out.push_back('-');
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

}  // namespace oto
