#pragma once
// Desktop keys for the driving screen. They press the same on-screen controls a finger would, through
// the level's panel (button_ic::instance), so everything downstream — the control flags, the latched
// gear, the brake light — behaves exactly as with touch:
//   W / Up      gas pedal             S / Down      brake pedal         Space   handbrake
//   A / Left    steer left            D / Right     steer right
//   R           drive <-> reverse (automatic: the D/R button; manual: reverse <-> first gear)
//   E / LShift  shift up (manual)     Q / LCtrl     shift down (manual)
//   C           next camera view      T             the parking view from above (and back)
//   Escape      pause / continue
// Held controls press when their first key goes down and release when the last of their keys comes
// up; holding a key never presses again. The driving keys only press while the panel's driving
// controls are on screen (not while paused or after the level has ended); releases always go through.
// Escape pauses only a level that is being driven, and continues from the pause panel; over the
// finish and failure panels and under the loading panel it does nothing.
//
// A key is all or nothing; a thumb is not. The keys work the controls the way a thumb would:
// - the gas and brake keys press their pedals at once, but roll them down over a moment
//   (VehicleStandardInput::gasTravel / brakeTravel): a tap is a light touch, a held key floors it;
// - the steering keys turn a wheel of their own, slowly at first for small corrections and faster
//   the longer the key is held, up to the arrows' 900 degrees a second and full lock; let go, the
//   wheel winds back at the arrows' rate. While a steering key is held or that wheel is winding
//   back, its angle is written over the scheme's after every Update, so the car steers the same with
//   the keys whichever scheme the player chose (wheel, arrows or tilt).
#include "game/controls/gear_box.h"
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
    // The keys' own wheel angle, degrees (positive: left).
    float keyAngle = 0.0f;
    // Seconds the gas, the brake and the present steering direction have been held.
    float gasHeldTime = 0.0f;
    float brakeHeldTime = 0.0f;
    float steerHeldTime = 0.0f;

    // The thumb: pedal travel after `held` seconds on a key, 0..1.
    static float GasTravel(float held);
    static float BrakeTravel(float held);
    // Turning rate of the keys' wheel after `held` seconds on a steering key, degrees a second.
    static float SteerRate(float held);
    // One frame of the keys' wheel: `direction` +1 left, -1 right, 0 none held.
    static void StepWheel(float& angle, float& held, int direction, float dt);
    // The scene's drag area, whose NextCam the C key presses; found at start.
    Ref<MobileDrag> drag;
    // The car's manual gearbox (enabled only when the player chose it); found at start.
    Ref<GearBox> gearBox;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    // Every frame without a key: lets go of what the keys still hold.
    void releaseAll(button_ic& panel);
    void shiftKeys();
    bool controlsShown(const button_ic& panel) const;
    int m_lastDirection = 0;
};

}  // namespace oto
