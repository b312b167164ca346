#pragma once
// A button that opens a scene of the build list: the back arrow of the selection and "coming soon"
// screens (the main menu, build index 0, unless the scene says otherwise).
#include "platform/core/component.h"

namespace oto {

class SceneButton : public Component {
  public:
    int buildIndex = 0;  // the scene to open, a position in the build list
    void Open();
};

}  // namespace oto
