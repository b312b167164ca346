/*
 * Activates the listed objects once, when the component starts, skipping references that are
 * empty, and registers the component under its scene name.
 */
#include "game/modes/free_night_lights.h"

#include "platform/core/registry.h"

namespace oto {

void FreeNightLights::Start() {
    for (const Ref<GameObject>& o : show)
        if (GameObject* g = o.get())
            g->SetActive(true);
}

void registerFreeNightLightsType() {
    Registry& r = Registry::get();
    if (r.has("FreeNightLights"))
        return;
    r.component<FreeNightLights>("FreeNightLights").field("show", &FreeNightLights::show);
}

}  // namespace oto
