#include "game/level_flow/in_level/loading_manager.h"

#include "game/services/admanager.h"
#include "platform/core/engine.h"

namespace oto {

void loadingmanager::Start() {
    if (Admanager* ads = Admanager::instance.get())
        ads->LoadMiddleBanner();
    // Normally the panel goes with the scene it was shown in; this covers a panel that was kept.
    Ref<loadingmanager> self = this;
    m_sceneLoadedListener = Engine::get().addSceneLoadedListener([self](Scene&) {
        if (loadingmanager* me = self.get())
            Destroy(me->gameObject());
    });
}

void loadingmanager::OnDestroy() {
    if (m_sceneLoadedListener != 0 && Engine::exists())
        Engine::get().removeSceneLoadedListener(m_sceneLoadedListener);
    m_sceneLoadedListener = 0;
}

}  // namespace oto
