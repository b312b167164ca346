#pragma once
// What the lap level tells the player besides the manager's panels: the level's one-line objective
// at the start and the seconds left beside the time bar (the sounds and the counting coins at the
// end are every mode's, level_end_cues.h). They read the lap manager (Manager_Lap) and only show or play.
#include <string>

#include "game/localization/localization_keys.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"
#include "platform/ui/text.h"

namespace oto {

class Manager_Lap;

// On a lap level template: what kind of course it is ("lap" round the circuit, "sprint" from a
// start out on the circuit to the line), so the objective line can say it.
class LapLevelInfo : public Component {
  public:
    std::string kind = "lap";
};

// "Lap 9: round the circuit to the finish gantry", shown for `seconds`, then faded. Each key's text
// holds "{0}" where the level's number goes.
class LapObjective : public Component {
  public:
    Ref<Text> label;
    Ref<GameObject> group;  // shown with the line, hidden when it has faded
    std::string lapKey = LocalizationKeys::lapObjectiveLap;
    std::string sprintKey = LocalizationKeys::lapObjectiveSprint;
    float seconds = 4.0f;
    float fadeSeconds = 0.6f;

    // Run-time state.
    float shownFor = 0;

    void Start() override;
    void Update() override;
};

void registerLapCueTypes();

}  // namespace oto
