#include "game/modes/manager_lap.h"

#include <algorithm>

#include "game/level_flow/mode_table.h"
#include "game/missions/collision_detect.h"
#include "game/missions/destroy_pin.h"
#include "game/missions/finish_collision.h"
#include "game/missions/mission_failed.h"
#include "game/modes/lap_cues.h"
#include "game/modes/lap_wrong_way.h"
#include "game/modes/level_manager_steps.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"

namespace oto {

// Runs after the lap set-up's Awake has built the level, so its pin and reward exist. The finish
// flag is cleared here: a line crossed in the level before must not finish this one.
void Manager_Lap::Start() {
    boolCheck = true;
    zamanDevam = true;
    Finish_Collision::Finish = false;
    dp = FindObjectOfType<DestroyPin>();
    timer = dp ? dp->timer : 90.0f;
    levelMoney = LevelManagerSteps::RewardOfScene();
}

void Manager_Lap::Update() {
    if (boolCheck) {
        FinishControl();
        LevelFinish();
        GameOver();
    }
    if (zamanDevam)
        if (Image* bar = time.get())
            // A zero limit empties the bar at once rather than dividing by zero.
            bar->setFillAmount(timer > 0 ? bar->fillAmount() - Time::deltaTime() / timer : 0.0f);
}

void Manager_Lap::FinishControl() {
    EndGameState = Finish_Collision::Finish;
}

void Manager_Lap::LevelFinish() {
    if (!EndGameState || !boolCheck)
        return;
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    Prefs::SetInt(Modes::resultKey(Modes::lap), 1);
    if (GameObject* panel = Levelfinish.get())
        panel->SetActive(true);
    boolCheck = false;
    // The bar stops where the line was crossed, so the panel shows the time that was left.
    zamanDevam = false;
    LevelManagerSteps::PayReward(levelMoney, giveMoney.get());
    LevelManagerSteps::OfferExtraRewards(bonus.get(), win.get(), levelMoney);
    NetConnetBonus();
    NetConnetWin();
}

void Manager_Lap::GameOver() {
    if (!boolCheck)
        return;  // a finish in this same frame ends the checks
    Image* bar = time.get();
    const bool timeUp = bar && bar->fillAmount() <= 0;
    if (!mission_failed::m_failed && !timeUp && !CollisionDetect::gameOver)
        return;
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    if (GameObject* panel = Gameover.get())
        panel->SetActive(true);
    // One reason, the most telling first: a crash, then the wrong way, then the clock.
    GameObject* reason = CollisionDetect::gameOver  ? reasonCrashed.get()
                         : mission_failed::m_failed ? reasonWrongWay.get()
                                                    : reasonTime.get();
    if (reason)
        reason->SetActive(true);
    boolCheck = false;
    zamanDevam = false;
}

float Manager_Lap::SecondsLeft() const {
    const Image* bar = time.get();
    return bar ? std::max(0.0f, bar->fillAmount() * timer) : 0.0f;
}

void Manager_Lap::Menu() {
    LevelManagerSteps::Menu();
}
void Manager_Lap::LevelSelect() {
    LevelManagerSteps::LevelSelect(Modes::lap);
}
void Manager_Lap::Restart() {
    LevelManagerSteps::Restart();
}
void Manager_Lap::NextLevel() {
    LevelManagerSteps::NextLevel(Modes::lap);
}
void Manager_Lap::NetConnetBonus() {
    LevelManagerSteps::GateOnNetwork(bonus.get());
}
void Manager_Lap::NetConnetWin() {
    LevelManagerSteps::GateOnNetwork(win.get());
}

void registerLapTypes() {
    Registry& r = Registry::get();
    if (r.has("Manager_Lap"))
        return;
    r.component<Manager_Lap>("Manager_Lap")
        .field("Gameover", &Manager_Lap::Gameover)
        .field("Levelfinish", &Manager_Lap::Levelfinish)
        .field("Control", &Manager_Lap::Control)
        .field("timer", &Manager_Lap::timer)
        .field("zamanDevam", &Manager_Lap::zamanDevam)
        .field("time", &Manager_Lap::time)
        .field("giveMoney", &Manager_Lap::giveMoney)
        .field("bonus", &Manager_Lap::bonus)
        .field("win", &Manager_Lap::win)
        .field("reasonWrongWay", &Manager_Lap::reasonWrongWay)
        .field("reasonTime", &Manager_Lap::reasonTime)
        .field("reasonCrashed", &Manager_Lap::reasonCrashed)
        .field("boolCheck", &Manager_Lap::boolCheck)
        .field("dp", &Manager_Lap::dp)
        .field("cam_Mirror", &Manager_Lap::cam_Mirror)
        .field("image_Mirror", &Manager_Lap::image_Mirror)
        .field("levelMoney", &Manager_Lap::levelMoney)
        .method("Menu", &Manager_Lap::Menu)
        .method("LevelSelect", &Manager_Lap::LevelSelect)
        .method("Restart", &Manager_Lap::Restart)
        .method("NextLevel", &Manager_Lap::NextLevel)
        .method("NetConnetBonus", &Manager_Lap::NetConnetBonus)
        .method("NetConnetWin", &Manager_Lap::NetConnetWin);
    r.addStatic("Manager_Lap.EndGameState", &Manager_Lap::EndGameState);
    registerLapCueTypes();
    registerLapWrongWayType();
}

}  // namespace oto
