#include "platform/sdk/driver_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace oto {

float DriverAnimation::shiftWeight() const {
    if (m_shiftElapsed < 0 || shiftTime <= 0)
        return 0;
    const float t = std::clamp(m_shiftElapsed / shiftTime, 0.0f, 1.0f);
    // Out and back in one smooth arc: fastest in the middle of each leg, still at the lever.
    return std::clamp(reach, 0.0f, 1.0f) * std::sin(t * 3.14159265f);
}

void DriverAnimation::Update() {
    Transform* h = hand.get();
    if (gearShiftRequested) {
        gearShiftRequested = false;
        if (h && gearLever.get()) {
            if (m_shiftElapsed < 0)  // a shift during a shift carries on from where the hand is
                m_handRestLocal = h->localPosition();
            m_shiftElapsed = 0;
        }
    }
    if (m_shiftElapsed < 0)
        return;
    Transform* lever = gearLever.get();
    if (!h || !lever) {
        m_shiftElapsed = -1;
        return;
    }
    m_shiftElapsed += Time::deltaTime();
    // The lever's position in the hand's parent space, so the hand moves with the car.
    Vector3 leverLocal =
        h->parent() ? h->parent()->InverseTransformPoint(lever->position()) : lever->position();
    if (m_shiftElapsed >= shiftTime) {
        h->setLocalPosition(m_handRestLocal);
        m_shiftElapsed = -1;
        return;
    }
    h->setLocalPosition(Vec3::LerpUnclamped(m_handRestLocal, leverLocal, shiftWeight()));
}

}  // namespace oto
