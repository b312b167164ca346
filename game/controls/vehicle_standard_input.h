#pragma once
// The bridge between the on-screen controls and the car. The pedals, the handbrake, the D/R buttons
// and the gear lever never touch the vehicle physics: they write the control flags below, the steering
// schemes write steer::wheelAngle (±steer::kFullLock at full lock), and once per physics step this
// component, sitting on the player's car next to its VehicleController, turns them into the
// controller's four inputs.
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/input/input.h"

namespace oto {

class VehicleStandardInput : public Component {
  public:
    // The control flags: process-wide, 0 at program start, only ever 0 or 1. They survive scene
    // changes; the level managers clear gaz, fren and elFreni when a level ends.
    static inline int gaz = 0;      // forward drive demand: gas held in drive (or a forward gear)
    static inline int fren = 0;     // reverse drive demand: gas held in reverse (not the brake pedal!)
    static inline int elFreni = 0;  // handbrake held
    static inline int brake = 0;    // brake pedal held, copied every frame from button_ic::frenDurumu
    // How far a held pedal is pushed down, 0..1. A finger on the on-screen pedals floors them (1);
    // the desktop keys roll a pedal down over a moment, as a thumb does (KeyboardControls).
    static inline float gasTravel = 1.0f;    // the gas pedal, forwards and in reverse
    static inline float brakeTravel = 1.0f;  // the brake pedal

    // The controller that is driven; when none is set, the one on this object is taken on enable.
    Ref<VehicleController> target;
    // true: gas in reverse is a negative throttle and the brake pedal only brakes (the touch
    // controls need this to reverse). false: fren is the brake, and a held Control key reverses.
    bool continuousForwardAndReverse = true;
    // Keyboard key that puts the car back on its wheels at the next physics step.
    KeyCode resetVehicleKey = KeyCode::Return;

    // Run-time state: a reset was asked for in a frame and the next physics step carries it out.
    bool m_doReset = false;

    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;
};

}  // namespace oto
