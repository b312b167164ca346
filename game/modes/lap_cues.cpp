#include "game/modes/lap_cues.h"

#include <algorithm>
#include <cmath>

#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/modes/extra_reward_button.h"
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

void LapEndCues::Update() {
    Manager_Lap* m = manager.get();
    if (!m)
        return;
    if (!ended && !m->boolCheck) {
        ended = true;
        const GameObject* panel = m->Levelfinish.get();
        finished = panel && panel->activeInHierarchy();
        if (AudioSource* s = source.get()) {
            if (finished && success)
                s->PlayOneShot(success);
            else if (!finished && failure)
                s->PlayOneShot(failure);
        }
        if (Text* t = spareLabel.get(); t && finished)
            t->text = localizedFormat(spareKey, {std::to_string(int(std::ceil(m->SecondsLeft() - 1e-4f)))});
        if (finished && m->giveMoney) {
            counting = 0;
            ticksPlayed = 0;
            m->giveMoney->text = std::to_string(0);
        }
        return;
    }
    if (counting < 0)
        return;
    counting += Time::deltaTime();
    const float k = std::clamp(counting / std::max(countSeconds, 1e-3f), 0.0f, 1.0f);
    const float eased = 1.0f - (1.0f - k) * (1.0f - k);
    if (Text* t = m->giveMoney.get())
        t->text = std::to_string(int(std::round(float(ExtraRewardButton::paidThisFinish) * eased)));
    const int due = int(k * float(coinTicks));
    if (due > ticksPlayed) {
        ticksPlayed = due;
        if (AudioSource* s = source.get(); s && coin)
            s->PlayOneShot(coin, 0.6f);
    }
    if (k >= 1.0f)
        counting = -1;
}

void registerLapCueTypes() {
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
    r.component<LapEndCues>("LapEndCues")
        .field("manager", &LapEndCues::manager)
        .field("spareLabel", &LapEndCues::spareLabel)
        .field("spareKey", &LapEndCues::spareKey)
        .field("source", &LapEndCues::source)
        .field("success", &LapEndCues::success)
        .field("failure", &LapEndCues::failure)
        .field("coin", &LapEndCues::coin)
        .field("countSeconds", &LapEndCues::countSeconds)
        .field("coinTicks", &LapEndCues::coinTicks)
        .field("ended", &LapEndCues::ended)
        .field("finished", &LapEndCues::finished)
        .field("counting", &LapEndCues::counting)
        .field("ticksPlayed", &LapEndCues::ticksPlayed);
}

}  // namespace oto
