/*
 * Turns the game clock into a triangle wave and writes it to the object's x and y scale each
 * frame, holding z at 1.
 */
#include "game/garage/ping_pong.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace oto {

float PingPong::effect(float t, float max, float min) {
    const float length = max - min;
    if (length <= 0.0f)
        return min;  // no swing: nothing to wrap round
    const float span = 2.0f * length;
    const float shifted = t - min;
    // Using floor keeps r positive even when t is below min. With min 1, max 1.2 and t 1.3, r is
    // 0.3 and the result is 1 + 0.2 - 0.1 = 1.1.
    const float r = std::clamp(shifted - span * std::floor(shifted / span), 0.0f, span);
    return min + length - std::fabs(r - length);
}

void PingPong::Update() {
    const float s = effect(Time::time() / timer, maxValue, minValue);
    transform()->setLocalScale(Vector3(s, s, 1.0f));
}

}  // namespace oto
