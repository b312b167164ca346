#include "game/modes/ramps_menu.h"

#include <algorithm>
#include <cmath>

#include "game/level_flow/mode_table.h"
#include "game/missions/mission_failed.h"
#include "game/modes/extra_reward_button.h"
#include "game/modes/level_end_cues.h"
#include "game/modes/level_manager_steps.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"

namespace oto {

namespace {

// A move longer than this between two checks is a placement (the start pose, a script), not driving:
// 2 m in one frame is over 400 km/h at 60 frames a second.
constexpr float kLongestDrivenStep = 2.0f;  // metres

// Whether the straight path from a to b on the ground plane passes through the open square of
// half-width d around c (the slab test on x and on z).
bool pathCrossesSquare(Vector3 a, Vector3 b, Vector3 c, float d) {
    float t0 = 0.0f, t1 = 1.0f;
    const float from[2] = {a.x - c.x, a.z - c.z};
    const float delta[2] = {b.x - a.x, b.z - a.z};
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0.0f) {
            if (std::fabs(from[axis]) >= d)
                return false;
            continue;
        }
        float enter = (-d - from[axis]) / delta[axis];
        float leave = (d - from[axis]) / delta[axis];
        if (enter > leave)
            std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 >= t1)
            return false;
    }
    return true;
}

}  // namespace

// Runs after the level set-up's Awake has built the level, so its pad and reward exist.
void Ramps_Menu::Start() {
    boolCheck = true;
    finish = GameObject::Find("finish");
    levelMoney = LevelManagerSteps::RewardOfScene();
    m_hasLastCarPos = false;
}

void Ramps_Menu::Update() {
    if (!boolCheck)
        return;
    FinishControl();
    LevelFinish();
    GameOver();
}

// The pad is small (0.1 m each way) and a car crossing it at jump speed moves 0.25 m or more between
// two frames, so besides where the car is now, the path it took since the last frame counts: a car
// that drove across the square between two frames has touched the pad.
void Ramps_Menu::FinishControl() {
    GameObject* pad = finish.get();
    GameObject* c = car.get();
    if (!pad || !c)
        return;
    const Vector3 carPos = c->transform()->position();
    const Vector3 padPos = pad->transform()->position();
    deltaX = std::fabs(carPos.x - padPos.x);
    deltaZ = std::fabs(carPos.z - padPos.z);
    bool touched = deltaZ < degree && deltaX < degree;
    if (!touched && m_hasLastCarPos) {
        const float stepX = carPos.x - m_lastCarPos.x, stepZ = carPos.z - m_lastCarPos.z;
        if (std::sqrt(stepX * stepX + stepZ * stepZ) <= kLongestDrivenStep)
            touched = pathCrossesSquare(m_lastCarPos, carPos, padPos, degree);
    }
    EndGameState = touched;
    m_lastCarPos = carPos;
    m_hasLastCarPos = true;
}

void Ramps_Menu::LevelFinish() {
    if (!EndGameState || !boolCheck)
        return;
    Prefs::SetInt(Modes::resultKey(Modes::ramp), 1);
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    if (GameObject* panel = Levelfinish.get())
        panel->SetActive(true);
    boolCheck = false;
    LevelManagerSteps::PayReward(levelMoney, giveMoney.get());
    LevelManagerSteps::OfferExtraRewards(bonus.get(), win.get(), levelMoney);
    NetConnetBonus();
    NetConnetWin();
}

void Ramps_Menu::GameOver() {
    if (!boolCheck || !mission_failed::m_failed)
        return;  // a finish in this same frame ends the checks
    LevelManagerSteps::Reset(Control.get(), cam_Mirror.get(), image_Mirror.get());
    if (GameObject* panel = Gameover.get())
        panel->SetActive(true);
    boolCheck = false;
}

void Ramps_Menu::Menu() {
    LevelManagerSteps::Menu();
}
void Ramps_Menu::LevelSelect() {
    LevelManagerSteps::LevelSelect(Modes::ramp);
}
void Ramps_Menu::Restart() {
    LevelManagerSteps::Restart();
}
void Ramps_Menu::NextLevel() {
    LevelManagerSteps::NextLevel(Modes::ramp);
}
void Ramps_Menu::NetConnetBonus() {
    LevelManagerSteps::GateOnNetwork(bonus.get());
}
void Ramps_Menu::NetConnetWin() {
    LevelManagerSteps::GateOnNetwork(win.get());
}

void registerRampsMenuType() {
    registerLevelEndCueTypes();
    Registry& r = Registry::get();
    if (r.has("Ramps_Menu"))
        return;
    r.component<Ramps_Menu>("Ramps_Menu")
        .field("car", &Ramps_Menu::car)
        .field("giveMoney", &Ramps_Menu::giveMoney)
        .field("bonus", &Ramps_Menu::bonus)
        .field("win", &Ramps_Menu::win)
        .field("Gameover", &Ramps_Menu::Gameover)
        .field("Levelfinish", &Ramps_Menu::Levelfinish)
        .field("Control", &Ramps_Menu::Control)
        .field("degree", &Ramps_Menu::degree)
        .field("deltaX", &Ramps_Menu::deltaX)
        .field("deltaZ", &Ramps_Menu::deltaZ)
        .field("finish", &Ramps_Menu::finish)
        .field("cam_Mirror", &Ramps_Menu::cam_Mirror)
        .field("image_Mirror", &Ramps_Menu::image_Mirror)
        .field("levelMoney", &Ramps_Menu::levelMoney)
        .field("boolCheck", &Ramps_Menu::boolCheck)
        .method("Menu", &Ramps_Menu::Menu)
        .method("LevelSelect", &Ramps_Menu::LevelSelect)
        .method("Restart", &Ramps_Menu::Restart)
        .method("NextLevel", &Ramps_Menu::NextLevel)
        .method("NetConnetBonus", &Ramps_Menu::NetConnetBonus)
        .method("NetConnetWin", &Ramps_Menu::NetConnetWin);
    r.addStatic("Ramps_Menu.EndGameState", &Ramps_Menu::EndGameState);
}

}  // namespace oto
