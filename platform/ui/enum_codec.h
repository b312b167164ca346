/*
 * Converts between an enumerator and its name through a table the caller supplies, where a name's
 * position is the enumerator's value. The table must therefore list the names in enumerator order,
 * starting at 0 with no gaps.
 */
#pragma once
// Enumerations in scene files by name ("Filled"), as a person writes them; a number is refused with
// the list of names.
#include <array>
#include <string>

#include "platform/core/field_codec.h"

namespace oto {

template <class E, size_t N>
void readNamedEnum(const Json& j, E& out, LoadContext& ctx, const std::array<const char*, N>& names,
                   const char* what) {
    auto choices = [&] {
        std::string s;
        for (size_t i = 0; i < N; ++i)
            s += (i ? ", " : "") + std::string(names[i]);
        return s;
    };
    if (j.is_string()) {
        const std::string v = j.get<std::string>();
        for (size_t i = 0; i < N; ++i)
            if (v == names[i]) {
                // Matching is exact, including case, and out is written only here.
                out = static_cast<E>(i);
                return;
            }
        ctx.fail(std::string("unknown ") + what + " \"" + v + "\" (one of " + choices() + ")");
    }
    if (j.is_number())
        ctx.fail(std::string("expected a ") + what + " by name (one of " + choices() + "), not the number " +
                 j.dump());
    ctx.fail(std::string("expected a ") + what + ": one of " + choices());
}

template <class E, size_t N>
Json writeNamedEnum(E v, const std::array<const char*, N>& names) {
    // A negative value wraps to a huge index, so it too fails the range test and is written as a
    // plain number.
    const auto i = static_cast<size_t>(v);
    return i < N ? Json(names[i]) : Json(static_cast<int>(v));
}

}  // namespace oto
