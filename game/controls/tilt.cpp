#include "game/controls/tilt.h"

#include "game/controls/steer.h"
#include "platform/input/input.h"

namespace oto {

void tilt::Update() {
    // Leaning the right edge down gives a positive x acceleration and must steer right (negative
    // wheel angle).
    steer::wheelAngle = -Input::acceleration().x * steer::kFullLock;
}

}  // namespace oto
