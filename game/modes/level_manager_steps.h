#pragma once
// The steps every level manager shares.
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace oto {

struct ModeRow;

// The managers pass their mode's row (game/level_flow/mode_table.h, Modes::parking, ...).
namespace LevelManagerSteps {

// Stop driving and clear the driving UI: steering centred, drive/reverse/handbrake flags released
// (the brake pedal flag is left alone), controls and mirror hidden.
void Reset(GameObject* controls, GameObject* camMirror, GameObject* imageMirror);
// How far the car stands from the spot along x and z (the finish test is a square around the spot,
// not a circle); false, with nothing written, while either object is missing.
bool MeasureToSpot(const GameObject* car, const GameObject* spot, float& deltaX, float& deltaZ);
// The level's reward: the scene's LevelMoney, or 100 when the level has none.
int RewardOfScene();
// Utilities.AddMoney, and the label shows the amount in plain digits.
void PayReward(int amount, Text* label);
void Menu();
// The mode's level-selection scene (for drift and stunt: the career selection).
void LevelSelect(const ModeRow& mode);
// Reloads the active scene by name: the level set-up builds the current level again.
void Restart();
// Index 39 goes back to the menu; otherwise index + 1 and the level loads as the mode restarts
// (the scene again, or the other of "Free_0"/"Free_1" by the parity rule).
void NextLevel(const ModeRow& mode);
// Without network the button is made non-interactive; with it nothing changes.
void GateOnNetwork(Button* button);
// Counts a finish and sets up the finish panel's extra rewards (ExtraRewardButton on each button):
// `bonus` offers the level's reward once more; `win` comes up on every third finish only and
// offers 1,000. Call it after PayReward; the manager then gates both on the network.
void OfferExtraRewards(Button* bonus, Button* win, int levelMoney);

}  // namespace LevelManagerSteps

}  // namespace oto
