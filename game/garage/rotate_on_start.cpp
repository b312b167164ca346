/*
 * Reads the world Euler angles, replaces y with a random value between 0 and 360, and writes them
 * back.
 */
#include "game/garage/rotate_on_start.h"

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/transform.h"

namespace oto {

void RotateOnStart::Start() {
    Vector3 e = transform()->eulerAngles();
    e.y = Random::Range(0.0f, 360.0f);
    transform()->setEulerAngles(e);
}

}  // namespace oto
