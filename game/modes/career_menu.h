#pragma once
// The career lesson's manager: the player drives through the town to the lesson's spot and stops on
// it, keeping to the road rules. Running a red light, driving the wrong way (a "fail" volume) or
// touching a traffic car or an obstacle ends the lesson; the failure panel names one reason, red
// light before wrong way before crash. There is no clock and there are no stars: a finish stores 1.
// Its Reset/Menu steps are the ones every mode manager shares (level_manager_steps.h).
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace oto {

class Career_menu : public Component {
  public:
    Ref<GameObject> car;
    Ref<GameObject> Gameover;     // failure panel
    Ref<GameObject> Levelfinish;  // finish panel
    Ref<GameObject> Control;      // on-screen driving controls, hidden when the lesson ends
    Ref<GameObject> timeObject;   // the clock display of the shared HUD: no clock in a lesson
    Ref<GameObject> reasonRedLight, reasonWrongWay, reasonCrashed;
    Ref<Button> win, bonus;  // the finish panel's extra-reward buttons
    float degree = 0.8f;     // metres: tolerance on each horizontal axis around the spot
    static inline bool EndGameState = false;
    float deltaX = 0, deltaZ = 0;  // metres: last distance to the spot along x and z
    Ref<Rigidbody> engineRpm;      // the car's body, for its speed
    Ref<GameObject> finish;        // the lesson's spot
    Ref<GameObject> cam_Mirror, image_Mirror;
    int levelMoney = 100;    // this lesson's reward, from its LevelMoney at start
    Ref<Text> giveMoney;     // shows the reward paid
    bool boolCheck = false;  // the end-of-lesson checks run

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
};

void registerCareerTypes();

}  // namespace oto
