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
    const int number = std::max(Level_Lap::selectedLeveL_lap, 0) + 1;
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
    shownFor += Time::deltaTime();
    if (Text* t = label.get()) {
        const float fade = std::clamp((shownFor - seconds) / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f);
        t->color.a = 1.0f - fade;
    }
    if (shownFor >= seconds + fadeSeconds && g)
        g->SetActive(false);
}

void LapTimeLeft::Update() {
    const Manager_Lap* m = manager.get();
    Text* t = label.get();
    if (!m || !t)
        return;
    const float seconds = m->SecondsLeft();
    const int left = std::max(0, int(std::ceil(seconds - 1e-4f)));
    if (left != m_shown) {
        m_shown = left;
        t->text = localizedFormat(key, {std::to_string(left)});
    }
    const Color c = seconds <= lowSeconds ? lowColor : normalColor;
    if (!(t->color == c))
        t->color = c;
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
    r.component<LapTimeLeft>("LapTimeLeft")
        .field("manager", &LapTimeLeft::manager)
        .field("label", &LapTimeLeft::label)
        .field("key", &LapTimeLeft::key)
        .field("lowSeconds", &LapTimeLeft::lowSeconds)
        .field("normalColor", &LapTimeLeft::normalColor)
        .field("lowColor", &LapTimeLeft::lowColor);
}

}  // namespace oto
