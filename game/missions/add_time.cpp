/*
 * Places the pickup on a random spot at start, then refills the bar and moves it at each pickup.
 * The next flag blocks a second pickup until the player leaves the trigger.
 */
#include "game/missions/add_time.h"

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"

namespace oto {

void AddTime::Start() {
    next = true;
    if (GameObject* bar = GameObject::Find("timeBar"))
        timeBar = bar->GetComponent<Image>();
    rnd = Random::Range(0, 4);
    MoveTo(rnd);
}

// Start spot 1 with draw 1 gives 2, and 0 with 0 gives 3, so a pickup never returns to its start
// spot.
int AddTime::SpotAfterPickup(int startSpot, int draw) {
    return draw == startSpot ? 3 - startSpot : draw;
}

void AddTime::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Player") || !next)
        return;
    if (Image* bar = timeBar.get())
        bar->setFillAmount(1);
    rnd2 = Random::Range(0, 4);
    MoveTo(SpotAfterPickup(rnd, rnd2));
    next = false;
}

void AddTime::OnTriggerExit(Collider& other) {
    if (other.CompareTag("Player"))
        next = true;
}

void AddTime::MoveTo(int spot) {
    if (spot < 0 || spot >= int(pos.size()))
        return;
    if (Transform* t = pos[size_t(spot)].get())
        transform()->setPosition(t->position());
}

}  // namespace oto
