#include "game/controls/vehicle_standard_input.h"

#include <algorithm>

#include "game/controls/steer.h"
#include "platform/core/game_object.h"

namespace oto {

void VehicleStandardInput::OnEnable() {
    if (!target)
        target = GetComponent<VehicleController>();
}

void VehicleStandardInput::Update() {
    if (target && Input::GetKeyDown(resetVehicleKey))
        m_doReset = true;
}

void VehicleStandardInput::FixedUpdate() {
    VehicleController* vc = target.get();
    if (!vc)
        return;

    const float g = float(gaz);
    const float f = float(fren);
    const float h = float(elFreni);
    const float b = float(brake);
    const float gas = std::clamp(gasTravel, 0.0f, 1.0f);
    const float pedal = std::clamp(brakeTravel, 0.0f, 1.0f);
    const float a = steer::wheelAngle;

    float throttle = 0.0f;
    float brakeValue = 0.0f;
    if (continuousForwardAndReverse) {
        if (f >= 1.0f) {
            throttle = -f * gas;  // gas in reverse drives backwards
        } else if (g < 1.0f) {
            brakeValue = b * pedal;  // only the brake pedal can act
        } else if (vc->m_speed < -0.1f) {
            brakeValue = g;  // gas while still rolling backwards: stop the car first
        } else {
            throttle = g * gas;
        }
    } else if (Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl)) {
        throttle = -f;
    } else {
        throttle = g;
        brakeValue = f;
    }

    vc->throttleInput = throttle;
    vc->brakeInput = brakeValue;
    vc->handbrakeInput = h;
    // Positive wheel angles turn the wheel anticlockwise, to the left; the controller's left is
    // negative. Tilt steering may go past full lock: the controller limits its own steer angle.
    vc->steerInput = -a / steer::kFullLock;

    if (m_doReset) {
        vc->ResetVehicle();
        m_doReset = false;
    }
}

}  // namespace oto
