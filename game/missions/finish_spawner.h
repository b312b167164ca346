#pragma once
// Builds the finish area of a parking level under the level's "finish" object once the freshly
// loaded scene is complete.
#include "platform/core/component.h"

namespace oto {

class FinishSpawner : public Component {
  public:
    // Loadable resource cloned under "finish", placed by its own local position and rotation.
    static constexpr const char* prefabName = "finish_area (2)";
    static constexpr const char* missingMessage = "Finish parent veya prefab bulunamadı!";

    void Start() override;

  private:
    // Waits for the end of the first frame: the level template is created during that frame, and
    // its "finish" object may not exist when this component starts.
    Coroutine spawn();
};

}  // namespace oto
