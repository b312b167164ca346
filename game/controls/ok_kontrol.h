#pragma once
// Arrow-button steering: holding an arrow turns the shared wheel angle at a fixed rate up to full
// lock; letting go winds it back to the middle at the same rate. The arrows' own buttons only set the
// flags below (button_ic::Sol, Sol_Cek, Sag, Sag_Cek); this component turns them into the angle.
#include "platform/core/component.h"

namespace oto {

class ok_kontrol : public Component {
  public:
    static inline bool sol_deger = false;   // left arrow held
    static inline bool sag_deger = false;   // right arrow held
    static inline bool sol_deger2 = false;  // left arrow let go, wheel winding back
    static inline bool sag_deger2 = false;  // right arrow let go, wheel winding back

    // Turning and winding-back rate, degrees per second (full lock in 0.56 s).
    static constexpr float kTurnRate = 900.0f;
    // One frame of the arrows on `angle` (degrees), dt seconds: turns while an arrow is held (up to
    // steer::kFullLock, whatever the on-screen wheel's limit), winds
    // back after it is let go and clears the winding-back flag once the middle is reached. Update
    // runs it on the shared wheel angle; the desktop keys run it on their own angle when the arrow
    // scheme is not on screen.
    static void step(float& angle, float dt);

    void Start() override;
    void Update() override;
};

}  // namespace oto
