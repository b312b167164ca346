#include "game/garage/rotate.h"

#include "platform/core/transform.h"
#include "platform/tween/tween.h"

namespace oto {

void Rotate::Start() {
    // Each cycle starts again from the starting orientation, so the half turns join into a spin.
    const Vector3 start = transform()->localEulerAngles();
    Tween::rotateLocal(gameObject(), start + Vector3(0, 180, 0), 1.0f).setEase(Ease::Linear).setLoopClamp(-1);
    if (GameObject* bob = alt.get()) {
        const float y = bob->transform()->localPosition().y;
        Tween::moveLocalY(bob, y - 0.8f, 1.0f).setEase(Ease::Linear).setLoopPingPong(-1);
    }
}

}  // namespace oto
