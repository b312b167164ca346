#include "game/missions/t_light_red.h"

#include "platform/physics/collider.h"

namespace oto {

void t_light_red::Start() {
    if (s_clearedBy)
        return;  // a zone of this same level has started before: the flag is this level's already
    kirmizi = false;
    s_clearedBy = gameObject();
}

void t_light_red::OnTriggerEnter(Collider& other) {
    if (other.CompareTag("Player"))
        kirmizi = true;
}

}  // namespace oto
