#pragma once
// The parking level's manager: watches the car against the level's spot, runs the clock on the time
// bar, ends the level as finished (standing still on the spot) or failed (crash or time up), grades
// and stores the stars and pays the reward. Its Reset/Menu/LevelSelect/Restart/NextLevel steps are
// the ones every mode manager shares (level_manager_steps.h).
#include <vector>

#include "game/modes/level_outcome.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace oto {

class DestroyPin;

class GameManager : public LevelOutcome {
  public:
    Ref<GameObject> car;
    Ref<GameObject> Gameover;            // failure panel
    Ref<GameObject> Levelfinish;         // finish panel
    Ref<GameObject> Control;             // on-screen driving controls, hidden when the level ends
    std::vector<Ref<GameObject>> stars;  // [0] one star, [1] two, [2] three
    float timer = 90;                    // seconds: the level's time limit, replaced at start
    float timer2 = 0;                    // seconds left
    bool zamanDevam = false;             // the clock runs
    Ref<Image> time;                     // the time bar ("timeBar"): 1 at start, shrinking to 0
    Ref<Text> giveMoney;                 // shows the reward paid
    Ref<Button> bonus, win;              // the finish panel's extra-reward buttons
    Ref<GameObject> reasonCrashed, reasonTime;
    float degree = 0.8f;  // metres: tolerance on each horizontal axis around the spot
    static inline bool EndGameState = false;
    float deltaX = 0, deltaZ = 0;  // metres: last distance to the spot along x and z
    Ref<Rigidbody> engineRpm;      // the car's body, for its speed
    Ref<GameObject> finish;        // the level's spot
    bool boolCheck = false;        // the end-of-level checks run
    Ref<DestroyPin> dp;            // the level's time-limit holder, if any
    Ref<GameObject> cam_Mirror, image_Mirror;
    int levelMoney = 100;  // this level's reward

    void Start() override;
    void Update() override;

    void FinishControl();
    void LevelFinish();
    void GameOver();

    void Menu();
    void LevelSelect();
    void Restart();
    void NextLevel();
    void NetConnetBonus();
    void NetConnetWin();

    bool LevelRunning() const override { return boolCheck; }
    GameObject* FinishPanel() const override { return Levelfinish.get(); }
    Text* RewardLabel() const override { return giveMoney.get(); }
    float ClockLeft() const override { return timer2; }
};

void registerModeTypes();

}  // namespace oto
