// The menu and the ad manager: at start the medium rectangle goes away and the top banner is loaded;
// opening the mode list asks for an interstitial.
#include "game/services/admanager.h"
#include "game/services/services_types.h"
#include "menu_test_support.h"
#include "platform/sdk/ads_config.h"
#include "platform/sdk/mobile_ads.h"

namespace oto::menu_test {
namespace {

// Runs the menu with an ad manager whose SDK gets test ids, one adapter and a short load delay, so
// that ads arrive within a few frames. The manager outlives a scene change: one made in a level is
// still the instance when the menu starts, and the menu then hides its medium rectangle and asks
// for the top banner. Banners show up some time after they are asked for, so runUntil steps frames
// until they do; interstitial requests are recognised by their log lines.
class MenuAds : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Comes before the scenes are loaded, since they name the Admanager component by its type
        // string.
        registerServicesTypes();
        ads::AdsConfig c;
        c.topBannerId = "test-top";
        c.interstitialId = "test-interstitial";
        c.rewardedId = "test-rewarded";
        c.mediumRectangleId = "test-middle";
        c.loadDelaySeconds = 0.1;
        c.fillRate = 1;
        c.adapters = {{"test-adapter", true}};
        ads::setConfig(c);
    }
    static Json withAdmanager(Json scene) {
        scene["objects"].push_back(
            {{"name", "Admanager"}, {"components", Json::array({{{"type", "Admanager"}}})}});
        return scene;
    }
    // Counts lines, not occurrences: each line adds 0 or 1, however often the text stands in it.
    size_t linesWith(const std::string& text) const {
        size_t n = 0;
        for (const LogLine& l : Log::lines())
            n += l.message.find(text) != std::string::npos;
        return n;
    }
    // Steps frames until done() holds or the time is up. It relies on frame() moving now()
    // forward, and asks done() once more at the end so that a condition met by the last frame
    // counts.
    template <class Pred>
    bool runUntil(Pred done, double seconds = 5) {
        const double until = now() + seconds;
        while (!done() && now() < until)
            engine->frame();
        return done();
    }
};

TEST_F(MenuAds, StartHidesTheMiddleBannerAndLoadsTheTopBanner) {
    // A level's loading panel left a medium rectangle on screen; the player comes back to the menu.
    ASSERT_TRUE(engine->loadSceneFromJson(withAdmanager(Json::parse(R"({"name": "Level", "objects": []})")),
                                          "level.json"));
    engine->frame();
    Admanager* ads = Admanager::instance.get();
    ASSERT_NE(ads, nullptr);
    ads->LoadMiddleBanner();
    ASSERT_TRUE(runUntil([&] { return ads->bannerViewMiddle && ads->bannerViewMiddle->isShowing(); }));
    // No top banner exists yet, so the one found after startMenu() was asked for by the menu's
    // start.
    ASSERT_EQ(ads->smartBanner, nullptr);

    startMenu(withAdmanager(menuSceneJson()));  // the menu's own manager is a duplicate and goes
    ASSERT_EQ(Admanager::instance.get(), ads);
    EXPECT_FALSE(ads->bannerViewMiddle->isShowing());
    ASSERT_NE(ads->smartBanner, nullptr);
    EXPECT_EQ(ads->smartBanner->position(), ads::AdPosition::Top);
    EXPECT_TRUE(runUntil([&] { return ads->smartBanner->isShowing(); })) << "the top banner arrives";
    EXPECT_FALSE(ads->bannerViewMiddle->isShowing()) << "and the middle one stays hidden";
}

// The scene holds no Admanager, so both the start and Play must skip their ad calls and still do
// the rest of their work.
TEST_F(MenuAds, AMenuWithoutAnAdManagerStartsAllTheSame) {
    startMenu();
    EXPECT_FALSE(Menu::career);
    press("Play");
    EXPECT_TRUE(active("Canvas/Modes"));
}

TEST_F(MenuAds, PlayAsksForAnInterstitial) {
    startMenu(withAdmanager(menuSceneJson()));
    // Whether the ad is ready depends on load timing, so either message counts as one request and
    // only the sum has to rise by one.
    const size_t before =
        linesWith("Showing interstitial ad.") + linesWith("Interstitial ad is not ready yet.");
    press("Play");
    EXPECT_EQ(linesWith("Showing interstitial ad.") + linesWith("Interstitial ad is not ready yet."),
              before + 1);
    EXPECT_TRUE(active("Canvas/Modes")) << "the slide goes on whatever the ad does";
}

}  // namespace
}  // namespace oto::menu_test
