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

// Registers LevelEndCues once, whichever mode's types are registered first.
void registerLevelEndCueTypes();

}  // namespace oto
