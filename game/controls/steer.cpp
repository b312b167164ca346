#include "game/controls/steer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/gui.h"

namespace oto {

void steer::Start() {
    wheelBeingHeld = false;
    const float w = float(Screen::width());
    const float h = float(Screen::height());
    // A square a quarter of the screen wide, 0.75 % of the width in from the left edge and 5 pixels
    // above the bottom. The right layout mirrors it onto the right edge, where the player's thumb
    // expects it (the pedals then go to the left).
    const float side = w / 4.0f;
    const float margin = (w - side) * 0.01f;
    wheelPosition = Rect(rightLayout ? w - side - margin : margin, h - side - 5.0f, side, side);
    wheelCenter = Vector2(wheelPosition.x + wheelPosition.width / 2.0f,
                          h - wheelPosition.y - wheelPosition.height / 2.0f);
}

bool steer::isOnWheel(const Vector2& p) const {
    const float guiY = float(Screen::height()) - p.y;
    return wheelPosition.x <= p.x && p.x < wheelPosition.x + wheelPosition.width && wheelPosition.y <= guiY &&
           guiY < wheelPosition.y + wheelPosition.height;
}

float steer::fingerAngle(const Vector2& p) const {
    const Vector2 up(0.0f, 1.0f);
    const Vector2 d = p - wheelCenter;
    const float lengths = std::sqrt(glm::dot(up, up) * glm::dot(d, d));
    if (lengths < 1e-15f)
        return 0.0f;
    const float cosine = std::clamp(glm::dot(up, d) / lengths, -1.0f, 1.0f);
    return std::acos(cosine) * 57.29578f;
}

void steer::Update() {
    if (m_covered) {
        wheelBeingHeld = false;
        return;
    }
    bool seen = false;
    Vector2 p(0.0f, 0.0f);

    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches()) {
            // Only the finger that holds the wheel, or one that comes down on it now, steers. A finger
            // coming down elsewhere (on a pedal) must not lend its position to the wheel: it would
            // jerk the wheel round, and back again the next frame.
            const bool began = t.phase == TouchPhase::Began;
            if (t.fingerId != touchId && !(began && isOnWheel(t.position)))
                continue;
            p = t.position;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                wheelBeingHeld = false;
            } else if (began) {
                // A new finger on the wheel takes it over, even from another finger that holds it.
                wheelBeingHeld = true;
                wheelTempAngle = fingerAngle(p);
                touchId = t.fingerId;
            }
            seen = true;
        }
    } else if (Input::GetMouseButton(0)) {
        p = Input::mousePosition();
        if (!wheelBeingHeld && isOnWheel(p)) {
            wheelBeingHeld = true;
            wheelTempAngle = fingerAngle(p);
        }
        seen = true;
    } else {
        wheelBeingHeld = false;
    }

    if (seen && wheelBeingHeld) {
        const float c = fingerAngle(p);
        if (glm::length(p - wheelCenter) > kDeadZone) {
            // On the left half a growing angle from the top is an anticlockwise turn, on the right
            // half a clockwise one.
            const float turn = c - wheelTempAngle;
            wheelAngle += p.x <= wheelCenter.x ? turn : -turn;
        }
        wheelTempAngle = c;
        wheelAngle = std::clamp(wheelAngle, -maximumAngle, maximumAngle);
        return;
    }

    // Let go (or the holding finger was not reported this frame): spring back to the middle.
    if (!Mathf::Approximately(wheelAngle, 0.0f))
        wheelAngle = Mathf::MoveTowards(wheelAngle, 0.0f, wheelFreeSpeed * Time::deltaTime());
}

void steer::OnGUI() {
    if (m_covered)
        return;
    const Matrix4x4 saved = GUI::matrix();
    const Vector2 pivot(wheelPosition.x + wheelPosition.width / 2.0f + deltaPivot.x,
                        wheelPosition.y + wheelPosition.height / 2.0f + deltaPivot.y);
    // The GUI turns clockwise for positive angles; the wheel's positive angle is anticlockwise.
    GUIUtility::RotateAroundPivot(-wheelAngle, pivot);
    GUI::DrawTexture(wheelPosition, wheelTexture);
    GUI::setMatrix(saved);
}

}  // namespace oto
