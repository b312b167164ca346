// The finish panel's extra rewards: the bonus (the level's reward once more) and the win (1,000 on
// every third finish) pay only when the rewarded video pays, once per finish, and not offline.
#include <gtest/gtest.h>

#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_money.h"
#include "game/missions/collision_detect.h"
#include "game/modes/extra_reward_button.h"
#include "game/modes/game_manager.h"
#include "game/services/admanager.h"
#include "game/services/services_types.h"
#include "platform/core/prefs.h"
#include "platform/physics/physics.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/sdk/ads_test_support.h"

namespace oto {
namespace {

constexpr int kReward = 250;
constexpr int kStartMoney = 17500;

// A parking level built in code with an ad manager whose rewarded video is loaded: the car floats
// still beside the spot, and the finish panel carries the two extra-reward buttons.
class ExtraRewards : public ads_test::AdsTest {
  protected:
    GameManager* gm = nullptr;
    GameObject* car = nullptr;
    Button *bonus = nullptr, *win = nullptr;
    Text* money = nullptr;

    void SetUp() override {
        AdsTest::SetUp();
        registerPhysicsTypes();
        registerModeTypes();
        registerLevelFlowTypes();
        registerServicesTypes();
        Admanager::instance = nullptr;
        Level_Park::selectedLeveL_park = 4;
        CollisionDetect::gameOver = false;
        ExtraRewardButton::finishCount = 0;

        GameObject::Create("Admanager")->AddComponent<Admanager>();
        car = GameObject::Create("Car_0 (1)");
        car->AddComponent<Rigidbody>()->setUseGravity(false);
        GameObject::Create("finish")->transform()->setPosition({10, 0, 20});
        GameObject::Create("reward")->AddComponent<LevelMoney>()->levelMoney = kReward;

        GameObject* panel = GameObject::Create("Levelfinish");
        money = GameObject::Create("Money")->AddComponent<Text>();
        bonus = extraButton("Bonus", panel);
        win = extraButton("Win", panel);
        // Side by side as the panel lays them out; the bonus alone goes to the middle.
        place(bonus, -240);
        place(win, 240);
        bonus->GetComponent<ExtraRewardButton>()->partner = win->gameObject();
        panel->SetActive(false);

        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->car = car;
        gm->Levelfinish = panel;
        gm->giveMoney = money;
        gm->bonus = bonus;
        gm->win = win;
        run(1);  // the manager starts, the video loads
        ASSERT_TRUE(Admanager::instance->_rewardedAd);
    }
    void TearDown() override {
        AdsTest::TearDown();
        Admanager::instance = nullptr;
        ExtraRewardButton::finishCount = 0;
    }

    Button* extraButton(const char* name, GameObject* panel) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->transform()->SetParent(panel->transform());
        auto* extra = go->AddComponent<ExtraRewardButton>();
        extra->moneyLabel = money;
        Button* b = go->AddComponent<Button>();
        b->onClick.AddListener([extra] { extra->Watch(); });  // the scene wires the click so
        return b;
    }
    static void place(Button* b, float x) {
        static_cast<RectTransform*>(b->transform())->setAnchoredPosition({x, -115});
    }
    static Vector2 at(Button* b) { return static_cast<RectTransform*>(b->transform())->anchoredPosition(); }
    // Parks: the car stands on the spot with plenty of time left.
    void park() {
        car->transform()->setPosition({10, 0, 20});
        engine.frame();
        ASSERT_TRUE(gm->Levelfinish->activeSelf());
    }
    static int balance() { return Prefs::GetInt("money", kStartMoney); }
    // The video is on screen for `seconds` of the player's time, then closed.
    void watch(double seconds) {
        ASSERT_EQ(system().fullScreenFormat(), ads::AdFormat::Rewarded);
        run(seconds);
        system().closeFullScreen();
        engine.frame();
    }
};

TEST_F(ExtraRewards, TheBonusPaysTheLevelsRewardOnceMoreOnlyWhenTheVideoPays) {
    park();
    EXPECT_EQ(balance(), kStartMoney + kReward);
    EXPECT_TRUE(bonus->gameObject()->activeInHierarchy());
    EXPECT_EQ(bonus->GetComponent<ExtraRewardButton>()->amount, kReward);
    EXPECT_FALSE(win->gameObject()->activeSelf()) << "the first finish offers no win";

    // Closed early: nothing, and the button is still there for another try.
    bonus->Press();
    watch(1);
    EXPECT_EQ(balance(), kStartMoney + kReward);
    EXPECT_TRUE(bonus->interactable);

    run(1);  // the next video loads
    bonus->Press();
    watch(4);
    EXPECT_EQ(balance(), kStartMoney + 2 * kReward);
    EXPECT_EQ(money->text, std::to_string(2 * kReward)) << "the panel shows what this finish paid";
    EXPECT_FALSE(bonus->interactable);

    // Spent: a further video (if the player found a way to start one) pays nothing more.
    run(1);
    bonus->GetComponent<ExtraRewardButton>()->Watch();
    EXPECT_FALSE(system().fullScreenShowing());
    EXPECT_EQ(balance(), kStartMoney + 2 * kReward);
}

TEST_F(ExtraRewards, TheWinComesUpOnEveryThirdFinishAndPaysAThousand) {
    struct Case {
        int finishesBefore;
        bool offered;
    };
    // clang-format off
    for (Case c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{4, false}, Case{5, true}}) {
        // clang-format on
        ExtraRewardButton::finishCount = c.finishesBefore;
        gm->Levelfinish->SetActive(false);
        gm->boolCheck = true;
        car->transform()->setPosition({0, 0, 0});
        engine.frame();
        park();
        EXPECT_EQ(win->gameObject()->activeSelf(), c.offered) << c.finishesBefore;
        // Alone, the bonus stands in the middle of the panel; with the win beside it, at its side.
        EXPECT_EQ(at(bonus).x, c.offered ? -240.0f : 0.0f) << c.finishesBefore;
        EXPECT_EQ(at(bonus).y, -115.0f);
        EXPECT_EQ(at(win).x, 240.0f);
        EXPECT_EQ(ExtraRewardButton::finishCount, c.finishesBefore + 1);
    }
    ASSERT_TRUE(win->gameObject()->activeSelf());
    const int before = balance();
    run(1);
    win->Press();
    watch(4);
    EXPECT_EQ(balance(), before + 1000);
    EXPECT_FALSE(win->interactable);
    EXPECT_TRUE(bonus->interactable) << "each button pays for itself";
}

TEST_F(ExtraRewards, OfflineWhenThePanelOpensBothButtonsAreOff) {
    ExtraRewardButton::finishCount = 2;
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    park();
    EXPECT_FALSE(bonus->interactable);
    EXPECT_FALSE(win->interactable);
    bonus->Press();
    win->Press();
    EXPECT_FALSE(system().fullScreenShowing());
    EXPECT_EQ(balance(), kStartMoney + kReward);
    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
}

}  // namespace
}  // namespace oto
