#pragma once
// A localised text made of other texts: Key is a pattern with numbered placeholders {0}, {1}, ...,
// each filled with the current language's text of the matching entry of Keys.
//
//   {"type": "UILocalizationKeys", "Key": "{0} · {1}", "Keys": ["select.title", "mode.parking"]}
//
// A placeholder with no entry in Keys is a fault of the pattern: it is logged, and the pattern is
// shown as written so the slip is visible on screen.
#include <string>
#include <vector>

#include "game/localization/ui_localization.h"

namespace oto {

class UILocalizationKeys : public UILocalization {
  public:
    std::vector<std::string> Keys;

    void Localize() override;
};

}  // namespace oto
