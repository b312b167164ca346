#pragma once
// What every mode's level manager tells of its level's end, for what follows the level without
// deciding it (the end cues: sounds, the coins counting up, the seconds to spare). The parking, lap
// and ramp managers are all one of these.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace oto {

class LevelOutcome : public Component {
  public:
    // The end-of-level checks still run: the level is neither finished nor failed yet.
    virtual bool LevelRunning() const = 0;
    // The finish panel: open once the level has been finished.
    virtual GameObject* FinishPanel() const = 0;
    // The label on the finish panel that shows the reward paid.
    virtual Text* RewardLabel() const = 0;
    // Seconds left on the level's clock, or a negative number for a level without one.
    virtual float ClockLeft() const { return -1.0f; }
};

}  // namespace oto
