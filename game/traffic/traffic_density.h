#pragma once
// On a career lesson's template: how much traffic the town carries while the lesson is played.
// The spawner reads it when it starts; without one it uses its own defaults.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace oto {

class TrafficDensity : public Component {
  public:
    int cars = 30;                   // traffic cars, 0 for none
    int seed = 1;                    // start places and turns: the same seed gives the same traffic
    std::vector<std::string> lanes;  // road lanes the cars start on (by name); empty: any road lane
};

}  // namespace oto
