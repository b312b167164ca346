/*
 * Copies the panel's vitesDurumu flag onto the lights object each frame, calling SetActive only
 * when the two differ.
 */
#include "game/controls/reverse_lights.h"

#include "game/controls/button_ic.h"

namespace oto {

void ReverseLights::Update() {
    GameObject* l = lights.get();
    const button_ic* panel = button_ic::instance.get();
    if (!l || !panel || panel->isManuel)
        return;
    if (l->activeSelf() != panel->vitesDurumu)
        l->SetActive(panel->vitesDurumu);
}

}  // namespace oto
