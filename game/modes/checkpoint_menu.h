#pragma once
// The checkpoint run's manager, on "gameManager_cp" of the towns "Free_0"/"Free_1": it drains the
// time bar over the course's limit, finishes the run once every point has been passed (the result
// key, the reward, the "Collected N" line) and ends it as timed out when the bar is empty. Knocks
// and road rules do not end a run; a time pickup refilling the bar gives the whole limit again.
// Its ways out are the shared steps (level_manager_steps.h) with the checkpoint row of the mode
// table: Restart and NextLevel go by the parity rule, LevelSelect opens the checkpoint selection.
#include <string>

#include "game/localization/localization_keys.h"
#include "game/modes/level_outcome.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace oto {

class checkpoint_menu : public LevelOutcome {
  public:
    Ref<GameObject> ana;       // the driving controls, found at start by the name "Control"
    Ref<GameObject> timeUp;    // the time-up panel
    Ref<GameObject> finished;  // the finish panel
    float timer = 90;          // seconds: the limit, the course's at start
    bool zamanDevam = false;   // the clock runs
    Ref<Image> time;           // the time bar ("timeBar"), full at start
    Ref<Text> collected;       // "Collected 6" on the finish panel
    Ref<Button> win, bonus;    // the finish panel's extra-reward buttons
    Ref<Text> giveMoney;       // shows the reward paid
    Ref<GameObject> cam_Mirror, image_Mirror;
    Ref<GameObject> hud;  // what only a run shows (the bar's track, the count): up at start
    // The loading panel's tips: the lessons' is taken down at start and the runs' put up in its place.
    Ref<GameObject> lessonTip, runTip;
    bool updateCheck = false;  // the end-of-run checks run
    int levelMoney = 100;
    std::string collectedKey = LocalizationKeys::cpCollected;  // "Collected {0}"

    void Start() override;
    void Update() override;

    void GameOver();
    void Finished();

    void NextLevel();
    void Menu();
    void LevelSelect();
    void Restart();
    void NetConnetBonus();
    void NetConnetWin();

    // Seconds left on the bar (its fill times the limit), never below 0.
    float SecondsLeft() const;

    bool LevelRunning() const override { return updateCheck; }
    GameObject* FinishPanel() const override { return finished.get(); }
    Text* RewardLabel() const override { return giveMoney.get(); }
    float ClockLeft() const override { return SecondsLeft(); }
};

void registerCheckpointMenuTypes();

}  // namespace oto
