#pragma once
// The free map at night ("Night"): at the start of the drive the car's headlights (and whatever
// else the scene lists) are switched on. The street lamps are the scene's own lights.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class FreeNightLights : public Component {
  public:
    std::vector<Ref<GameObject>> show;  // shown at start: the car's headlights

    void Start() override;
};

void registerFreeNightLightsType();

}  // namespace oto
