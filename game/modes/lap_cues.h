#pragma once
// What the lap level tells the player besides the manager's panels: the level's one-line objective
// at the start, the seconds left beside the time bar, and the sounds and the counting coins when the
// level ends. They read the lap manager (Manager_Lap) and only show or play.
#include <memory>
#include <string>

#include "game/localization/localization_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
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

// The seconds left on the lap manager's bar, whole and rounded up ("42 s"); `lowColor` in the last
// `lowSeconds`.
class LapTimeLeft : public Component {
  public:
    Ref<Manager_Lap> manager;
    Ref<Text> label;
    std::string key = LocalizationKeys::secondsLeft;
    float lowSeconds = 10;
    Color normalColor{1, 1, 1, 1};
    Color lowColor{1.0f, 0.35f, 0.3f, 1.0f};

    void Update() override;

  private:
    int m_shown = -1;
};

// A success or failure sound as the lap manager's panel opens; on a finish the panel says how many
// seconds were to spare ("7 s to spare") and its coins count up to the reward paid.
class LapEndCues : public Component {
  public:
    Ref<Manager_Lap> manager;
    Ref<Text> spareLabel;
    std::string spareKey = LocalizationKeys::lapTimeToSpare;
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> success, failure, coin;
    float countSeconds = 1.2f;  // seconds the coins take to count up
    int coinTicks = 12;

    // Run-time state.
    bool ended = false;
    bool finished = false;
    float counting = -1;  // seconds into the count, -1 before it starts or after it ends
    int ticksPlayed = 0;

    void Update() override;
};

void registerLapCueTypes();

}  // namespace oto
