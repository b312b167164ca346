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
    step(steer::wheelAngle, Time::deltaTime());
}

void ok_kontrol::step(float& angle, float dt) {
    const float delta = kTurnRate * dt;

    if (sol_deger) {
        angle = std::min(angle + delta, steer::kFullLock);
    } else if (sol_deger2) {
        angle -= delta;
        if (angle < 0.0f) {
            angle = 0.0f;
            sol_deger2 = false;
        }
    }

    if (sag_deger) {
        angle = std::max(angle - delta, -steer::kFullLock);
    } else if (sag_deger2) {
        angle += delta;
        if (angle > 0.0f) {
            angle = 0.0f;
            sag_deger2 = false;
        }
    }
}

}  // namespace oto
