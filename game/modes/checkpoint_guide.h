#pragma once
// What a checkpoint run tells the player on the HUD: its opening line ("Run 3 — drive through all 6
// gates"), the points passed of all ("2 / 6"), and a compass needle with the metres to the gate the
// marker stands on, so the way to the next point is never in doubt. It only reads the course.
#include <string>

#include "game/localization/localization_keys.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace oto {

class CheckpointGuide : public Component {
  public:
    Ref<GameObject> car;
    Ref<Text> countLabel;     // "2 / 6"
    Ref<Text> distanceLabel;  // "120 m" to the marker
    // The compass needle: a picture pointing right at no rotation, turned to point up the screen
    // when the marker lies dead ahead of the car and to the side it lies on otherwise.
    Ref<GameObject> pointer;
    Ref<Text> openingLabel;  // the opening line, shown at the start and faded out
    Ref<GameObject> openingGroup;
    std::string countKey = LocalizationKeys::cpCount;  // "{0} / {1}"
    std::string distanceKey = LocalizationKeys::careerDistance;
    std::string openingKey = LocalizationKeys::cpObjective;  // "Run {0} — drive through all {1} gates"
    std::string openingTimeKey = LocalizationKeys::cpObjectiveTime;  // the same, for a run with a pickup
    float seconds = 5.0f;
    float fadeSeconds = 0.8f;

    // Run-time state.
    Ref<GameObject> marker;
    float shownFor = 0;
    int shownMetres = -1;
    int shownPassed = -1, shownTotal = -1;

    void Start() override;
    void LateUpdate() override;
};

void registerCheckpointGuideType();

}  // namespace oto
