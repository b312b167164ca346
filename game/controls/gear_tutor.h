#pragma once
// The one-time overlay that shows how the gear lever works. Dismissed once, it never shows again in
// any level that uses the same preference key.
#include <string>

#include "platform/core/component.h"

namespace oto {

class GearTutor : public Component {
  public:
    std::string prefsName;  // preference key (int) set to 1 once the player dismissed the overlay

    void OnEnable() override;
    // The overlay's button.
    void onPressButton();
};

}  // namespace oto
