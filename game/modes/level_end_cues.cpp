/*
 * Presents a level's end and its running clock, and holds the shared helpers for the opening line
 * and the compass. LevelEndCues waits for the manager's LevelRunning to turn false, handles that
 * moment once, and spends the later frames counting the reward up. A negative counting value means
 * that no count is running. Levels are read through LevelOutcome, so the components do not depend
 * on one mode's manager.
 */
#include "game/modes/level_end_cues.h"

#include <algorithm>
#include <cmath>

#include "game/localization/localization_service.h"
#include "game/modes/extra_reward_button.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace oto {

void LevelEndCues::Update() {
    LevelOutcome* m = manager.get();
    if (!m)
        return;
    // LevelRunning has to be true before the first update here, since a manager that has not
    // started its checks yet would be taken for a level already over.
    if (!ended && !m->LevelRunning()) {
        // The manager's checks stopped this frame: the finish or the failure panel is open.
        ended = true;
        const GameObject* panel = m->FinishPanel();
        finished = panel && panel->activeInHierarchy();
        if (AudioSource* s = source.get()) {
            if (finished && success)
                s->PlayOneShot(success);
            else if (!finished && failure)
                s->PlayOneShot(failure);
        }
        // The small offset stops float noise from adding a second: 12.00005 shows 12, while 12.3
        // shows 13. A negative clock leaves the spare-time label untouched.
        const float left = m->ClockLeft();
        if (Text* t = spareLabel.get(); t && finished && left >= 0)
            t->text = localizedFormat(spareKey, {std::to_string(int(std::ceil(left - 1e-4f)))});
        if (Text* t = m->RewardLabel(); t && finished) {
            counting = 0;
            ticksPlayed = 0;
            t->text = std::to_string(0);  // the count starts from nothing
        }
        return;
    }
    if (counting < 0)
        return;
    counting += Time::deltaTime();
    const float k = std::clamp(counting / std::max(countSeconds, 1e-3f), 0.0f, 1.0f);
    // Halfway through the time k is 0.5 and eased is 0.75, so a reward of 200 already reads 150.
    const float eased = 1.0f - (1.0f - k) * (1.0f - k);  // quick at first, settling on the sum
    // Up to what this finish has paid: the reward, and an extra reward if one was paid meanwhile.
    if (Text* t = m->RewardLabel())
        t->text = std::to_string(int(std::round(float(ExtraRewardButton::paidThisFinish) * eased)));
    // Ticks follow the plain time k, not the eased value, so they are evenly spaced: with 10
    // ticks, k = 0.35 makes 3 due. A long frame that passes several plays one sound, not a burst.
    const int due = int(k * float(coinTicks));
    if (due > ticksPlayed) {
        ticksPlayed = due;
        if (AudioSource* s = source.get(); s && coin)
            s->PlayOneShot(coin, 0.6f);
    }
    // The label was written above with eased at 1, so it holds the exact sum before the count
    // stops.
    if (k >= 1.0f)
        counting = -1;
}

// The caller owns shownFor and must keep it between frames. With 5 s shown and a 0.8 s fade, alpha
// is 0.5 at 5.4 s and the group is hidden at 5.8 s. The lower bound on the divisor lets a fade of
// zero seconds work as a sudden cut.
void fadeOpeningLine(GameObject* group, Text* label, float& shownFor, float seconds, float fadeSeconds) {
    shownFor += Time::deltaTime();
    if (label)
        label->color.a = 1.0f - std::clamp((shownFor - seconds) / std::max(fadeSeconds, 1e-3f), 0.0f, 1.0f);
    if (shownFor >= seconds + fadeSeconds && group)
        group->SetActive(false);
}

// The caller keeps shownMetres between calls so that the text is formatted only when the rounded
// distance changes. It should start at a value no distance can have, such as -1, or a first
// distance equal to it would not be written. Height is ignored throughout.
void pointCompass(const Transform& car, const Vector3& goal, GameObject* needle, Text* label,
                  const std::string& distanceKey, int& shownMetres) {
    const Vector3 from = car.position();
    const float dx = goal.x - from.x, dz = goal.z - from.z;
    if (needle) {
        // The goal's bearing from the car's heading, clockwise from ahead (degrees).
        const Vector3 ahead = car.forward();
        const float heading = std::atan2(ahead.x, ahead.z) * 57.29578f;
        const float bearing = std::atan2(dx, dz) * 57.29578f - heading;
        // A goal dead ahead has bearing 0 and turns the needle to 90 degrees; one directly to the
        // right has bearing 90 and leaves it at 0, so the unturned picture has to point right.
        // Bearings beyond 180 need no wrapping, as they give the same rotation.
        needle->transform()->setLocalRotation(Quat::Euler(0, 0, 90.0f - bearing));
    }
    if (label) {
        const int shown = int(std::lround(std::sqrt(dx * dx + dz * dz)));
        if (shown != shownMetres) {
            shownMetres = shown;
            label->text = localizedFormat(distanceKey, {std::to_string(shown)});
        }
    }
}

void TimeLeftLabel::Update() {
    const LevelOutcome* m = manager.get();
    Text* t = label.get();
    if (!m || !t)
        return;
    if (GameObject* b = backing.get(); b && !b->activeSelf())
        b->SetActive(true);
    const float seconds = m->ClockLeft();
    // Rounding up keeps 0 for when the time is really gone: 0.3 s left still shows 1. A clock that
    // has run below zero stays at 0.
    const int left = std::max(0, int(std::ceil(seconds - 1e-4f)));
    // Formatted only when the whole second changes.
    if (left != m_shown) {
        m_shown = left;
        t->text = localizedFormat(key, {std::to_string(left)});
    }
    // The colour follows the exact seconds, not the number shown: with a limit of 10, 10.4 s reads
    // 11 in the normal colour and 10.0 s reads 10 in the low one.
    const Color c = seconds <= lowSeconds ? lowColor : normalColor;
    if (!(t->color == c))
        t->color = c;
}

void registerLevelEndCueTypes() {
    Registry& r = Registry::get();
    if (r.has("LevelEndCues"))
        return;
    r.component<LevelEndCues>("LevelEndCues")
        .field("manager", &LevelEndCues::manager)
        .field("source", &LevelEndCues::source)
        .field("success", &LevelEndCues::success)
        .field("failure", &LevelEndCues::failure)
        .field("coin", &LevelEndCues::coin)
        .field("countSeconds", &LevelEndCues::countSeconds)
        .field("coinTicks", &LevelEndCues::coinTicks)
        .field("spareLabel", &LevelEndCues::spareLabel)
        .field("spareKey", &LevelEndCues::spareKey)
        .field("ended", &LevelEndCues::ended)
        .field("finished", &LevelEndCues::finished)
        .field("counting", &LevelEndCues::counting)
        .field("ticksPlayed", &LevelEndCues::ticksPlayed);
    r.component<TimeLeftLabel>("TimeLeftLabel")
        .field("manager", &TimeLeftLabel::manager)
        .field("label", &TimeLeftLabel::label)
        .field("backing", &TimeLeftLabel::backing)
        .field("key", &TimeLeftLabel::key)
        .field("lowSeconds", &TimeLeftLabel::lowSeconds)
        .field("normalColor", &TimeLeftLabel::normalColor)
        .field("lowColor", &TimeLeftLabel::lowColor);
}

}  // namespace oto
