/*
 * Carries out the steps a level manager takes when its level ends or the player leaves it: letting
 * go of the drive inputs, paying the reward, setting up the extra-reward buttons and loading the
 * next scene. The functions hold no state of their own but write statics of steer,
 * VehicleStandardInput and ExtraRewardButton, which outlast the call. Manager_Lap's finish shows
 * the order: Reset, PayReward, OfferExtraRewards, then GateOnNetwork, which can only switch a
 * button off.
 */
#include "game/modes/level_manager_steps.h"

#include <cmath>

#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/level_money.h"
#include "game/level_flow/mode_table.h"
#include "game/level_flow/scene_catalogue.h"
#include "game/modes/extra_reward_button.h"
#include "game/player_data/utilities.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/ui/text.h"

namespace oto::LevelManagerSteps {

void Reset(GameObject* controls, GameObject* camMirror, GameObject* imageMirror) {
    steer::wheelAngle = 0;
    VehicleStandardInput::gaz = 0;
    VehicleStandardInput::fren = 0;
    VehicleStandardInput::elFreni = 0;
    for (GameObject* go : {controls, camMirror, imageMirror})
        if (go)
            go->SetActive(false);
}

// Height is ignored and the signs are dropped: a car at x 3, z 10 and a spot at x 5, z 4 give 2
// and 6.
bool MeasureToSpot(const GameObject* car, const GameObject* spot, float& deltaX, float& deltaZ) {
    if (!car || !spot)
        return false;
    const Vector3 carPos = car->transform()->position();
    const Vector3 spotPos = spot->transform()->position();
    deltaX = std::fabs(carPos.x - spotPos.x);
    deltaZ = std::fabs(carPos.z - spotPos.z);
    return true;
}

int RewardOfScene() {
    LevelMoney* money = FindObjectOfType<LevelMoney>();
    return money ? money->levelMoney : 100;
}

// Adds the money on each call, so the caller must make sure it runs once per finish.
void PayReward(int amount, Text* label) {
    Utilities::AddMoney(amount);
    if (label)
        label->text = std::to_string(amount);
}

void Menu() {
    SceneManager::LoadScene(Scenes::menu);
}

void Restart() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void LevelSelect(const ModeRow& mode) {
    SceneManager::LoadScene(mode.levelSelectScene);
}

void NextLevel(const ModeRow& mode) {
    Modes::nextLevel(mode);
}

void GateOnNetwork(Button* button) {
    if (button && Application::internetReachability() == NetworkReachability::NotReachable)
        button->interactable = false;
}

void OfferExtraRewards(Button* bonus, Button* win, int levelMoney) {
    // Raised before the test on kWinEvery, so the finish being shown counts itself.
    ExtraRewardButton::finishCount += 1;
    ExtraRewardButton::paidThisFinish = levelMoney;
    if (bonus)
        if (auto* extra = bonus->GetComponent<ExtraRewardButton>())
            extra->Offer(levelMoney);
    if (win) {
        const bool due = ExtraRewardButton::finishCount % ExtraRewardButton::kWinEvery == 0;
        win->gameObject()->SetActive(due);
        if (auto* extra = win->GetComponent<ExtraRewardButton>(); extra && due)
            extra->Offer(ExtraRewardButton::kWinAmount);
    }
    if (bonus)
        if (auto* extra = bonus->GetComponent<ExtraRewardButton>())
            extra->Arrange();  // alone in the middle when the win is not offered
}

}  // namespace oto::LevelManagerSteps
