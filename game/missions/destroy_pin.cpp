/*
 * Publishes the pin's own limit in the shared timer on waking, and destroys the pin on the
 * player's touch.
 */
#include "game/missions/destroy_pin.h"

#include "platform/core/engine.h"
#include "platform/physics/collider.h"

namespace oto {

void DestroyPin::Awake() {
    timer = timeLimit;
}

void DestroyPin::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player"))
        Destroy(gameObject());
}

}  // namespace oto
