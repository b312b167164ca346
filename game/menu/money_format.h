#pragma once
// Money as the garage shows it: whole units with thousands grouped by commas ("17,500", "-1,250").
#include <string>

namespace oto {

std::string groupThousands(int value);

}  // namespace oto
