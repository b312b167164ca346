// The ads stand-in in a real window under Xvfb (ctest runs this program through xvfb-run): the
// renderer draws the banner placeholders and the full-screen ad over the game's own UI.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/device/device.h"
#include "platform/render/render.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/sdk/ads_system.h"
#include "platform/sdk/mobile_ads.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/screenshot.h"

namespace oto {
namespace {

constexpr int kWidth = 640, kHeight = 360;  // one screen pixel per dp

using test::readShot;
using test::Rgb;
using test::Shot;

::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 12) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
        std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

const Rgb kRed{230, 57, 70};          // the game's canvas under the ads
const Rgb kLightGrey{229, 229, 229};  // banner placeholders
const Rgb kNavy{20, 33, 61};          // the full-screen ad

TEST(AdsWindow, BannersAndTheFullScreenAdDrawOverTheGame) {
    Log::clear();
    EngineConfig cfg;
    cfg.assetsDir = OTOPARK_ASSETS_DIR;  // the shipped ad configuration
    cfg.screenWidth = kWidth;
    cfg.screenHeight = kHeight;
    auto engine = test::makeEngine(std::move(cfg));
    registerRenderTypes();
    registerUiTypes();
    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    ads::AdsConfig config = ads::config();
    ASSERT_TRUE(config.usable) << config.problem;
    config.loadDelaySeconds = 0;
    ads::setConfig(config);

    std::string error;
    WindowOptions options;
    options.vsync = false;
    std::unique_ptr<Window> window = Window::open("Otopark ads test", kWidth, kHeight, options, &error);
    ASSERT_TRUE(window) << error;
    Renderer* renderer = engine->addSystem(std::make_unique<Renderer>(*window));
    ASSERT_TRUE(renderer->ok()) << renderer->error();

    // The game's own full-screen canvas, drawn first.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->sortOrder = 100;
    GameObject* bg = GameObject::Create("Background");
    auto* rt = bg->AddComponent<RectTransform>();
    rt->SetParent(canvas->transform(), false);
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    bg->AddComponent<Image>()->color = Color(kRed.r / 255.0f, kRed.g / 255.0f, kRed.b / 255.0f, 1);

    auto top =
        std::make_shared<ads::BannerView>(config.topBannerId, ads::AdSize::SmartBanner, ads::AdPosition::Top);
    auto mrec = std::make_shared<ads::BannerView>(config.mediumRectangleId, ads::AdSize::MediumRectangle,
                                                  ads::AdPosition::BottomLeft);
    top->LoadAd(ads::AdRequest{});
    mrec->LoadAd(ads::AdRequest{});
    engine->runFrames(2);
    ASSERT_TRUE(top->isShowing() && mrec->isShowing());

    const std::string bannersShot = std::string(OTOPARK_BINARY_DIR) + "/ads_window_banners.png";
    ASSERT_TRUE(renderer->screenshot(bannersShot));
    Shot pic = readShot(bannersShot);
    ASSERT_EQ(pic.width, kWidth);
    // A 50 dp strip across the top (away from its label), a 300 × 250 dp box at the bottom left,
    // the game between them.
    EXPECT_TRUE(near(pic.atFromBottom(5, kHeight - 3), kLightGrey));
    EXPECT_TRUE(near(pic.atFromBottom(kWidth - 5, kHeight - 47), kLightGrey));
    EXPECT_TRUE(near(pic.atFromBottom(kWidth - 5, kHeight - 55), kRed));
    EXPECT_TRUE(near(pic.atFromBottom(3, 3), kLightGrey));
    EXPECT_TRUE(near(pic.atFromBottom(296, 246), kLightGrey));
    EXPECT_TRUE(near(pic.atFromBottom(305, 100), kRed));
    EXPECT_TRUE(near(pic.atFromBottom(100, 255), kRed));

    std::shared_ptr<ads::InterstitialAd> ad;
    ads::InterstitialAd::Load(
        config.interstitialId, ads::AdRequest{},
        [&](std::shared_ptr<ads::InterstitialAd> a, const ads::LoadAdError*) { ad = a; });
    engine->runFrames(1);
    ASSERT_TRUE(ad);
    ad->Show();
    engine->runFrames(1);
    const std::string adShot = std::string(OTOPARK_BINARY_DIR) + "/ads_window_interstitial.png";
    ASSERT_TRUE(renderer->screenshot(adShot));
    pic = readShot(adShot);
    // The whole screen is the ad, banners included, with its Close button in the top-right corner.
    EXPECT_TRUE(near(pic.atFromBottom(5, kHeight - 3), kNavy));
    EXPECT_TRUE(near(pic.atFromBottom(3, 3), kNavy));
    EXPECT_TRUE(near(pic.atFromBottom(kWidth / 2, 20), kNavy));
    EXPECT_TRUE(near(pic.atFromBottom(kWidth - 20, kHeight - 20), Rgb{252, 163, 17}));

    engine.reset();
    Resources::clearCache();
    window.reset();
}

}  // namespace
}  // namespace oto
