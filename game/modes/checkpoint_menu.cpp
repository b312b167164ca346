/*
 * Runs the clock and the end of a checkpoint run. The fill of the time bar is the clock itself:
 * Start fills it, Update drains it by the frame's share of the limit, and no separate elapsed time
 * is kept. Update tests for a timeout, then for a finish, then drains. Both endings lower
 * updateCheck and zamanDevam, so the tests and the bar stop together and only one panel opens. The
 * button methods hand over to the shared steps, with the checkpoint row where one is needed.
 */
#include "game/modes/checkpoint_menu.h"

#include <algorithm>
#include <string>

#include "game/level_flow/mode_table.h"
#include "game/localization/localization_service.h"
#include "game/missions/checkpoint.h"
#include "game/modes/checkpoint_guide.h"
#include "game/modes/level_end_cues.h"
#include "game/modes/level_manager_steps.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace oto {

// Runs after the set-up's Awake has built the course, whose Awake has set the limit and the count.
void checkpoint_menu::Start() {
    ana = GameObject::Find("Control");
    // timer holds the whole limit for the run and does not count down; the bar does.
    timer = float(Checkpoint::time);
    zamanDevam = true;
    updateCheck = true;
    levelMoney = LevelManagerSteps::RewardOfScene();
    if (Image* bar = time.get()) {
        bar->gameObject()->SetActive(true);
        bar->setFillAmount(1);
    }
    if (GameObject* h = hud.get())
        h->SetActive(true);
    if (GameObject* t = lessonTip.get())
        t->SetActive(false);
    if (GameObject* t = runTip.get())
        t->SetActive(true);
}

void checkpoint_menu::Update() {
    if (updateCheck) {
        GameOver();
        Finished();
    }
    // With a limit of 90, a frame of 0.09 seconds takes 0.001 off the fill. This comes after the
    // tests, so a bar emptied here ends the run at the next Update.
    if (zamanDevam)
        if (Image* bar = time.get())
            // A limit of zero empties the bar at once rather than dividing by zero.
            bar->setFillAmount(timer > 0 ? bar->fillAmount() - Time::deltaTime() / timer : 0.0f);
}

void checkpoint_menu::GameOver() {
    // Without a bar there is no clock, so the run cannot time out and only a finish ends it.
    const Image* bar = time.get();
    if (!bar || bar->fillAmount() > 0)
        return;
    if (zamanDevam) {
        if (GameObject* panel = timeUp.get())
            panel->SetActive(true);
        LevelManagerSteps::Reset(ana.get(), cam_Mirror.get(), image_Mirror.get());
        zamanDevam = false;
    }
    updateCheck = false;
}

// Tests the points passed against the total, so at 5 of 6 it returns and at 6 of 6 the run ends.
void checkpoint_menu::Finished() {
    // A run that timed out in this same frame stays timed out: one panel, nothing written.
    if (!updateCheck || Checkpoint::cp_point < Checkpoint::cp_total)
        return;
    Prefs::SetInt(Modes::resultKey(Modes::checkpoint), 1);
    LevelManagerSteps::Reset(ana.get(), cam_Mirror.get(), image_Mirror.get());
    if (GameObject* panel = finished.get())
        panel->SetActive(true);
    if (Text* t = collected.get())
        t->text = localizedFormat(collectedKey, {std::to_string(Checkpoint::cp_point)});
    // The point count would still meet the total next frame, so without this the reward would be
    // paid again.
    updateCheck = false;
    // The bar stops where the last point was passed, so the panel shows the time that was left.
    zamanDevam = false;
    LevelManagerSteps::PayReward(levelMoney, giveMoney.get());
    LevelManagerSteps::OfferExtraRewards(bonus.get(), win.get(), levelMoney);
    NetConnetBonus();
    NetConnetWin();
}

// The bar holds the fraction and timer the limit: a fill of 0.25 with 90 seconds gives 22.5. A
// missing bar reads as 0 left.
float checkpoint_menu::SecondsLeft() const {
    const Image* bar = time.get();
    return bar ? std::max(0.0f, bar->fillAmount() * timer) : 0.0f;
}

void checkpoint_menu::NextLevel() {
    LevelManagerSteps::NextLevel(Modes::checkpoint);
}
void checkpoint_menu::Menu() {
    LevelManagerSteps::Menu();
}
void checkpoint_menu::LevelSelect() {
    LevelManagerSteps::LevelSelect(Modes::checkpoint);
}
void checkpoint_menu::Restart() {
    Modes::restartLevel(Modes::checkpoint);
}
void checkpoint_menu::NetConnetBonus() {
    LevelManagerSteps::GateOnNetwork(bonus.get());
}
void checkpoint_menu::NetConnetWin() {
    LevelManagerSteps::GateOnNetwork(win.get());
}

void registerCheckpointMenuTypes() {
    Registry& r = Registry::get();
    if (r.has("checkpoint_menu"))
        return;
    // The checkpoint, cue and guide types go in from here too, so a caller needs only this one
    // call for them.
    registerCheckpointTypes();
    registerLevelEndCueTypes();
    registerCheckpointGuideType();
    r.component<checkpoint_menu>("checkpoint_menu")
        .field("ana", &checkpoint_menu::ana)
        .field("timeUp", &checkpoint_menu::timeUp)
        .field("finished", &checkpoint_menu::finished)
        .field("timer", &checkpoint_menu::timer)
        .field("zamanDevam", &checkpoint_menu::zamanDevam)
        .field("time", &checkpoint_menu::time)
        .field("collected", &checkpoint_menu::collected)
        .field("win", &checkpoint_menu::win)
        .field("bonus", &checkpoint_menu::bonus)
        .field("giveMoney", &checkpoint_menu::giveMoney)
        .field("cam_Mirror", &checkpoint_menu::cam_Mirror)
        .field("image_Mirror", &checkpoint_menu::image_Mirror)
        .field("hud", &checkpoint_menu::hud)
        .field("lessonTip", &checkpoint_menu::lessonTip)
        .field("runTip", &checkpoint_menu::runTip)
        .field("updateCheck", &checkpoint_menu::updateCheck)
        .field("levelMoney", &checkpoint_menu::levelMoney)
        .field("collectedKey", &checkpoint_menu::collectedKey)
        .method("NextLevel", &checkpoint_menu::NextLevel)
        .method("Menu", &checkpoint_menu::Menu)
        .method("LevelSelect", &checkpoint_menu::LevelSelect)
        .method("Restart", &checkpoint_menu::Restart)
        .method("NetConnetBonus", &checkpoint_menu::NetConnetBonus)
        .method("NetConnetWin", &checkpoint_menu::NetConnetWin);
}

}  // namespace oto
