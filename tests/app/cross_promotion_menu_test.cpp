// The cross-promotion panel in the shipped main menu, against a list and a picture served on
// 127.0.0.1, played with taps: the first menu of a run never covers Play, a later one shows the panel
// over everything (Play cannot be pressed through it), and its close and store buttons answer.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/runner.h"
#include "game/localization/localization_service.h"
#include "game/menu/menu.h"
#include "game/services/cross_promotion.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/device/device.h"
#include "platform/device/picture.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui.h"
#include "tests/platform/device/device_test_support.h"
#include "tests/platform/device/loopback_server.h"

namespace oto {
namespace {

using Json = nlohmann::json;
using test::LoopbackServer;

const std::string kStore = "https://play.google.com/store/apps/details?id=com.tepgames.drift";

class MenuPromotionTest : public ::testing::Test {
  protected:
    MenuPromotionTest() {
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_ASSETS_DIR;
        cfg.dataDir = data.path();
        engine = test::makeEngine(std::move(cfg));
        registerAllTypes();
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        Application::setLinkOpener(
            [this](const std::vector<std::string>& argv) { opened.push_back(argv.back()); });
        CrossPromotion::isFirstOpen = true;
        Log::clear();
        Bytes jpeg = ImageConversion::EncodeToJPG(Picture(512, 256, 40, 160, 220), 90);
        server.route("/promo.jpg", LoopbackServer::Response::page(200, std::string(jpeg.begin(), jpeg.end()),
                                                                  "image/jpeg"));
        Json list = {{"showPromo", true},       {"id", "com.tepgames.drift"},
                     {"name", "drift"},         {"playStoreID", kStore},
                     {"btnText", "PLAY DRIFT"}, {"image", server.url("/promo.jpg")}};
        server.route("/list.json", LoopbackServer::Response::page(200, list.dump(), "application/json"));
    }
    ~MenuPromotionTest() override {
        Application::setLinkOpener({});
        CrossPromotion::isFirstOpen = true;
    }

    CrossPromotion* promo() {
        GameObject* go = engine->find("CrossPromotion");
        return go ? go->GetComponent<CrossPromotion>() : nullptr;
    }
    // The menu scene as a player enters it, its promotion pointed at the test's server before it starts.
    void enterMenu() {
        ASSERT_TRUE(engine->loadSceneNow("Menu"));
        ASSERT_NE(promo(), nullptr);
        promo()->jsonRawURL = server.url("/list.json");
    }
    // Frames until the promotion has settled (real pauses: the transfers run on the device's worker).
    void settle() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!promo()->finished() && std::chrono::steady_clock::now() < until) {
            engine->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(promo()->finished()) << promo()->stage;
    }
    void tap(const std::string& path, double seconds = 0.3) {
        std::string error;
        auto events = parseInputScript(R"({"t": 0, "type": "click", "path": ")" + path + "\"}", error);
        ASSERT_TRUE(events) << error;
        ScriptPlayer player(std::move(*events));
        for (int i = 0; i * (1.0 / 60) < seconds; ++i) {
            player.deliverUntil(i / 60.0);
            engine->frame(1.0 / 60);
        }
    }
    bool active(const std::string& path) {
        GameObject* go = engine->find(path, true);
        return go && go->activeInHierarchy();
    }
    void closeAd() {
        if (active("AdsOverlay/Interstitial/Close"))
            tap("AdsOverlay/Interstitial/Close");
    }

    test::TempDir data;
    LoopbackServer server;
    std::unique_ptr<Engine> engine;
    std::vector<std::string> opened;
};

TEST_F(MenuPromotionTest, TheFirstMenuNeverCoversPlayALaterOneShowsThePanelOverIt) {
    enterMenu();
    // The player taps Play at once, while the list and the picture are on their way.
    tap("Canvas/MainPanel/Play", 0.05);
    settle();
    EXPECT_EQ(promo()->stage, "not shown");
    EXPECT_FALSE(active("Canvas/Panel_CrossPromotion"));
    EXPECT_TRUE(active("Canvas/ModesPanel")) << "the first tap on Play was lost";

    // Back to the menu later in the same run: the panel comes up with the cached picture.
    enterMenu();
    settle();
    EXPECT_EQ(promo()->stage, "shown");
    ASSERT_TRUE(active("Canvas/Panel_CrossPromotion"));
    closeAd();
    const RawImage* picture =
        engine->find("Canvas/Panel_CrossPromotion/Card/Picture")->GetComponent<RawImage>();
    ASSERT_NE(picture->texture, nullptr);
    EXPECT_EQ(picture->texture->width(), 512);
    Text* caption = engine->find("Canvas/Panel_CrossPromotion/Card/Get/Label")->GetComponent<Text>();
    EXPECT_EQ(caption->text, "PLAY DRIFT");

    // Play lies under the dim layer: a tap there does not reach it.
    tap("Canvas/MainPanel/Play");
    EXPECT_FALSE(active("Canvas/ModesPanel"));
    // The list's caption stays through a language change; the panel's own title follows it.
    Menu::instance->ChangeLanguage();
    engine->frame();
    EXPECT_EQ(caption->text, "PLAY DRIFT");
    GameObject* title = engine->find("Canvas/Panel_CrossPromotion/Card/Title", true);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text,
              LocalizationService::Instance()->GetTextByKey("promo.title"));

    tap("Canvas/Panel_CrossPromotion/Card/Close");
    EXPECT_FALSE(active("Canvas/Panel_CrossPromotion"));
    EXPECT_EQ(Prefs::GetInt("com.tepgames.drift", 0), CrossPromotion::kClosed);
    tap("Canvas/MainPanel/Play");
    EXPECT_TRUE(active("Canvas/ModesPanel"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(MenuPromotionTest, TheStoreButtonOpensTheStorePageAndThePanelStaysAway) {
    enterMenu();
    settle();
    for (int visit = 0; visit < 2 && !active("Canvas/Panel_CrossPromotion"); ++visit) {
        enterMenu();
        settle();
    }
    ASSERT_TRUE(active("Canvas/Panel_CrossPromotion"));
    closeAd();
    tap("Canvas/Panel_CrossPromotion/Card/Get");
    EXPECT_EQ(opened, std::vector<std::string>{kStore});
    EXPECT_FALSE(active("Canvas/Panel_CrossPromotion"));
    EXPECT_EQ(Prefs::GetInt("com.tepgames.drift", 0), CrossPromotion::kStoreOpened);
    for (int visit = 0; visit < 10; ++visit) {
        enterMenu();
        settle();
        EXPECT_FALSE(active("Canvas/Panel_CrossPromotion"));
    }
}

}  // namespace
}  // namespace oto
