#pragma once
// Desktop keys for the driving screen. They press the same on-screen controls a finger would, through
// the level's panel (button_ic::instance), so everything downstream — the control flags, the latched
// gear, the brake light — behaves exactly as with touch:
//   W / Up      gas pedal             S / Down      brake pedal         Space   handbrake
//   A / Left    steer left            D / Right     steer right
//   R           drive <-> reverse (automatic gearbox only)
//   C           next camera view      Escape        pause / continue
// Held controls press when their first key goes down and release when the last of their keys comes
// up; holding a key never presses again. The driving keys only press while the panel's driving
// controls are on screen (not while paused or after the level has ended); releases always go through.
//
// Steering: the keys work the arrow buttons (Sol, Sol_Cek, Sag, Sag_Cek). When the arrow scheme is
// the one on screen its own component turns the wheel. With the steering wheel or tilt on screen,
// this component runs the same arrow motion on an angle of its own and, while a steering key is held
// or that angle is winding back, writes it over the scheme's angle after every Update, so the car
// steers the same with the keys whichever scheme the player chose.
#include "game/controls/mobile_drag.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace oto {

class button_ic;

class KeyboardControls : public Component {
  public:
    // --- run-time state (registered for the dump)
    bool gasHeld = false;
    bool brakeHeld = false;
    bool handbrakeHeld = false;
    bool leftHeld = false;
    bool rightHeld = false;
    // The keys' own wheel angle while another scheme than the arrows is on screen, degrees.
    float keyAngle = 0.0f;
    // The scene's drag area, whose NextCam the C key presses; found at start.
    Ref<MobileDrag> drag;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    bool controlsShown(const button_ic& panel) const;
    bool arrowsRunning(const button_ic& panel) const;
};

}  // namespace oto
