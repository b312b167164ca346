#pragma once
// The drift pad's manager ("Drift"): the car starts with its traction control off, so the driven
// wheels can spin and the tail comes round; the traction-control indicator on the HUD says so, and its
// button (the in-car panel's TCSon/TCSoff) switches the assist back on and off. The score for a slide
// is the car's own (VehicleAudio's drift label). No goal, no clock, no failure and no reward.
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace oto {

class Drift_Menu : public Component {
  public:
    // The traction-control indicator: the picture shown while the assist is on, and while it is off.
    Ref<GameObject> TCSon, TCSoff;
    Ref<GameObject> Control;
    Ref<VehicleController> vehicleController;  // found at start
    Ref<GameObject> cam_Mirror, image_Mirror;

    void Start() override;

    void Menu();
    void LevelSelect();
    void Restart();
    // Shows the indicator's picture for the assist on (true) or off (false); the HUD's TCS button
    // calls it beside the in-car panel's switch.
    void ShowTCS(bool on);
};

void registerDriftMenuType();

}  // namespace oto
