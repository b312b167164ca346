/*
 * Raises the shared Finish flag when a collider tagged "Player" enters.
 */
#include "game/missions/finish_collision.h"

#include "platform/physics/collider.h"

namespace oto {

void Finish_Collision::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player"))
        Finish = true;
}

}  // namespace oto
