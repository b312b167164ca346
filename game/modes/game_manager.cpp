/*
 * Runs a parking level to a single outcome. Each frame it measures the car against the spot, tests
 * for a finish, then for a failure, and last drains the clock. FinishControl hands its result to
 * LevelFinish through the static EndGameState, and whichever outcome comes first clears boolCheck,
 * which stops the checks. Paying, resetting and navigation are left to LevelManagerSteps, so this
 * class holds only the parking rules.
 */
#include "game/modes/game_manager.h"

#include <algorithm>
#include <string>

#include "game/level_flow/mode_table.h"
#include "game/missions/collision_detect.h"
#include "game/missions/destroy_pin.h"
#include "game/modes/career_menu.h"
#include "game/modes/extra_reward_button.h"
#include "game/modes/level_manager_steps.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"

namespace oto {

// Runs after the level set-up's Awake has built the level, so its spot, pin and reward exist.
void GameManager::Start() {
    engineRpm = car ? car->GetComponent<Rigidbody>() : nullptr;
    boolCheck = true;
    zamanDevam = true;
    finish = GameObject::Find("finish");
    dp = FindObjectOfType<DestroyPin>();
    // A level without a DestroyPin gets a limit of 90 seconds. From here timer stays fixed as the
    // limit, while timer2 counts down.
    timer = timer2 = dp ? dp->timer : 90.0f;
    levelMoney = LevelManagerSteps::RewardOfScene();
}

void GameManager::Update() {
    if (boolCheck) {
        // The order matters: measuring first gives LevelFinish this frame's distances, and testing
        // the finish before the failure lets a car that comes to rest on the spot as time runs out
        // still win.
        FinishControl();
        LevelFinish();
        GameOver();
    }
    if (zamanDevam) {
        // The bar loses the frame's share of the limit: 0.018 s of a 90 s limit takes off 0.0002.
        // It must therefore start full to run out together with timer2.
        float dt = Time::deltaTime();
        // A zero limit would make the bar empty at once rather than divide by zero.
        if (Image* bar = time.get())
            bar->setFillAmount(timer > 0 ? bar->fillAmount() - dt / timer : 0.0f);
        timer2 -= dt;
    }
}

void GameManager::FinishControl() {
    // With the default tolerance of 0.8, a car 0.7 m off on both axes is on the spot, although it
    // is about 0.99 m away in a straight line. A failed measurement leaves EndGameState as it was.
    if (LevelManagerSteps::MeasureToSpot(car.get(), finish.get(), deltaX, deltaZ))
        EndGameState = deltaZ < degree && deltaX < degree;  // a square around the spot, not a circle
}

void GameManager::LevelFinish() {
    if (!EndGameState || !boolCheck)
        return;
    Rigidbody* body = engineRpm.get();
    // Being on the spot is not enough: the car must also be nearly at rest, so driving across the
    // spot does not finish the level. Without a body the speed is unknown and the level cannot
    // finish.
    if (!body || Vec3::Magnitude(body->velocity()) >= 0.1f)
        return;
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    if (GameObject* panel = Levelfinish.get())
        panel->SetActive(true);
    // Both limits are exclusive: 20.5 seconds left gives three stars, exactly 20 gives two and
    // exactly 6 gives one.
    int count = timer2 > 20 ? 3 : timer2 > 6 ? 2 : 1;
    // The best grade stays: a slower replay must not take stars the player has already earned.
    const std::string key = Modes::resultKey(Modes::parking);
    Prefs::SetInt(key, std::max(Prefs::GetInt(key, 0), count));
    // One entry is shown for the grade, not one per star: grade 3 activates index 2 alone. A list
    // too short for the grade shows nothing.
    if (count - 1 < int(stars.size()))
        if (GameObject* s = stars[size_t(count - 1)].get())
            s->SetActive(true);
    // LevelEndCues takes this flag going false as the end of the level and then checks whether the
    // finish panel is active, so the panel has to be open by now.
    boolCheck = false;
    LevelManagerSteps::PayReward(levelMoney, giveMoney.get());
    LevelManagerSteps::OfferExtraRewards(bonus.get(), win.get(), levelMoney);
    // ExtraRewardButton::Offer makes a button interactable, so the network gates run after the
    // offers; the other way round, an offer could undo them.
    NetConnetBonus();
    NetConnetWin();
}

void GameManager::GameOver() {
    if (!boolCheck)
        return;  // a finish in this same frame ends the checks
    Image* bar = time.get();
    // Time-up is read from the bar and not from timer2, so a level without a time bar can fail
    // only by a crash.
    bool timeUp = bar && bar->fillAmount() <= 0;
    if (!CollisionDetect::gameOver && !timeUp)
        return;
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    if (GameObject* panel = Gameover.get())
        panel->SetActive(true);
    // When a crash and the time limit fall in the same frame, the crash is the reason shown.
    GameObject* reason = CollisionDetect::gameOver ? reasonCrashed.get() : reasonTime.get();
    if (reason)
        reason->SetActive(true);
    boolCheck = false;
}

void GameManager::Menu() {
    LevelManagerSteps::Menu();
}
void GameManager::LevelSelect() {
    LevelManagerSteps::LevelSelect(Modes::parking);
}
void GameManager::Restart() {
    LevelManagerSteps::Restart();
}
void GameManager::NextLevel() {
    LevelManagerSteps::NextLevel(Modes::parking);
}
void GameManager::NetConnetBonus() {
    LevelManagerSteps::GateOnNetwork(bonus.get());
}
void GameManager::NetConnetWin() {
    LevelManagerSteps::GateOnNetwork(win.get());
}

void registerModeTypes() {
    Registry& r = Registry::get();
    if (r.has("GameManager"))
        return;
    r.component<GameManager>("GameManager")
        .field("car", &GameManager::car)
        .field("Gameover", &GameManager::Gameover)
        .field("Levelfinish", &GameManager::Levelfinish)
        .field("Control", &GameManager::Control)
        .field("stars", &GameManager::stars)
        .field("timer", &GameManager::timer)
        .field("timer2", &GameManager::timer2)
        .field("zamanDevam", &GameManager::zamanDevam)
        .field("time", &GameManager::time)
        .field("giveMoney", &GameManager::giveMoney)
        .field("bonus", &GameManager::bonus)
        .field("win", &GameManager::win)
        .field("reasonCrashed", &GameManager::reasonCrashed)
        .field("reasonTime", &GameManager::reasonTime)
        .field("degree", &GameManager::degree)
        .field("deltaX", &GameManager::deltaX)
        .field("deltaZ", &GameManager::deltaZ)
        .field("engineRpm", &GameManager::engineRpm)
        .field("finish", &GameManager::finish)
        .field("boolCheck", &GameManager::boolCheck)
        .field("dp", &GameManager::dp)
        .field("cam_Mirror", &GameManager::cam_Mirror)
        .field("image_Mirror", &GameManager::image_Mirror)
        .field("levelMoney", &GameManager::levelMoney)
        .method("Menu", &GameManager::Menu)
        .method("LevelSelect", &GameManager::LevelSelect)
        .method("Restart", &GameManager::Restart)
        .method("NextLevel", &GameManager::NextLevel)
        .method("NetConnetBonus", &GameManager::NetConnetBonus)
        .method("NetConnetWin", &GameManager::NetConnetWin);
    // Static members belong to no instance, so they are registered apart from the component's
    // fields, under a name qualified by the class.
    r.addStatic("GameManager.EndGameState", &GameManager::EndGameState);

    r.component<ExtraRewardButton>("ExtraRewardButton")
        .field("amount", &ExtraRewardButton::amount)
        .field("moneyLabel", &ExtraRewardButton::moneyLabel)
        .field("caption", &ExtraRewardButton::caption)
        .field("partner", &ExtraRewardButton::partner)
        .field("aloneX", &ExtraRewardButton::aloneX)
        .field("paid", &ExtraRewardButton::paid)
        .method("Watch", &ExtraRewardButton::Watch);
    r.addStatic("ExtraRewardButton.finishCount", &ExtraRewardButton::finishCount);
    r.addStatic("ExtraRewardButton.paidThisFinish", &ExtraRewardButton::paidThisFinish);

    registerCareerTypes();
}

}  // namespace oto
