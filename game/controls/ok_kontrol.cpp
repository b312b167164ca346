#include "game/controls/ok_kontrol.h"

#include <algorithm>

#include "game/controls/steer.h"
#include "platform/core/time.h"

namespace oto {

void ok_kontrol::Start() {
    // The winding-back flags stay as they are: a wheel let go before the scheme started still returns.
    sag_deger = false;
    sol_deger = false;
}

void ok_kontrol::Update() {
    const float step = kTurnRate * Time::deltaTime();
    float& angle = steer::wheelAngle;

    if (sol_deger) {
        angle = std::min(angle + step, kLimit);
    } else if (sol_deger2) {
        angle -= step;
        if (angle < 0.0f) {
            angle = 0.0f;
            sol_deger2 = false;
        }
    }

    if (sag_deger) {
        angle = std::max(angle - step, -kLimit);
    } else if (sag_deger2) {
        angle += step;
        if (angle > 0.0f) {
            angle = 0.0f;
            sag_deger2 = false;
        }
    }
}

}  // namespace oto
