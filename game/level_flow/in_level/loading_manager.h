#pragma once
// The loading panel shown while a scene change is on its way. While it is up, a medium-rectangle
// banner shows at the bottom left; the start of the next scene hides that banner again. The panel
// takes itself away as soon as a scene has loaded, should it have survived the load.
#include "platform/core/component.h"

namespace oto {

class loadingmanager : public Component {
  public:
    void Start() override;
    void OnDestroy() override;

  private:
    int m_sceneLoadedListener = 0;  // 0: not subscribed
};

}  // namespace oto
