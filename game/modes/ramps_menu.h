#pragma once
// The ramp level's manager: the car jumps ramps and crosses bridges to the level's pad ("finish").
// Touching the pad at any speed finishes the level; falling into a "fail" volume (water, a drop)
// fails it; knocking into things does not. There is no clock and there are no stars: a finish
// stores 1 under "ramps_" + the level and pays the reward.
#include "game/modes/level_outcome.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/math/math.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace oto {

class Ramps_Menu : public LevelOutcome {
  public:
    Ref<GameObject> car;
    Ref<Text> giveMoney;  // shows the reward paid
    Ref<Button> bonus, win;
    Ref<GameObject> Gameover, Levelfinish;
    Ref<GameObject> Control;  // on-screen driving controls, hidden when the level ends
    // metres: the car's centre must come within this of the pad's centre on x and on z
    float degree = 0.1f;
    static inline bool EndGameState = false;
    float deltaX = 0, deltaZ = 0;  // metres: last distance to the pad along x and z
    Ref<GameObject> finish;        // the level's pad
    Ref<GameObject> cam_Mirror, image_Mirror;
    int levelMoney = 100;
    bool boolCheck = false;  // the end-of-level checks run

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

  private:
    // Where the car's centre was at the last check, for the crossing test (see FinishControl).
    Vector3 m_lastCarPos{};
    bool m_hasLastCarPos = false;
};

void registerRampsMenuType();

}  // namespace oto
