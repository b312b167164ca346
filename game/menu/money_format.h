#pragma once
// Money as the garage shows it: whole units with thousands grouped ("17,500", "-1,250"; "17.500" with
// the Turkish separator).
#include <string>

namespace oto {

std::string groupThousands(int value, const std::string& separator = ",");

}  // namespace oto
