// The loading panel: its medium-rectangle banner while it is up, and a panel that outlived its scene
// takes itself away when the next scene has loaded.
#include "in_level_test_support.h"

namespace oto::test {
namespace {

TEST(loadingmanager, ShowingThePanelLoadsTheMediumRectangleBanner) {
    LevelScene f;
    f.engine.runFrames(3);
    EXPECT_EQ(LevelScene::logIndex("LoadMiddleBanner"), -1) << "the panel is hidden: no banner yet";
    EXPECT_FALSE(f.ads->bannerViewMiddle);
    f.ui->Menu();  // shows the panel
    f.engine.frame();
    EXPECT_GE(LevelScene::logIndex("LoadMiddleBanner"), 0);
    EXPECT_TRUE(f.ads->bannerViewMiddle);
}

TEST(loadingmanager, APanelThatOutlivesItsSceneTakesItselfAwayWhenTheNextSceneHasLoaded) {
    LevelScene f;
    auto keptPanel = [] {
        GameObject* go = GameObject::Create("KeptLoading");
        go->AddComponent<loadingmanager>();
        DontDestroyOnLoad(go);
        return Ref<GameObject>(go);
    };
    Ref<GameObject> first = keptPanel();
    Ref<GameObject> second = keptPanel();
    f.engine.frame();  // both start and subscribe
    f.engine.runFrames(5);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second) << "nothing happens until a scene loads";

    // The first goes away before any load: it unsubscribes, and only its own subscription.
    Destroy(first.get());
    f.engine.frame();
    EXPECT_FALSE(first);
    SceneManager::LoadScene("Menu");
    f.engine.frame();
    EXPECT_EQ(f.sceneName(), "Menu");
    EXPECT_FALSE(second) << "the surviving panel went once the menu had loaded";

    // Later loads run with no panel listening.
    SceneManager::LoadScene("Free_0");
    f.engine.frame();
    EXPECT_EQ(f.sceneName(), "Free_0");
}

TEST(loadingmanager, APanelThatNeverShowedDoesNotListen) {
    LevelScene f;
    GameObject* hidden = GameObject::Create("HiddenLoading");
    hidden->AddComponent<loadingmanager>();
    hidden->SetActive(false);
    DontDestroyOnLoad(hidden);
    Ref<GameObject> ref = hidden;
    f.engine.frame();
    SceneManager::LoadScene("Menu");
    f.engine.frame();
    EXPECT_TRUE(ref) << "a panel that was never shown has not started";
    EXPECT_EQ(LevelScene::logIndex("LoadMiddleBanner"), -1);
}

}  // namespace
}  // namespace oto::test
