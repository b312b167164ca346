/*
 * Latches a shared failure flag on entering a "fail" trigger; Start lowers it.
 */
#include "game/missions/mission_failed.h"

#include "platform/physics/collider.h"

namespace oto {

void mission_failed::Start() {
    m_failed = false;
}

void mission_failed::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("fail"))
        m_failed = true;
}

}  // namespace oto
