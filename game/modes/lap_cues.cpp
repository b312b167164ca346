/*
 * Writes the lap level's objective line once at the start, then lets fadeOpeningLine fade it over
 * the following frames. The wording comes from the level's LapLevelInfo and the number from the
 * selected level, so both must be in place before Start runs.
 */
#include "game/modes/lap_cues.h"

#include <algorithm>
#include <cmath>

#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/modes/level_end_cues.h"
#include "game/modes/manager_lap.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace oto {

void LapObjective::Start() {
    const LapLevelInfo* info = FindObjectOfType<LapLevelInfo>();
    // The selection counts from zero and the player from one: index 8 reads as level 9. A negative
    // selection is raised to 0 and reads as level 1.
    const int number = std::max(Level_Lap::selectedLeveL_lap, 0) + 1;
    // A level with no LapLevelInfo, or with a kind other than "sprint", gets the lap wording.
    const bool sprint = info && info->kind == "sprint";
    if (Text* t = label.get())
        t->text = localizedFormat(sprint ? sprintKey : lapKey, {std::to_string(number)});
    if (GameObject* g = group.get())
        g->SetActive(true);
    shownFor = 0;
}

void LapObjective::Update() {
    GameObject* g = group.get();
    if (g && !g->activeSelf())
        return;
    fadeOpeningLine(g, label.get(), shownFor, seconds, fadeSeconds);
}

void registerLapCueTypes() {
    registerLevelEndCueTypes();
    Registry& r = Registry::get();
    if (r.has("LapLevelInfo"))
        return;
    r.component<LapLevelInfo>("LapLevelInfo").field("kind", &LapLevelInfo::kind);
    r.component<LapObjective>("LapObjective")
        .field("label", &LapObjective::label)
        .field("group", &LapObjective::group)
        .field("lapKey", &LapObjective::lapKey)
        .field("sprintKey", &LapObjective::sprintKey)
        .field("seconds", &LapObjective::seconds)
        .field("fadeSeconds", &LapObjective::fadeSeconds)
        .field("shownFor", &LapObjective::shownFor);
}

}  // namespace oto
