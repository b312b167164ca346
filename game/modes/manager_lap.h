#pragma once
// The lap level's manager: the car drives the level's course to its finish line before the time bar
// runs out, without touching a cone or a tyre wall ("engel") and without driving into a "fail" zone
// (the wrong way round, or a short cut across the infield). Crossing the line finishes at any speed;
// there is no grading, a finished lap stores 1. Its ways out are the shared steps
// (level_manager_steps.h) with the lap row of the mode table.
#include "game/modes/level_outcome.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace oto {

class DestroyPin;

class Manager_Lap : public LevelOutcome {
  public:
    Ref<GameObject> Gameover;                 // failure panel
    Ref<GameObject> Levelfinish;              // finish panel
    Ref<GameObject> Control;                  // on-screen driving controls, hidden when the level ends
    float timer = 90;                         // seconds: the level's time limit, replaced at start
    bool zamanDevam = false;                  // the clock runs
    Ref<Image> time;                          // the time bar ("timeBar"): 1 at start, drained over `timer`
    Ref<Text> giveMoney;                      // shows the reward paid
    Ref<Button> bonus, win;                   // the finish panel's extra-reward buttons
    static inline bool EndGameState = false;  // the finish line has been reached
    Ref<GameObject> reasonWrongWay, reasonTime, reasonCrashed;
    bool boolCheck = false;  // the end-of-level checks run
    Ref<DestroyPin> dp;      // the level's time-limit holder, if any
    Ref<GameObject> cam_Mirror, image_Mirror;
    int levelMoney = 100;  // this level's reward

    void Start() override;
    void Update() override;

    void FinishControl();
    void LevelFinish();
    void GameOver();

    // Seconds left on the bar (its fill times the limit), never below 0.
    float SecondsLeft() const;

    void Menu();
    void LevelSelect();
    void Restart();
    void NextLevel();
    void NetConnetBonus();
    void NetConnetWin();

    bool LevelRunning() const override { return boolCheck; }
    GameObject* FinishPanel() const override { return Levelfinish.get(); }
    Text* RewardLabel() const override { return giveMoney.get(); }
    float ClockLeft() const override { return SecondsLeft(); }
};

void registerLapTypes();

}  // namespace oto
