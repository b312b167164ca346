/*
 * Decides each frame whether a career lesson has ended, and ends it once. Start caches the car's
 * body, the spot and the reward; Update then measures the distance, tests for a finish and tests
 * for a failure, in that order. Finish and failure share the boolCheck flag, and whichever comes
 * first lowers it, so later frames do nothing. The violations are read from static flags of other
 * classes. The button methods only pass on to the shared steps, with the career row where one is
 * needed.
 */
#include "game/modes/career_menu.h"

#include "game/level_flow/mode_table.h"
#include "game/missions/collision_detect.h"
#include "game/missions/mission_failed.h"
#include "game/missions/t_light_red.h"
#include "game/modes/career_lesson.h"
#include "game/modes/level_manager_steps.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"

namespace oto {

// Runs after the level set-up's Awake has built the lesson, so its spot and reward exist.
void Career_menu::Start() {
    // Without a car or a body this is null, and LevelFinish then never reports a finish.
    engineRpm = car ? car->GetComponent<Rigidbody>() : nullptr;
    boolCheck = true;
    finish = GameObject::Find("finish");
    if (GameObject* clock = timeObject.get())
        clock->SetActive(false);
    levelMoney = LevelManagerSteps::RewardOfScene();
}

void Career_menu::Update() {
    if (!boolCheck)
        return;
    // The order matters: the finish test uses this frame's distance, and a finish beats a
    // violation seen in the same frame.
    FinishControl();
    LevelFinish();
    GameOver();
}

void Career_menu::FinishControl() {
    // With degree at 0.8, offsets of 0.7 and 0.7 pass although the straight distance is about
    // 0.99.
    if (LevelManagerSteps::MeasureToSpot(car.get(), finish.get(), deltaX, deltaZ))
        EndGameState = deltaZ < degree && deltaX < degree;  // a square around the spot, not a circle
}

void Career_menu::LevelFinish() {
    if (!EndGameState || !boolCheck)
        return;
    Rigidbody* body = engineRpm.get();
    // Being on the spot is not enough: the car must be slower than 0.1, so driving across it at
    // speed does not finish the lesson.
    if (!body || Vec3::Magnitude(body->velocity()) >= 0.1f)
        return;
    Prefs::SetInt(Modes::resultKey(Modes::career), 1);
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    if (GameObject* panel = Levelfinish.get())
        panel->SetActive(true);
    // Lowered so the finish runs once; otherwise a car standing on the spot would be paid again
    // every frame.
    boolCheck = false;
    LevelManagerSteps::PayReward(levelMoney, giveMoney.get());
    LevelManagerSteps::OfferExtraRewards(bonus.get(), win.get(), levelMoney);
    NetConnetBonus();
    // The win button is the same rewarded video as the bonus: offline it cannot play either.
    LevelManagerSteps::GateOnNetwork(win.get());
}

void Career_menu::GameOver() {
    if (!boolCheck)
        return;  // a finish in this same frame ends the checks
    const bool redLight = t_light_red::kirmizi;
    const bool wrongWay = mission_failed::m_failed;
    if (!redLight && !wrongWay && !CollisionDetect::gameOver)
        return;
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    if (GameObject* panel = Gameover.get())
        panel->SetActive(true);
    boolCheck = false;
    // Exactly one label is chosen: with wrong way and crash both up and no red light, only the
    // wrong-way label shows.
    const Ref<GameObject>& reason = redLight ? reasonRedLight : wrongWay ? reasonWrongWay : reasonCrashed;
    if (GameObject* label = reason.get())
        label->SetActive(true);
}

void Career_menu::Menu() {
    LevelManagerSteps::Menu();
}
void Career_menu::LevelSelect() {
    LevelManagerSteps::LevelSelect(Modes::career);
}
void Career_menu::Restart() {
    Modes::restartLevel(Modes::career);
}
void Career_menu::NextLevel() {
    LevelManagerSteps::NextLevel(Modes::career);
}
void Career_menu::NetConnetBonus() {
    LevelManagerSteps::GateOnNetwork(bonus.get());
}

void registerCareerTypes() {
    Registry& r = Registry::get();
    if (r.has("Career_menu"))
        return;
    r.component<Career_menu>("Career_menu")
        .field("car", &Career_menu::car)
        .field("Gameover", &Career_menu::Gameover)
        .field("Levelfinish", &Career_menu::Levelfinish)
        .field("Control", &Career_menu::Control)
        .field("timeObject", &Career_menu::timeObject)
        .field("reasonRedLight", &Career_menu::reasonRedLight)
        .field("reasonWrongWay", &Career_menu::reasonWrongWay)
        .field("reasonCrashed", &Career_menu::reasonCrashed)
        .field("win", &Career_menu::win)
        .field("bonus", &Career_menu::bonus)
        .field("degree", &Career_menu::degree)
        .field("deltaX", &Career_menu::deltaX)
        .field("deltaZ", &Career_menu::deltaZ)
        .field("engineRpm", &Career_menu::engineRpm)
        .field("finish", &Career_menu::finish)
        .field("cam_Mirror", &Career_menu::cam_Mirror)
        .field("image_Mirror", &Career_menu::image_Mirror)
        .field("levelMoney", &Career_menu::levelMoney)
        .field("giveMoney", &Career_menu::giveMoney)
        .field("boolCheck", &Career_menu::boolCheck)
        .method("Menu", &Career_menu::Menu)
        .method("LevelSelect", &Career_menu::LevelSelect)
        .method("Restart", &Career_menu::Restart)
        .method("NextLevel", &Career_menu::NextLevel)
        .method("NetConnetBonus", &Career_menu::NetConnetBonus);
    r.addStatic("Career_menu.EndGameState", &Career_menu::EndGameState);

    // The lesson types are registered from here too, so one call covers both.
    registerCareerLessonTypes();
}

}  // namespace oto
