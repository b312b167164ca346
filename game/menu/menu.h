#pragma once
// The main menu's controller. For now it carries the two mode flags the career/checkpoint level
// scenes read; the menu itself (start-up, panels, settings) joins with the menu scene.
#include "platform/core/component.h"

namespace oto {

class Menu : public Component {
  public:
    // Which mode the shared scenes "Free_0"/"Free_1" play: set by the menu's mode buttons and by the
    // selection scenes' level buttons; cleared at menu start.
    static inline bool checkpoint = false;
    static inline bool career = false;
};

}  // namespace oto
