#pragma once
// The animated driver in the car. The full package animates hands and feet; what the game needs
// from it is the gear shift: whoever changes the gear (the vehicle audio's gear simulation, the
// manual gearbox through it) raises the process-wide request flag, and the driver's hand reaches
// over to the gear lever and back. The request is taken (cleared) by the first driver that sees it.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/math/math.h"

namespace oto {

class DriverAnimation : public Component {
  public:
    // Set by whoever shifts; cleared by the driver that starts the hand movement.
    static inline bool gearShiftRequested = false;

    Ref<Transform> hand;       // the driver figure's shifting hand (optional: nothing moves without it)
    Ref<Transform> gearLever;  // where the hand reaches (optional: without it the request is only taken)
    float shiftTime = 0.35f;   // s for the hand to go to the lever and back, > 0
    float reach = 1;           // 0..1 of the way to the lever the hand travels at the middle of the move

    // Where the hand is in the move: 0 at rest, 1 at the lever; 0 outside a shift.
    float shiftWeight() const;
    bool shifting() const { return m_shiftElapsed >= 0; }

    void Update() override;

    // Run-time state.
    float m_shiftElapsed = -1;         // s into the current shift, < 0 when none
    Vector3 m_handRestLocal{0, 0, 0};  // the hand's local position when the shift began
};

}  // namespace oto
