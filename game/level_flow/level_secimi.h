#pragma once
// Set-up of the shared career/checkpoint scenes ("Free_0", "Free_1"): the menu's mode flags decide
// which level is built, which manager runs and how far the camera sees.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"

namespace oto {

class level_secimi : public Component {
  public:
    std::vector<Ref<GameObject>> lvl_checkpoint;  // checkpoint levels by index
    std::vector<Ref<GameObject>> lvl_career;      // career levels by index
    Ref<GameObject> cp_icon;                      // checkpoint marker template (tag "cp")
    Ref<GameObject> spawner;                      // traffic, for career play only
    Ref<GameObject> gameManager_cp;               // carries the checkpoint manager
    Ref<GameObject> gameManager_career;           // carries the career manager
    Ref<Camera> cam;                              // the scene camera

    static constexpr float checkpointFarClip = 198;  // metres
    static constexpr float careerFarClip = 210;      // metres

    void Awake() override;
};

}  // namespace oto
