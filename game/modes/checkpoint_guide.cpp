/*
 * Keeps three HUD readouts in step with a checkpoint run: an opening line, a passed count and a
 * compass. Start finds the marker and writes the opening line once; LateUpdate fades that line,
 * rewrites the count when it has changed and points the compass. The count comes from the static
 * values of Checkpoint, whose total must be set before Start, because the opening line is not
 * rewritten later.
 */
#include "game/modes/checkpoint_guide.h"

#include <algorithm>
#include <cmath>

#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/missions/add_time.h"
#include "game/missions/checkpoint.h"
#include "game/missions/checkpoint_showcase.h"
#include "game/modes/level_end_cues.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"

namespace oto {

void CheckpointGuide::Start() {
    marker = GameObject::FindWithTag("cp");
    // A selection of 2 is shown as run 3; a negative one counts as 0 and shows run 1.
    const int number = std::max(Level_Cp::selectedLeveL_cp, 0) + 1;
    if (Text* t = openingLabel.get()) {
        std::string line = localizedFormat(FindObjectOfType<AddTime>() ? openingTimeKey : openingKey,
                                           {std::to_string(number), std::to_string(Checkpoint::cp_total)});
        if (const CheckpointShowcase* show = FindObjectOfType<CheckpointShowcase>();
            show && !show->title.empty())
            line = localizedFormat(show->title, {}) + ": " + line;
        t->text = line;
    }
    if (GameObject* g = openingGroup.get())
        g->SetActive(true);
    shownFor = 0;
    // No real count equals -1, so the first LateUpdate writes the count label even at 0 passed.
    shownMetres = shownPassed = shownTotal = -1;
}

void CheckpointGuide::LateUpdate() {
    if (GameObject* g = openingGroup.get(); g && g->activeSelf())
        fadeOpeningLine(g, openingLabel.get(), shownFor, seconds, fadeSeconds);
    if (Text* t = countLabel.get();
        t && (shownPassed != Checkpoint::cp_point || shownTotal != Checkpoint::cp_total)) {
        shownPassed = Checkpoint::cp_point;
        shownTotal = Checkpoint::cp_total;
        // Clamped for display only: 7 of 6 shows as 6 of 6. The raw values are the ones
        // remembered, because comparing 7 against a stored 6 would rewrite the label every frame.
        const int passed = std::min(shownPassed, shownTotal);
        t->text = localizedFormat(countKey, {std::to_string(passed), std::to_string(shownTotal)});
    }
    GameObject* c = car.get();
    GameObject* m = marker.get();
    if (!c || !m)
        return;
    // The marker's position is read afresh each frame, so the needle follows it when it moves to
    // another gate.
    pointCompass(*c->transform(), m->transform()->position(), pointer.get(), distanceLabel.get(), distanceKey,
                 shownMetres);
}

void registerCheckpointGuideType() {
    Registry& r = Registry::get();
    if (r.has("CheckpointGuide"))
        return;
    r.component<CheckpointGuide>("CheckpointGuide")
        .field("car", &CheckpointGuide::car)
        .field("countLabel", &CheckpointGuide::countLabel)
        .field("distanceLabel", &CheckpointGuide::distanceLabel)
        .field("pointer", &CheckpointGuide::pointer)
        .field("openingLabel", &CheckpointGuide::openingLabel)
        .field("openingGroup", &CheckpointGuide::openingGroup)
        .field("countKey", &CheckpointGuide::countKey)
        .field("distanceKey", &CheckpointGuide::distanceKey)
        .field("openingKey", &CheckpointGuide::openingKey)
        .field("openingTimeKey", &CheckpointGuide::openingTimeKey)
        .field("seconds", &CheckpointGuide::seconds)
        .field("fadeSeconds", &CheckpointGuide::fadeSeconds)
        .field("marker", &CheckpointGuide::marker)
        .field("shownFor", &CheckpointGuide::shownFor)
        .field("shownMetres", &CheckpointGuide::shownMetres);
}

}  // namespace oto
