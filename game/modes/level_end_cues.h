#pragma once
// The level's end, heard and counted, in every mode: a success or a failure sound as the manager's
// panel opens, and on a finish the coins on the panel count up from 0 to the reward paid (and, on a
// level with a clock, the seconds to spare where the panel has a place for them). It reads the
// level's manager through LevelOutcome and only shows or plays.
#include <memory>
#include <string>

#include "game/localization/localization_keys.h"
#include "game/modes/level_outcome.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"
#include "platform/ui/text.h"

namespace oto {

class LevelEndCues : public Component {
  public:
    Ref<LevelOutcome> manager;
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> success, failure, coin;
    float countSeconds = 1.2f;  // how long the coins take to count up
    int coinTicks = 12;         // coin sounds along the way
    // Optional: "7 s to spare" on the finish panel (the text of `spareKey` with the whole seconds
    // left for {0}); left alone on a level without a clock.
    Ref<Text> spareLabel;
    std::string spareKey = LocalizationKeys::lapTimeToSpare;

    // Run-time state.
    bool ended = false;
    bool finished = false;
    float counting = -1;  // seconds into the count, -1 before it starts or after it ends
    int ticksPlayed = 0;

    void Update() override;
};

// The seconds left on the level's clock, whole and rounded up, beside the time bar ("42 s", the text
// of `key` with the number for {0}); warns in `lowColor` in the last `lowSeconds`. Any mode with a
// clock: it reads the manager through LevelOutcome.
class TimeLeftLabel : public Component {
  public:
    Ref<LevelOutcome> manager;
    Ref<Text> label;
    Ref<GameObject> backing;  // shown behind the label while there is a clock to show
    std::string key = LocalizationKeys::secondsLeft;
    float lowSeconds = 10;
    Color normalColor{1, 1, 1, 1};
    Color lowColor{1.0f, 0.35f, 0.3f, 1.0f};

    void Update() override;

  private:
    int m_shown = -1;  // the whole seconds on the label
};

// One frame of a level's opening line (the objective, the lesson's goal): fully shown for `seconds`,
// then fading out over `fadeSeconds`, after which its `group` is hidden. `shownFor` counts up.
void fadeOpeningLine(GameObject* group, Text* label, float& shownFor, float seconds, float fadeSeconds);

// One frame of the HUD's compass towards a goal on the ground: the needle (a picture pointing right
// at no rotation) turned to point up the screen when the goal lies dead ahead of the car and to the
// side it lies on otherwise, and the whole metres to it on `label` through `distanceKey`, written only
// when the number changes (`shownMetres` remembers it). Either part may be missing.
void pointCompass(const Transform& car, const Vector3& goal, GameObject* needle, Text* label,
                  const std::string& distanceKey, int& shownMetres);

// Registers LevelEndCues and TimeLeftLabel once, whichever mode's types are registered first.
void registerLevelEndCueTypes();

}  // namespace oto
