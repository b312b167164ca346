#pragma once
// The car's reversing lights: on while the automatic gearbox is in R (the panel's D/R state). With the
// manual gearbox the gearbox itself switches them with reverse gear, so this leaves them alone.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class ReverseLights : public Component {
  public:
    Ref<GameObject> lights;

    void Update() override;
};

}  // namespace oto
