// The ad manager through a player's run: start-up, the interstitial at level start, the rewarded
// video, the menu's top banner, the loading panel's medium rectangle, going to the background and
// back, and a second scene that brings its own manager.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/localization/localization_service.h"
#include "game/services/ad_game_over.h"
#include "game/services/admanager.h"
#include "game/services/services_types.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/ui/text.h"
#include "tests/platform/sdk/ads_test_support.h"

namespace oto::ads_test {
namespace {

using Json = nlohmann::json;

// The two loading lines are logged once for each request, so counting them tells how many loads
// were started, whether or not an answer has come.
const std::string kLoadingInterstitial = "Loading the interstitial ad.";
const std::string kLoadingRewarded = "Loading the rewarded ad.";
const std::string kNotReady = "Interstitial ad is not ready yet.";

class AdmanagerTest : public AdsTest {
  protected:
    // The types have to be registered before a scene can name "Admanager" in its JSON or the
    // registry can look it up.
    void SetUp() override {
        AdsTest::SetUp();
        registerServicesTypes();
    }

    // A manager in the scene, started (its first frame).
    Admanager* startManager(const std::string& name = "Admanager") {
        // AddComponent alone already makes the manager usable; the frame is what runs its start,
        // which asks for the interstitial and the rewarded video.
        Admanager* m = GameObject::Create(name)->AddComponent<Admanager>();
        engine.frame();
        return m;
    }
    // A manager with its interstitial and rewarded video loaded.
    Admanager* readyManager() {
        // Half a second of running is enough for both answers to arrive. The check is an EXPECT
        // because gtest's ASSERT macros cannot be used in a function that returns a value.
        Admanager* m = startManager();
        run(0.5);
        EXPECT_TRUE(m->_interstitialAd && m->_rewardedAd);
        return m;
    }
    // Starting rfind at 0 lets it match at the very beginning only, so a prefix found later in the
    // line does not count.
    static bool startsWith(const std::string& s, const std::string& prefix) {
        return s.rfind(prefix, 0) == 0;
    }
    // For lines whose tail changes from run to run, such as a response ID or the game time, where
    // an exact text cannot be given.
    static int countStartingWith(const std::string& prefix) {
        int n = 0;
        for (const std::string& m : messages())
            n += startsWith(m, prefix);
        return n;
    }
};

// No frame is run, so the ids have to be in place as soon as the component is added, before the
// manager starts and loads with them.
TEST_F(AdmanagerTest, TakesItsAdUnitIdsFromTheConfiguration) {
    Admanager* m = GameObject::Create("Admanager")->AddComponent<Admanager>();
    EXPECT_EQ(m->adUnitId, testConfig().topBannerId);
    EXPECT_EQ(m->_adUnitId, testConfig().interstitialId);
    EXPECT_EQ(m->axa, testConfig().rewardedId);
}

TEST_F(AdmanagerTest, StartLoadsBothFullScreenAdsAndSurvivesSceneLoads) {
    Admanager* m = startManager();
    EXPECT_EQ(Admanager::instance.get(), m);
    EXPECT_EQ(count(kLoadingInterstitial, LogLevel::Info), 1);
    EXPECT_EQ(count(kLoadingRewarded, LogLevel::Info), 1);
    EXPECT_EQ(m->_interstitialAd, nullptr);  // nothing waits for the answers

    // The scene changes while both loads are still under way, so the answers below must reach a
    // manager that outlived the scene it was made in.
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"name": "Level", "objects": [{"name": "Car"}]})"),
                                         "level.json"));
    run(0.5);
    // This stops the test if the manager went with the old scene, before m is dereferenced below.
    ASSERT_EQ(Admanager::instance.get(), m);
    EXPECT_EQ(countStartingWith("Interstitial ad loaded with response : { \"Response ID\""), 1);
    EXPECT_EQ(countStartingWith("Rewarded ad loaded with response : "), 1);
    EXPECT_TRUE(m->_interstitialAd && m->_interstitialAd->CanShowAd());
    EXPECT_TRUE(m->_rewardedAd && m->_rewardedAd->CanShowAd());
}

TEST_F(AdmanagerTest, StartUpLogsEveryAdapterAndTheFlagTakesTheLastOnesState) {
    struct Case {
        std::vector<ads::AdapterConfig> adapters;
        std::vector<std::string> lines;
        bool initialized;
    };
    // The flag is overwritten by each adapter in turn: A ready then B not ready ends false, the
    // reverse order ends true, and with no adapters it stays false.
    const std::vector<Case> cases = {
        {{{"A", true}, {"B", false}}, {"Adapter: A is initialized.", "Adapter: B not ready."}, false},
        {{{"B", false}, {"A", true}}, {"Adapter: B not ready.", "Adapter: A is initialized."}, true},
        {{{"A", true}}, {"Adapter: A is initialized."}, true},
        {{}, {}, false},
    };
    for (const Case& c : cases) {
        ads::AdsConfig cfg = testConfig();
        cfg.adapters = c.adapters;
        ads::setConfig(cfg);
        Log::clear();
        // A manager that finds another one in this slot removes itself, so the slot is emptied
        // before each case starts its own.
        Admanager::instance = nullptr;
        Admanager* m = startManager();
        engine.frame();  // the start-up report
        std::vector<std::string> adapterLines;
        for (const std::string& line : messages())
            if (startsWith(line, "Adapter: "))
                adapterLines.push_back(line);
        EXPECT_EQ(adapterLines, c.lines);
        EXPECT_EQ(m->isAdMobInitialized, c.initialized) << c.lines.size() << " adapters";
        Destroy(m->gameObject());
        engine.frame();
    }
}

TEST_F(AdmanagerTest, LevelStartWithNoInterstitialLoadedLogsAndLoadsAnother) {
    expectErrors();
    Admanager* m = startManager();
    m->ShowInterstitialAd();  // the level starts before the first answer
    EXPECT_EQ(count(kNotReady, LogLevel::Error), 1);
    // One load from the start and one from the show request that found nothing.
    EXPECT_EQ(count(kLoadingInterstitial, LogLevel::Info), 2);
    EXPECT_FALSE(system().fullScreenShowing());
    EXPECT_EQ(Time::timeScale(), 1.0f);  // the level goes on
    run(0.5);
    // The second request does not cancel the first: both are answered, and the manager ends up
    // with an ad it can show.
    EXPECT_EQ(countStartingWith("Interstitial ad loaded with response : "), 2);
    ASSERT_TRUE(m->_interstitialAd);
    EXPECT_TRUE(m->_interstitialAd->CanShowAd());
}

TEST_F(AdmanagerTest, TwoShowRequestsInARowTheSecondFindsNoAd) {
    expectErrors();
    Admanager* m = readyManager();
    m->ShowInterstitialAd();
    EXPECT_EQ(count("Showing interstitial ad.", LogLevel::Info), 1);
    EXPECT_EQ(count(kNotReady, LogLevel::Error), 0);
    EXPECT_TRUE(system().fullScreenShowing());
    m->ShowInterstitialAd();
    EXPECT_EQ(count(kNotReady, LogLevel::Error), 1);
    // One load from the start and one from each of the two show requests, since a request loads
    // the next ad whether or not it could show one.
    EXPECT_EQ(count(kLoadingInterstitial, LogLevel::Info), 3);

    // The first one is still up although its handle was let go of by the reload; closing it gives
    // the game back its time.
    ASSERT_TRUE(click("AdsOverlay/Interstitial/Close"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdmanagerTest, AFailedLoadIsLoggedAndNotRetriedUntilTheNextShowRequest) {
    expectErrors();
    // The connection has to be gone before the manager starts, because its start sends the two
    // loads that are meant to fail.
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    Admanager* m = startManager();
    run(0.5);
    EXPECT_EQ(
        count("interstitial ad failed to load an ad with error : Network error: the device is not connected "
              "to the internet.",
              LogLevel::Error),
        1);
    EXPECT_EQ(
        count("Rewarded ad failed to load an ad with error : Network error: the device is not connected to "
              "the internet.",
              LogLevel::Error),
        1);
    EXPECT_EQ(m->_interstitialAd, nullptr);
    EXPECT_EQ(system().pendingLoads(), 0u);
    // Two more seconds with nothing pending would give a timed retry the chance to show itself;
    // the count of loading lines stays at 1.
    run(2);
    EXPECT_EQ(count(kLoadingInterstitial, LogLevel::Info), 1);

    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    // The connection coming back starts nothing by itself. This request finds no ad to show, but
    // it starts the load that succeeds half a second later.
    m->ShowInterstitialAd();
    run(0.5);
    EXPECT_TRUE(m->_interstitialAd);
}

TEST_F(AdmanagerTest, TheRewardedVideoPaysOnlyWhenWatchedAndIsNotReloaded) {
    Admanager* m = readyManager();
    m->ShowRewardedAd();
    EXPECT_EQ(system().fullScreenFormat(), ads::AdFormat::Rewarded);
    // The reward is earned after three seconds, so closing now pays, and the line with type and
    // amount is logged once.
    run(3);
    ASSERT_TRUE(click("AdsOverlay/Rewarded/Close"));
    EXPECT_EQ(count("Rewarded ad rewarded the user. Type: coins, amount: 10.", LogLevel::Info), 1);

    // One video per run: nothing loads another one.
    const size_t lines = Log::lines().size();
    // With no ad left this call is silent, unlike the interstitial's, which logs an error and
    // loads again. The unchanged number of log lines proves it.
    m->ShowRewardedAd();
    EXPECT_FALSE(system().fullScreenShowing());
    EXPECT_EQ(count(kLoadingRewarded, LogLevel::Info), 1);
    EXPECT_EQ(Log::lines().size(), lines);
}

TEST_F(AdmanagerTest, TheTestAdsSpeakThePlayersLanguageAndKeepEnglishForWhatTheTableLacks) {
    Admanager* m = readyManager();
    LocalizationService* texts = LocalizationService::Instance();
    ASSERT_NE(texts, nullptr);
    // Only two texts are translated, so the title and the line for an earned reward have to fall
    // back to English. The {0} takes the seconds left, 3 at the start.
    texts->localizationLibrary = {{"ads.close", "Kapat"}, {"ads.reward_in", "Ödül {0} sn sonra"}};
    m->ShowRewardedAd();
    engine.frame();
    auto textAt = [&](const std::string& path) {
        return engine.find(path, true)->GetComponent<Text>()->text;
    };
    EXPECT_EQ(textAt("AdsOverlay/Rewarded/Close/Label"), "Kapat");
    EXPECT_EQ(system().overlay().countdown(), "Ödül 3 sn sonra");
    EXPECT_EQ(textAt("AdsOverlay/Rewarded/Title"), "Test Ad\nRewarded video") << "no text for it: English";
    // Once the three seconds are over the countdown switches to another text, one the table does
    // not have, so it changes from Turkish to English.
    run(3);
    EXPECT_EQ(system().overlay().countdown(), "Reward earned. Close the ad to collect it.");
}

TEST_F(AdmanagerTest, ARewardedVideoClosedEarlyPaysNothing) {
    ads::AdsConfig cfg = testConfig();
    cfg.rewardAmount = 2.5;
    ads::setConfig(cfg);
    Admanager* m = readyManager();
    m->ShowRewardedAd();
    // One second of the three needed, so the reward is not yet earned when the video is closed.
    run(1);
    ASSERT_TRUE(click("AdsOverlay/Rewarded/Close"));
    // Counting by the prefix catches a payout of whatever type or amount, which an exact line
    // would miss.
    EXPECT_EQ(countStartingWith("Rewarded ad rewarded the user."), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(AdmanagerTest, TheRewardLineShowsAFractionalAmount) {
    ads::AdsConfig cfg = testConfig();
    cfg.rewardAmount = 2.5;
    cfg.rewardType = "gems";
    ads::setConfig(cfg);
    Admanager* m = readyManager();
    m->ShowRewardedAd();
    run(3);
    // Closed through the system instead of the button; the payout follows on this path as well.
    system().closeFullScreen();
    // The amount is printed with no padding: 2.5 stays "2.5", and a whole 10 appears as "10" in
    // the test of the watched video.
    EXPECT_EQ(count("Rewarded ad rewarded the user. Type: gems, amount: 2.5.", LogLevel::Info), 1);
}

TEST_F(AdmanagerTest, MenuStartBeforeAnyMediumRectangleOnlyLogsAndStillLoadsTheTopBanner) {
    Admanager* m = startManager();
    // Drops the lines from the start, so the list compared below holds only what the menu's two
    // calls log.
    Log::clear();
    // What the menu does when it starts.
    m->HideMiddleBanner();
    m->LoadSmartBanner();
    // The whole list is compared, so this also shows that LoadSmartBanner itself logs nothing.
    EXPECT_EQ(messages(), std::vector<std::string>{"HideMiddleBanner"});
    EXPECT_EQ(m->bannerViewMiddle, nullptr);
    ASSERT_TRUE(m->smartBanner);
    EXPECT_EQ(m->smartBanner->adUnitId(), testConfig().topBannerId);
    // The view exists as soon as it is asked for, but it shows only once its load has been
    // answered.
    EXPECT_FALSE(m->smartBanner->isShowing());
    run(0.5);
    EXPECT_TRUE(m->smartBanner->isShowing());
    EXPECT_EQ(m->smartBanner->position(), ads::AdPosition::Top);
    EXPECT_TRUE(m->smartBanner->size().isFullWidth());
}

TEST_F(AdmanagerTest, LoadSmartBannerReplacesTheTopBanner) {
    Admanager* m = startManager();
    m->LoadSmartBanner();
    run(0.5);
    // A Ref turns false when its object is destroyed, so it can tell a removed placeholder from
    // one that is merely hidden.
    Ref<GameObject> first = m->smartBanner->placeholder();
    m->LoadSmartBanner();
    engine.frame();
    EXPECT_FALSE(first);  // destroyed, not left behind
    run(0.5);
    EXPECT_TRUE(m->smartBanner->isShowing());
    // That line belongs to the return from the background; a plain replacement destroys the old
    // banner without logging it.
    EXPECT_FALSE(Log::contains("Reklam Yokedildi"));
}

TEST_F(AdmanagerTest, BackgroundAndBackRecreatesTheTopBanner) {
    struct Case {
        bool hadBanner;
        int yokedildiLines;
    };
    // With a banner the return logs one line, destroys the old view and loads a new one. Without
    // one there is nothing to destroy or log, yet a banner is loaded all the same.
    for (Case c : {Case{true, 1}, Case{false, 0}}) {
        Log::clear();
        Admanager::instance = nullptr;
        Admanager* m = startManager(c.hadBanner ? "WithBanner" : "WithoutBanner");
        Ref<GameObject> old;
        if (c.hadBanner) {
            m->LoadSmartBanner();
            run(0.5);
            // Hiding also lowers isPaused, so it is the pause below that raises it again and makes
            // the return act.
            m->HideBanner();  // a level hides the menu's banner
            old = m->smartBanner->placeholder();
        }
        engine.broadcastApplicationPause(true);
        EXPECT_TRUE(m->isPaused);
        engine.broadcastApplicationPause(false);
        EXPECT_FALSE(m->isPaused);
        EXPECT_EQ(count("Reklam Yokedildi", LogLevel::Info), c.yokedildiLines);
        ASSERT_TRUE(m->smartBanner);
        run(0.5);
        // The new banner shows although the old one was hidden: the recreation does not carry the
        // hidden state over.
        EXPECT_TRUE(m->smartBanner->isShowing()) << "had a banner: " << c.hadBanner;
        EXPECT_FALSE(old);
        // A banner outlives its manager, so it is destroyed by hand, or the first case's banner
        // would still be there during the second.
        m->smartBanner->Destroy();
        Destroy(m->gameObject());
        engine.frame();
    }
}

TEST_F(AdmanagerTest, AResumeWithoutAPauseBeforeItLeavesTheBannerAlone) {
    Admanager* m = startManager();
    m->LoadSmartBanner();
    run(0.5);
    auto banner = m->smartBanner;
    // isPaused is still false, and a return acts only when it is raised, so the same view must be
    // in place afterwards.
    engine.broadcastApplicationPause(false);
    EXPECT_EQ(m->smartBanner, banner);
    EXPECT_FALSE(Log::contains("Reklam Yokedildi"));
}

// isPaused is more than the background state: ShowBanner raises it and HideBanner lowers it, and
// the return from the background reads the same flag.
TEST_F(AdmanagerTest, ShowAndHideBannerSetTheRecreationFlag) {
    Admanager* m = startManager();
    m->ShowBanner();  // no banner yet: only the flag
    EXPECT_TRUE(m->isPaused);
    m->LoadSmartBanner();
    run(0.5);
    m->HideBanner();
    EXPECT_FALSE(m->isPaused);
    EXPECT_FALSE(m->smartBanner->isShowing());
    m->ShowBanner();
    EXPECT_TRUE(m->smartBanner->isShowing());
    EXPECT_TRUE(m->isPaused);
}

TEST_F(AdmanagerTest, ClosingAnInterstitialBringsTheTopBannerBackAsAReturnFromTheBackground) {
    Admanager* m = readyManager();
    m->HideBanner();  // level start
    // HideBanner has just lowered the flag, and showing the interstitial raises it again. That is
    // what lets the closing count as a return.
    m->ShowInterstitialAd();
    EXPECT_TRUE(m->isPaused);
    ASSERT_TRUE(click("AdsOverlay/Interstitial/Close"));
    // This test never loaded a top banner, so the one found here was made by the closing.
    ASSERT_TRUE(m->smartBanner);
    run(0.5);
    EXPECT_TRUE(m->smartBanner->isShowing());
}

TEST_F(AdmanagerTest, ASecondManagerRemovesItselfAndCallsGoToTheFirst) {
    const Json scene = Json::parse(R"({"name": "Menu", "objects": [
        {"name": "Admanager", "components": [{"type": "Admanager"}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "menu.json"));
    engine.frame();
    Admanager* first = Admanager::instance.get();
    ASSERT_NE(first, nullptr);

    // The first manager is kept across the load, so for a moment two objects carry the same name
    // and the same component.
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "menu.json"));  // back to the menu: it has a manager too
    GameObject* newcomer = nullptr;
    engine.forEachObject([&](GameObject& go) {
        // The name cannot tell the two apart, so the component is compared with the first manager.
        if (go.name == "Admanager" && go.GetComponent<Admanager>() != first)
            newcomer = &go;
    });
    ASSERT_NE(newcomer, nullptr);
    Ref<GameObject> newcomerRef = newcomer;
    // The newcomer gives way within this frame. It removes only its component: the object stays,
    // as the checks below show.
    engine.frame();
    EXPECT_EQ(Admanager::instance.get(), first);
    ASSERT_TRUE(newcomerRef);
    EXPECT_EQ(newcomerRef->GetComponent<Admanager>(), nullptr);
    EXPECT_EQ(count(kLoadingInterstitial, LogLevel::Info), 1);  // the newcomer never started

    // Callers go through the static instance, so what the menu calls after the second load still
    // lands on the first manager.
    Admanager::instance->HideMiddleBanner();
    Admanager::instance->LoadSmartBanner();
    EXPECT_TRUE(first->smartBanner);
}

TEST_F(AdmanagerTest, LoadMiddleBannerLogsTheGameTimeAndShowsTheRectangleBottomLeft) {
    Admanager* m = startManager();
    // Moves the clock off zero, so the time at the end of the line is a real value. It stands
    // still between frames, so the text built here matches the call that follows.
    run(1);
    const std::string expected =
        "LoadMiddleBanner yüklendi ve gösterillllllldi" + fmt::format("{}", Time::time());
    m->LoadMiddleBanner();
    EXPECT_EQ(count(expected, LogLevel::Info), 1) << messages().back();
    ASSERT_TRUE(m->bannerViewMiddle);
    EXPECT_EQ(m->bannerViewMiddle->adUnitId(), testConfig().mediumRectangleId);
    EXPECT_EQ(m->bannerViewMiddle->position(), ads::AdPosition::BottomLeft);
    EXPECT_EQ(m->bannerViewMiddle->size(), ads::AdSize::MediumRectangle);
    run(0.5);
    EXPECT_TRUE(m->bannerViewMiddle->isShowing());

    // The next loading panel: a new view, the old one (hidden by the level) left where it is.
    m->HideMiddleBanner();
    Ref<GameObject> old = m->bannerViewMiddle->placeholder();
    m->LoadMiddleBanner();
    run(0.5);
    // Unlike the top banner, the old rectangle is not destroyed by the next load. Its placeholder
    // lives on inactive, so it has to be hidden first or both would be up.
    EXPECT_TRUE(old);
    EXPECT_FALSE(old->activeSelf());
    EXPECT_TRUE(m->bannerViewMiddle->isShowing());
}

// No frame has run, so the time is 0 and is printed as a bare "0". The call also works before the
// manager has started.
TEST_F(AdmanagerTest, LoadMiddleBannerAtTheFirstFrameLogsTimeZero) {
    Admanager* m = GameObject::Create("Admanager")->AddComponent<Admanager>();
    m->LoadMiddleBanner();
    EXPECT_EQ(count("LoadMiddleBanner yüklendi ve gösterillllllldi0", LogLevel::Info), 1);
}

TEST_F(AdmanagerTest, ShowMiddleBannerGosterHidesThenReloadsAfterOneAndAHalfSecondsOfGameTime) {
    Admanager* m = startManager();
    m->LoadMiddleBanner();
    run(0.5);
    // Holds the old view, so that the end of the test can tell a newly loaded one from the same
    // one shown again.
    auto first = m->bannerViewMiddle;
    Log::clear();
    m->ShowMiddleBannerGoster();
    EXPECT_EQ(messages(), (std::vector<std::string>{"hide banner", "HideMiddleBanner"}));
    EXPECT_FALSE(first->isShowing());

    // The wait is in game time: it stands still while the game is paused.
    Time::setTimeScale(0);
    run(3);
    EXPECT_EQ(countStartingWith("LoadMiddleBanner"), 0);
    Time::setTimeScale(1);
    // At 60 frames a second the wait of 1.5 s is 90 frames: 88 stay short of it, and the three
    // more below make 91, just past it.
    engine.runFrames(88);  // 1.4666 s
    EXPECT_EQ(countStartingWith("LoadMiddleBanner"), 0);
    engine.runFrames(3);
    EXPECT_EQ(countStartingWith("LoadMiddleBanner yüklendi ve gösterillllllldi"), 1);
    EXPECT_NE(m->bannerViewMiddle, first);
}

TEST_F(AdmanagerTest, TheGameOverPanelHidesTheMediumRectangleTwice) {
    Admanager* m = startManager();
    m->LoadMiddleBanner();
    run(0.5);
    ASSERT_TRUE(m->bannerViewMiddle->isShowing());
    Log::clear();
    GameObject::Create("Gameover")->AddComponent<AD_GameOver>();
    engine.frame();
    // Both calls come within the panel's first frame. HideMiddleBanner logs each time, even when
    // the rectangle is already hidden, so the list has two entries.
    EXPECT_EQ(messages(), (std::vector<std::string>{"HideMiddleBanner", "HideMiddleBanner"}));
    EXPECT_FALSE(m->bannerViewMiddle->isShowing());
}

TEST_F(AdmanagerTest, TheGameOverPanelWithoutAManagerDoesNothing) {
    GameObject::Create("Gameover")->AddComponent<AD_GameOver>();
    engine.frame();
    // Not even "HideMiddleBanner" is logged, so the panel looks for a manager before it calls
    // anything.
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(AdmanagerTest, AnswersArrivingAfterTheManagerIsGoneOnlyLog) {
    Admanager* m = startManager();
    m->LoadSmartBanner();
    // Three loads are under way at this point: the interstitial, the rewarded video and the top
    // banner. Their answers come when the manager no longer exists, so the handlers must not rely
    // on it.
    Destroy(m->gameObject());
    engine.frame();
    // The slot empties by itself when the manager is destroyed, so callers can test it before use.
    EXPECT_FALSE(Admanager::instance);
    run(0.5);
    EXPECT_EQ(countStartingWith("Interstitial ad loaded with response : "), 1);
    EXPECT_EQ(countStartingWith("Rewarded ad loaded with response : "), 1);
    // The banner it left behind is a view without an owner: it shows, as on the phone.
    EXPECT_NE(engine.find("AdsOverlay/Banners/SmartBanner"), nullptr);
}

TEST_F(AdmanagerTest, AScenePutsItTogetherAndButtonsReachItsOperations) {
    const Json scene = Json::parse(R"({"name": "Menu", "objects": [
        {"name": "Admanager", "components": [{"type": "Admanager", "isPaused": true}]}]})");
    ASSERT_TRUE(engine.loadSceneFromJson(scene, "menu.json"));
    Admanager* m = engine.find("Admanager")->GetComponent<Admanager>();
    ASSERT_NE(m, nullptr);
    // The value from the scene is applied to the component, while the fields the scene leaves out,
    // such as axa below, keep what the configuration gave them.
    EXPECT_TRUE(m->isPaused);
    EXPECT_EQ(m->axa, testConfig().rewardedId);

    const TypeInfo* info = Registry::get().find("Admanager");
    ASSERT_NE(info, nullptr);
    // A field has to be registered under exactly this name for a scene to set it and for a dump to
    // write it.
    for (const char* field : {"adUnitId", "_adUnitId", "axa", "isAdMobInitialized", "isPaused"})
        EXPECT_NE(info->findField(field), nullptr) << field;
    Log::clear();
    // Calls the operation by its name, with no argument, as a button wired up in a scene does; the
    // logged line proves that it reached the manager.
    EXPECT_TRUE(Registry::get().invoke(*m, "HideMiddleBanner", nullptr));
    EXPECT_EQ(messages(), std::vector<std::string>{"HideMiddleBanner"});
    EXPECT_TRUE(Registry::get().has("AD_GameOver"));

    const Json dump = SceneLoader::dumpComponents(*m->gameObject());
    EXPECT_NE(dump.dump().find("\"_adUnitId\""), std::string::npos) << dump.dump();
}

}  // namespace
}  // namespace oto::ads_test
