#pragma once
// The steps every level manager shares.
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace oto {

namespace LevelManagerSteps {

// Stop driving and clear the driving UI: steering centred, drive/reverse/handbrake flags released
// (the brake pedal flag is left alone), controls and mirror hidden.
void Reset(GameObject* controls, GameObject* camMirror, GameObject* imageMirror);
// The level's reward: the scene's LevelMoney, or 100 when the level has none.
int RewardOfScene();
// Utilities.AddMoney, and the label shows the amount in plain digits.
void PayReward(int amount, Text* label);
void Menu();
void Restart();
// Index 39 goes back to the menu; otherwise index + 1 and the scene reloads.
void NextLevel(int& selectedLevel);
// Without network the button is made non-interactive; with it nothing changes.
void GateOnNetwork(Button* button);

}  // namespace LevelManagerSteps

}  // namespace oto
