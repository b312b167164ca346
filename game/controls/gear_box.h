#pragma once
// The manual gearbox's lever on the in-car panel. It does not change how the wheels are driven: each
// gear sets the car's top speed and the engine note's ratio, moves the lever knob to the gear's slot
// and lights the reversing light in reverse; every shift down brakes the car for about a second.
// Enabled by the panel only when the player chose the manual gearbox in the settings.
#include <vector>

#include "game/vehicle/vehicle_audio.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"

namespace oto {

class GearBox : public Component {
  public:
    // Gear on the lever: -1 reverse, 0 neutral, 1..5 forward. Process-wide; the gas pedal reads it.
    static inline int manuelGear = 0;

    static constexpr int kSlots = 7;  // slot 0 reverse, 1 neutral, 2..6 gears 1..5

    std::vector<float> gearRatios;                       // gear ratio by slot
    std::vector<Ref<RectTransform>> gearTransforms;      // knob position by slot
    std::vector<Ref<RectTransform>> gearTransformsLeft;  // knob positions for control scheme 1
    Ref<RectTransform> gearImage;                        // the lever knob
    float differentialRatio = 3.7f;                      // final drive, > 0
    Ref<GameObject> rearLight;                           // reversing light

    // A row of the gear table: the top speed a gear allows (m/s) and its lever slot.
    struct GearRow {
        bool reverse;    // the limit written is maxSpeedReverse, else maxSpeedForward
        float topSpeed;  // m/s
        int slot;
    };
    static GearRow gearRow(int gear);  // gear clamped to -1..5

    void ShiftUp();
    void ShiftDown();
    // The slow-down routine alone, without a gear change.
    void Denemeler();
    // Writes the current gear into the car, the engine note, the knob and the reversing light.
    void ApplyGear();

    void OnEnable() override;
    void Start() override;

    static constexpr float kShiftDownResistance = 0.22f;  // rolling resistance while braking on a shift down
    static constexpr float kResistanceStep = 0.005f;
    static constexpr float kNormalResistance = 0.02f;  // what it is set back to afterwards

    Ref<VehicleController> m_vehicle;
    Ref<VehicleAudio> m_vehicleAudio;

  private:
    Coroutine slowDown();
};

}  // namespace oto
