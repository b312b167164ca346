#pragma once
// The seconds since the level started, counted up on a label in whole seconds (rounded, with digit
// grouping: "1,234").
#include <string>

#include "platform/core/component.h"
#include "platform/ui/text.h"

namespace oto {

class TimerForMission : public Component {
  public:
    float time = 0;  // seconds
    Ref<Text> timerText;

    void Start() override;
    void Update() override;

    // `seconds` rounded to a whole number, its thousands grouped with commas.
    static std::string Format(float seconds);
};

}  // namespace oto
