// The ads stand-in as the ad manager uses it: configuration, when and how requests are answered,
// the full-screen ads covering the game, and the banners' placeholders on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/resources.h"
#include "platform/sdk/ads_config.h"
#include "tests/platform/sdk/ads_test_support.h"
#include "tests/support/engine_fixture.h"

namespace oto::ads_test {
namespace {

using Json = nlohmann::json;

// Outcome of one load, filled in by its callback. A request still waiting and one that failed both
// leave ad null, so a test must look at done first to tell them apart.
template <class Ad>
struct LoadResult {
    bool done = false;
    std::shared_ptr<Ad> ad;
    std::optional<ads::LoadAdError> error;
};

// Starts a load and returns at once with an empty result. The callback holds its own shared_ptr to
// it, so the result stays valid even if a test ends or lets go of it before the answer. Frames
// have to run before done can turn true.
template <class Ad>
std::shared_ptr<LoadResult<Ad>> load(const std::string& id) {
    auto r = std::make_shared<LoadResult<Ad>>();
    Ad::Load(id, ads::AdRequest{}, [r](std::shared_ptr<Ad> ad, const ads::LoadAdError* error) {
        r->done = true;
        r->ad = std::move(ad);
        // The error pointer is null when the load succeeded. It is copied, so the result does not
        // depend on how long the pointed-to error lives.
        if (error)
            r->error = *error;
    });
    return r;
}
// The id comes from testConfig() and not from the configuration in force, so a test that sets
// another delay, fill rate or cap still asks for the same ad unit.
auto loadInterstitial() {
    return load<ads::InterstitialAd>(testConfig().interstitialId);
}
auto loadRewarded() {
    return load<ads::RewardedAd>(testConfig().rewardedId);
}

// A configuration that parses, built anew on each call so a test can damage its own copy. It
// leaves out interstitialIntervalSeconds on purpose: the default of 90 is checked through its
// absence.
Json validConfigJson() {
    return Json::parse(R"({
      "topBannerId": "ca-app-pub-3940256099942544/9214589741",
      "interstitialId": "ca-app-pub-3940256099942544/1033173712",
      "rewardedId": "ca-app-pub-3940256099942544/5224354917",
      "mediumRectangleId": "ca-app-pub-3940256099942544/6300978111",
      "loadDelaySeconds": 2,
      "fillRate": 0.75,
      "rewardedSeconds": 4,
      "reward": {"type": "gems", "amount": 2.5},
      "adapters": [{"name": "A", "ready": true}, {"name": "B", "ready": false}]
    })");
}

// --- configuration

TEST(AdsConfig, ReadsEveryField) {
    ads::AdsConfig c = ads::parseAdsConfig(validConfigJson().dump(), "config/ads.json");
    ASSERT_TRUE(c.usable) << c.problem;
    EXPECT_EQ(c.topBannerId, "ca-app-pub-3940256099942544/9214589741");
    EXPECT_EQ(c.interstitialId, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(c.rewardedId, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(c.mediumRectangleId, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_DOUBLE_EQ(c.loadDelaySeconds, 2);
    EXPECT_DOUBLE_EQ(c.fillRate, 0.75);
    EXPECT_DOUBLE_EQ(c.rewardedSeconds, 4);
    EXPECT_DOUBLE_EQ(c.interstitialIntervalSeconds, 90) << "left out: the default cap";
    EXPECT_EQ(c.rewardType, "gems");
    EXPECT_DOUBLE_EQ(c.rewardAmount, 2.5);
    ASSERT_EQ(c.adapters.size(), 2u);
    EXPECT_EQ(c.adapters[0].name, "A");
    EXPECT_TRUE(c.adapters[0].ready);
    EXPECT_EQ(c.adapters[1].name, "B");
    EXPECT_FALSE(c.adapters[1].ready);
}

// Each case starts from the valid configuration and makes one change, so whatever the parser
// complains about must come from that change.
TEST(AdsConfig, ABrokenFileNamesTheFileAndTheField) {
    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* field;  // as the message quotes it
    };
    // The expected texts include the quotes around the field, and for nested values the whole
    // path. "adapters[1].ready" therefore also checks that the message points at the second
    // adapter and not just at the list.
    const std::vector<Case> cases = {
        {"missing id", [](Json& j) { j.erase("topBannerId"); }, "\"topBannerId\" is missing"},
        {"empty id", [](Json& j) { j["interstitialId"] = ""; }, "\"interstitialId\""},
        {"id not text", [](Json& j) { j["rewardedId"] = 42; }, "\"rewardedId\""},
        {"id with a space", [](Json& j) { j["mediumRectangleId"] = "ca-app-pub-1 /2"; },
         "\"mediumRectangleId\""},
        {"fill above 1", [](Json& j) { j["fillRate"] = 1.5; }, "\"fillRate\""},
        {"fill below 0", [](Json& j) { j["fillRate"] = -0.1; }, "\"fillRate\""},
        {"delay as text", [](Json& j) { j["loadDelaySeconds"] = "fast"; }, "\"loadDelaySeconds\""},
        {"negative video", [](Json& j) { j["rewardedSeconds"] = -1; }, "\"rewardedSeconds\""},
        {"cap as text", [](Json& j) { j["interstitialIntervalSeconds"] = "often"; },
         "\"interstitialIntervalSeconds\""},
        {"negative cap", [](Json& j) { j["interstitialIntervalSeconds"] = -5; },
         "\"interstitialIntervalSeconds\""},
        {"misspelt field", [](Json& j) { j["fillrate"] = 1; }, "\"fillrate\" is not a field"},
        {"reward not an object", [](Json& j) { j["reward"] = 10; }, "\"reward\""},
        {"reward without amount", [](Json& j) { j["reward"].erase("amount"); },
         "\"reward.amount\" is missing"},
        {"adapters not a list", [](Json& j) { j["adapters"] = "A"; }, "\"adapters\""},
        {"adapter without name", [](Json& j) { j["adapters"][0].erase("name"); }, "\"adapters[0].name\""},
        {"adapter state as text", [](Json& j) { j["adapters"][1]["ready"] = "yes"; },
         "\"adapters[1].ready\""},
    };
    for (const Case& c : cases) {
        Json j = validConfigJson();
        c.breakIt(j);
        ads::AdsConfig parsed = ads::parseAdsConfig(j.dump(), "config/ads.json");
        EXPECT_FALSE(parsed.usable) << c.what;
        // With a start position of 0, rfind can match only at the very beginning, so a result of 0
        // means the message starts with the file name. A match further along would not pass.
        EXPECT_EQ(parsed.problem.rfind("config/ads.json: ", 0), 0u) << c.what << ": " << parsed.problem;
        EXPECT_NE(parsed.problem.find(c.field), std::string::npos) << c.what << ": " << parsed.problem;
    }
    // The text breaks off after the colon, so it fails as JSON before there are fields to check.
    // The message can then name only the file.
    ads::AdsConfig notJson = ads::parseAdsConfig("{\"fillRate\": ", "config/ads.json");
    EXPECT_FALSE(notJson.usable);
    EXPECT_NE(notJson.problem.find("config/ads.json: the file is not valid JSON"), std::string::npos);
}

// Goes through a real engine start with the game's own assets instead of calling the parser, so it
// also covers finding the file and installing the result as ads::config().
TEST(AdsConfig, TheShippedFileIsUsableAndHoldsFourDistinctIds) {
    // Emptied first, so the check for errors at the end sees only what this start logged.
    Log::clear();
    EngineConfig cfg;
    cfg.assetsDir = OTOPARK_ASSETS_DIR;
    Engine engine(std::move(cfg));
    // Declared after the engine, so it is destroyed before it; locals go in reverse order.
    test::InstalledSystems systems{engine};
    const ads::AdsConfig& c = ads::config();
    ASSERT_TRUE(c.usable) << c.problem;
    // A set drops duplicates, so a size of 4 proves that no two formats share an id.
    std::set<std::string> ids = {c.topBannerId, c.interstitialId, c.rewardedId, c.mediumRectangleId};
    EXPECT_EQ(ids.size(), 4u);
    for (const std::string& id : ids)
        EXPECT_EQ(id.rfind("ca-app-pub-", 0), 0u) << id;
    EXPECT_FALSE(c.adapters.empty());
    EXPECT_FALSE(Log::contains("ads.json", LogLevel::Error));
}

TEST_F(AdsTest, ABrokenConfigurationMakesEveryLoadFailWithAReadableError) {
    expectErrors();
    // An empty object lacks every id, yet the message names topBannerId. The problem is logged as
    // soon as the configuration is set, before anything is loaded.
    system().setConfig(ads::parseAdsConfig("{}", "config/ads.json"));
    EXPECT_TRUE(Log::contains("config/ads.json: \"topBannerId\" is missing", LogLevel::Error));
    auto r = loadInterstitial();
    // Even with an unusable configuration the answer comes through the callback as time passes, so
    // callers need no separate path for this failure.
    run(0.5);
    ASSERT_TRUE(r->done);
    EXPECT_EQ(r->ad, nullptr);
    ASSERT_TRUE(r->error.has_value());
    EXPECT_EQ(r->error->GetCode(), ads::LoadAdError::kInternalError);
    EXPECT_NE(r->error->GetMessage().find("config/ads.json"), std::string::npos) << r->error->GetMessage();
}

// A plain TEST, because it needs an engine of its own that starts with a different assets folder.
TEST(AdsConfigFile, AMissingFileIsAnErrorNamingIt) {
    Log::clear();
    EngineConfig cfg;
    cfg.assetsDir = OTOPARK_FIXTURES_DIR;  // holds no config/ads.json
    Engine engine(std::move(cfg));
    test::InstalledSystems systems{engine};
    EXPECT_FALSE(ads::config().usable);
    EXPECT_TRUE(Log::contains("config/ads.json: the ad configuration file is missing", LogLevel::Error));
}

// --- answers to requests

TEST_F(AdsTest, ALoadIsAnsweredAfterItsDelayOfFrameTimeNeverInsideTheCall) {
    // At 1/60 s a frame, the count is the delay times 60: 0.25 s gives 15 frames and 1.0 s gives
    // 60. A delay of 0 still takes one frame, since an answer inside Load would reach callers
    // before the call had returned.
    struct Case {
        double delay;  // s
        int frames;    // of 1/60 s until the answer
    };
    for (Case c : {Case{0, 1}, Case{0.25, 15}, Case{0.5, 30}, Case{1.0, 60}}) {
        ads::AdsConfig cfg = testConfig();
        cfg.loadDelaySeconds = c.delay;
        ads::setConfig(cfg);
        auto r = loadInterstitial();
        EXPECT_FALSE(r->done) << "delay " << c.delay;
        // Stops one frame short, so the single frame after it pins the answer to an exact frame.
        // For delay 0 this runs no frames at all.
        engine.runFrames(c.frames - 1);
        EXPECT_FALSE(r->done) << "delay " << c.delay;
        engine.frame();
        EXPECT_TRUE(r->done) << "delay " << c.delay;
        EXPECT_NE(r->ad, nullptr);
    }
}

// Thirty frames of 1/60 s make the 0.5 s delay of the test configuration: after 29 nothing has
// come, and the next frame brings the ad. Time::time() still being 0 shows that no scaled time
// passed meanwhile, so the delay cannot have been counted in it.
TEST_F(AdsTest, LoadsCountUnscaledTimeSoAFrozenGameStillGetsItsAds) {
    Time::setTimeScale(0);
    auto r = loadRewarded();
    engine.runFrames(29);
    EXPECT_FALSE(r->done);
    engine.frame();
    EXPECT_TRUE(r->done);
    EXPECT_NE(r->ad, nullptr);
    EXPECT_EQ(Time::time(), 0.0f);
}

TEST_F(AdsTest, OfflineLoadsFailWithANetworkError) {
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    auto offline = loadInterstitial();
    run(0.5);
    ASSERT_TRUE(offline->done);
    EXPECT_EQ(offline->ad, nullptr);
    ASSERT_TRUE(offline->error.has_value());
    EXPECT_EQ(offline->error->GetCode(), ads::LoadAdError::kNetworkError);
    EXPECT_EQ(offline->error->GetMessage(), "Network error: the device is not connected to the internet.");
    EXPECT_NE(offline->error->ToString().find("Code: 2"), std::string::npos);

    // The network counts when the answer comes: back online before it, the request is filled.
    auto later = loadInterstitial();
    // Half of the 0.5 s delay passes offline and the other half online. The request was made
    // without a network but is answered with one, and it gets its ad.
    run(0.25);
    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaCarrierDataNetwork);
    run(0.25);
    ASSERT_TRUE(later->done);
    EXPECT_NE(later->ad, nullptr);
}

TEST_F(AdsTest, AnEmptyAdUnitIdIsAnInvalidRequest) {
    auto r = load<ads::InterstitialAd>("");
    run(0.5);
    ASSERT_TRUE(r->error.has_value());
    EXPECT_EQ(r->error->GetCode(), ads::LoadAdError::kInvalidRequest);
}

struct FillCase {
    double rate;
    const char* pattern;  // Y filled, N no fill, for six requests in a row
};

// Joins the ads fixture with a parameter, so the test below runs once for each FillCase with a
// fresh fixture.
class FillRateTest : public AdsTest, public ::testing::WithParamInterface<FillCase> {};

// Filling follows a count, not chance, so the same rate gives the same sequence on each run. The
// first request is filled and later ones are spread evenly: at 0.25 the first and fifth of six get
// an ad (YNNNYN), at 0.5 every second one (YNYNYN). An extra request of the same format before or
// within the loop would shift the pattern.
TEST_P(FillRateTest, FillsTheConfiguredShareInAFixedPattern) {
    ads::AdsConfig cfg = testConfig();
    cfg.fillRate = GetParam().rate;
    ads::setConfig(cfg);
    std::vector<std::shared_ptr<LoadResult<ads::InterstitialAd>>> results;
    // Keeps the views alive so their state can be read after the run; banner loads have no
    // callback here to record it.
    std::vector<std::shared_ptr<ads::BannerView>> banners;
    for (int i = 0; i < 6; ++i) {
        results.push_back(loadInterstitial());
        // Banner requests in between do not use up the interstitials' share.
        banners.push_back(
            std::make_shared<ads::BannerView>("b", ads::AdSize::SmartBanner, ads::AdPosition::Top));
        banners.back()->LoadAd(ads::AdRequest{});
    }
    // All twelve requests were made without a frame in between, so one wait of the full delay
    // answers them all.
    run(0.5);
    std::string pattern;
    for (auto& r : results) {
        ASSERT_TRUE(r->done);
        pattern += r->ad ? 'Y' : 'N';
        if (!r->ad) {
            EXPECT_EQ(r->error->GetCode(), ads::LoadAdError::kNoFill);
            EXPECT_EQ(r->error->GetMessage(), "No fill: the ad network had no ad for this request.");
        }
    }
    EXPECT_EQ(pattern, GetParam().pattern);
    std::string bannerPattern;
    for (auto& b : banners)
        bannerPattern += b->isLoaded() ? 'Y' : 'N';
    // The same pattern as the interstitials, although the two kinds were requested in turn. With
    // one shared count at rate 0.5, the interstitials would have taken all the fills and the
    // banners none.
    EXPECT_EQ(bannerPattern, GetParam().pattern);
}

// Rates 1 and 0 cover the ends, where no request or each request goes unfilled; the two fractions
// show the spacing.
INSTANTIATE_TEST_SUITE_P(Rates, FillRateTest,
                         ::testing::Values(FillCase{1, "YYYYYY"}, FillCase{0, "NNNNNN"},
                                           FillCase{0.5, "YNYNYN"}, FillCase{0.25, "YNNNYN"}));

TEST_F(AdsTest, ResponsesDescribeThemselves) {
    auto a = loadInterstitial();
    auto b = loadInterstitial();
    run(0.5);
    ASSERT_TRUE(a->ad && b->ad);
    const std::string text = a->ad->GetResponseInfo().ToString();
    EXPECT_NE(text.find(testConfig().interstitialId), std::string::npos) << text;
    // The first adapter that started is the one that served.
    EXPECT_EQ(a->ad->GetResponseInfo().GetMediationAdapterClassName(),
              "com.google.android.gms.ads.MobileAds");
    // Both ads come from the same ad unit, so the response id has to belong to the single response
    // and not to the unit.
    EXPECT_NE(a->ad->GetResponseInfo().GetResponseId(), b->ad->GetResponseInfo().GetResponseId());
}

// The callback writes to a local by reference, which holds because the frame that calls it runs
// inside this test. The adapter that is not ready is reported too, in its configured place,
// instead of being left out.
TEST_F(AdsTest, StartUpReportsTheConfiguredAdaptersInOrderAtTheNextFrame) {
    std::vector<std::pair<std::string, ads::AdapterState>> seen;
    ads::MobileAds::Initialize([&](const ads::InitializationStatus& s) {
        for (const auto& [name, status] : s.getAdapterStatusMap())
            seen.emplace_back(name, status.InitializationState);
    });
    EXPECT_TRUE(seen.empty());
    engine.frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("com.example.FirstAdapter"), ads::AdapterState::NotReady));
    EXPECT_EQ(seen[1],
              std::make_pair(std::string("com.google.android.gms.ads.MobileAds"), ads::AdapterState::Ready));
}

// --- full-screen ads

TEST_F(AdsTest, AnAdShowsOnceAndNotAfterItIsDestroyed) {
    // Two ads, one for each way of becoming unusable: a is used up by being shown, b is destroyed
    // without ever being shown.
    auto a = loadInterstitial();
    auto b = loadInterstitial();
    run(0.5);
    ASSERT_TRUE(a->ad && b->ad);
    EXPECT_TRUE(a->ad->CanShowAd());
    a->ad->Show();
    // The ad counts as used from the moment it appears, not from when it is closed.
    EXPECT_FALSE(a->ad->CanShowAd());
    // Closed before the second attempt, so the refusal can only come from the ad having been shown
    // already and not from another ad on screen.
    system().closeFullScreen();
    a->ad->Show();  // a second time: refused
    EXPECT_FALSE(system().fullScreenShowing());
    EXPECT_TRUE(
        Log::contains("the interstitial ad cannot be shown: it was shown already", LogLevel::Warning));

    b->ad->Destroy();
    EXPECT_FALSE(b->ad->CanShowAd());
    b->ad->Show();
    EXPECT_FALSE(system().fullScreenShowing());
}

TEST_F(AdsTest, AnInterstitialCoversTheGamePausesItAndGivesBackItsTimeScale) {
    // A game button under the whole screen, and a component that hears pause reports.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* buttonObject = GameObject::Create("GameButton");
    auto* rt = buttonObject->AddComponent<RectTransform>();
    rt->SetParent(canvas->transform(), false);
    // Anchors at opposite corners with no size delta stretch the button over the whole canvas, so
    // a click anywhere on the screen would reach it if nothing lay on top.
    rt->setAnchorMin({0, 0});
    rt->setAnchorMax({1, 1});
    rt->setSizeDelta({0, 0});
    buttonObject->AddComponent<Image>();
    int gameClicks = 0;
    buttonObject->AddComponent<Button>()->onClick.AddListener([&] { ++gameClicks; });
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    engine.frame();

    // A value other than the default 1, so giving back the old scale cannot be confused with
    // resetting it.
    Time::setTimeScale(0.5f);
    auto r = loadInterstitial();
    run(0.5);
    ASSERT_TRUE(r->ad);
    r->ad->Show();
    EXPECT_TRUE(system().fullScreenShowing());
    // The recorder notes the time scale it sees at each report. "pause 0.5" with a scale of 0
    // right after it means the game hears of the pause before time is frozen.
    EXPECT_EQ(recorder->events, std::vector<std::string>{"pause 0.5"});
    EXPECT_EQ(Time::timeScale(), 0.0f);
    ASSERT_NE(engine.find("AdsOverlay/Interstitial"), nullptr);
    EXPECT_EQ(engine.find("AdsOverlay/Rewarded"), nullptr);

    // Game time stands still while the ad is up, and taps land on the ad, not on the game.
    const float before = Time::time();
    run(2);
    EXPECT_EQ(Time::time(), before);
    // The middle of the screen: the tap does not reach the game, and it does not close the ad
    // either. Only the Close button does that.
    clickAt({960, 540});
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(system().fullScreenShowing());

    ASSERT_TRUE(click("AdsOverlay/Interstitial/Close"));
    EXPECT_FALSE(system().fullScreenShowing());
    EXPECT_EQ(Time::timeScale(), 0.5f);
    // "resume 0.5" shows the scale is already back when the game hears that it resumes.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pause 0.5", "resume 0.5"}));
    EXPECT_EQ(engine.find("AdsOverlay/Interstitial"), nullptr);
    // The same point as before now reaches the button, which proves that the earlier count of 0
    // was due to the ad and not to a click that missed.
    clickAt({960, 540});
    EXPECT_EQ(gameClicks, 1);
}

// The scale to give back is taken after the pause report, not before it. Here the scale is 1, the
// recorder sets 0 when it hears the pause, and closing gives back 0. Had the scale been saved
// before the report, closing would bring back 1 and start the game behind its open menu.
TEST_F(AdsTest, ClosingGivesBackTheTimeScaleTheGameSetWhenItHeardItWasPaused) {
    // A game that opens its pause menu (time scale 0) when it goes to the background keeps it.
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    recorder->timeScaleOnPause = 0;
    engine.frame();
    auto r = loadInterstitial();
    run(0.5);
    r->ad->Show();
    system().closeFullScreen();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pause 0", "resume 0"}));
}

TEST_F(AdsTest, DestroyingTheAdOnScreenLeavesItUpUntilClosed) {
    auto r = loadInterstitial();
    run(0.5);
    r->ad->Show();
    r->ad->Destroy();
    // Drops the test's last reference as well, so the ad on screen must not depend on the ad
    // object for staying up, closing or giving back the time scale.
    r->ad.reset();
    run(1);
    EXPECT_TRUE(system().fullScreenShowing());
    ASSERT_TRUE(click("AdsOverlay/Interstitial/Close"));
    EXPECT_FALSE(system().fullScreenShowing());
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The cap is counted in play time since the last interstitial. The 20 s with the ad up would
// exceed the 10 s cap if they counted, yet the next ad is still refused after closing. At 9.8 s of
// play it is refused, and at 10.1 s it is allowed; the margins keep the test clear of the exact
// frame.
TEST_F(AdsTest, AFrequencyCapAllowsOneInterstitialPerIntervalOfPlay) {
    ads::AdsConfig cfg = testConfig();
    cfg.interstitialIntervalSeconds = 10;
    ads::setConfig(cfg);
    // All three ads are loaded before anything is shown, so waiting for a load adds no play time
    // to the count.
    auto first = loadInterstitial();
    auto second = loadInterstitial();
    auto video = loadRewarded();
    run(0.5);
    ASSERT_TRUE(first->ad && second->ad && video->ad);
    EXPECT_TRUE(second->ad->CanShowAd()) << "nothing shown yet: no cap";
    first->ad->Show();
    run(20);  // time with the ad on screen is not play
    system().closeFullScreen();
    EXPECT_FALSE(second->ad->CanShowAd()) << "answered as not ready";
    run(9.8);
    EXPECT_FALSE(second->ad->CanShowAd());
    // Show applies the cap itself, so a caller that skips CanShowAd is refused as well. The
    // refusal does not use up the ad, which is shown further down.
    second->ad->Show();
    EXPECT_FALSE(system().fullScreenShowing());
    EXPECT_TRUE(Log::contains("the interstitial ad cannot be shown: the frequency cap", LogLevel::Warning));
    EXPECT_TRUE(video->ad->CanShowAd()) << "the rewarded video has no cap";
    run(0.3);
    EXPECT_TRUE(second->ad->CanShowAd()) << "ten seconds of play later";
    second->ad->Show();
    EXPECT_EQ(system().fullScreenFormat(), ads::AdFormat::Interstitial);
}

// A second ad is refused, not queued: it does not appear by itself after the first closes and
// needs another Show.
TEST_F(AdsTest, OneFullScreenAdAtATime) {
    auto a = loadInterstitial();
    auto b = loadRewarded();
    run(0.5);
    a->ad->Show();
    b->ad->Show([](const ads::Reward&) {});
    EXPECT_EQ(system().fullScreenFormat(), ads::AdFormat::Interstitial);
    EXPECT_TRUE(b->ad->CanShowAd());  // refused, so still unused
    system().closeFullScreen();
    b->ad->Show([](const ads::Reward&) {});
    EXPECT_EQ(system().fullScreenFormat(), ads::AdFormat::Rewarded);
}

TEST_F(AdsTest, ARewardedVideoPaysOnlyOnceItRanItsCourse) {
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    engine.frame();
    auto early = loadRewarded();
    auto full = loadRewarded();
    run(0.5);
    ASSERT_TRUE(early->ad && full->ad);
    // Rewards go into the same list as the pause reports, so one comparison checks both whether a
    // reward was paid and where it falls between pause and resume.
    auto onReward = [recorder](const ads::Reward& r) {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%g", r.Amount);
        recorder->events.push_back("reward " + r.Type + " " + amount);
    };

    // Closed half-way: nothing paid.
    early->ad->Show(onReward);
    ASSERT_NE(engine.find("AdsOverlay/Rewarded/Countdown"), nullptr);
    EXPECT_EQ(system().overlay().countdown(), "Reward in 3 s");
    run(1.5);
    EXPECT_NEAR(system().rewardSecondsLeft(), 1.5, 1e-4);
    // The text rounds up to whole seconds: with 1.5 s left of 3 it says 2, so it does not announce
    // 0 while time remains.
    EXPECT_EQ(system().overlay().countdown(), "Reward in 2 s");
    ASSERT_TRUE(click("AdsOverlay/Rewarded/Close"));
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"pause 1", "resume 1"}));

    // Watched to the end (game time frozen all along): paid, before the game hears it resumes.
    full->ad->Show(onReward);
    // The full 3 s of the video. They pass although the ad has frozen game time, so the countdown
    // must run on unscaled time.
    run(3);
    EXPECT_EQ(system().rewardSecondsLeft(), 0);
    EXPECT_EQ(system().overlay().countdown(), "Reward earned. Close the ad to collect it.");
    ASSERT_TRUE(click("AdsOverlay/Rewarded/Close"));
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"pause 1", "resume 1", "pause 1", "reward coins 10", "resume 1"}));
}

TEST_F(AdsTest, TheOverlayOutlivesSceneLoads) {
    auto r = loadInterstitial();
    run(0.5);
    r->ad->Show();
    ASSERT_TRUE(engine.loadSceneFromJson(Json::parse(R"({"name": "Next", "objects": [{"name": "Thing"}]})"),
                                         "next.json"));
    // One frame for the scene change to settle before looking for the ad, which must have survived
    // and still answer clicks.
    engine.frame();
    EXPECT_NE(engine.find("AdsOverlay/Interstitial/Close"), nullptr);
    ASSERT_TRUE(click("AdsOverlay/Interstitial/Close"));
    EXPECT_FALSE(system().fullScreenShowing());
}

// --- banners

TEST_F(AdsTest, BannerPlaceholdersHaveAPhonesSizeAndPlaceOnEveryScreen) {
    struct Case {
        int width, height;
    };
    // Both screens are 360 dp high, so a dp is 3 pixels at 1080 and 2 at 720. The top banner's 50
    // dp become 150 or 100 pixels, and the rectangle's 300 x 250 dp become 900 x 750 or 600 x 500.
    for (Case c : {Case{1920, 1080}, Case{1280, 720}}) {
        engine.setScreenSize(c.width, c.height);
        engine.frame();
        const float dp = float(c.height) / 360.0f;  // screen pixels per dp on a landscape screen
        auto top = std::make_shared<ads::BannerView>("top", ads::AdSize::SmartBanner, ads::AdPosition::Top);
        auto mrec = std::make_shared<ads::BannerView>("mrec", ads::AdSize::MediumRectangle,
                                                      ads::AdPosition::BottomLeft);
        top->LoadAd(ads::AdRequest{});
        mrec->LoadAd(ads::AdRequest{});
        run(0.5);
        ASSERT_TRUE(top->isShowing() && mrec->isShowing());

        auto rectOf = [](const ads::BannerView& b) {
            return dynamic_cast<RectTransform*>(b.placeholder()->transform())->screenRect();
        };
        const Rect t = rectOf(*top);
        EXPECT_NEAR(t.x, 0, 0.01) << c.width;
        EXPECT_NEAR(t.width, c.width, 0.01) << c.width;
        EXPECT_NEAR(t.height, 50 * dp, 0.01) << c.width;
        // Screen rectangles count y upwards from the bottom, so a banner at the top ends at the
        // screen height, while the bottom-left one starts at 0.
        EXPECT_NEAR(t.yMax(), c.height, 0.01) << c.width;
        EXPECT_NEAR(top->GetHeightInPixels(), 50 * dp, 0.01);
        EXPECT_NEAR(top->GetWidthInPixels(), c.width, 0.01);

        const Rect m = rectOf(*mrec);
        EXPECT_NEAR(m.x, 0, 0.01) << c.width;
        EXPECT_NEAR(m.y, 0, 0.01) << c.width;
        EXPECT_NEAR(m.width, 300 * dp, 0.01) << c.width;
        EXPECT_NEAR(m.height, 250 * dp, 0.01) << c.width;
        EXPECT_NEAR(mrec->GetWidthInPixels(), 300 * dp, 0.01);

        // A banner sits over the game's canvases and takes the taps on it.
        EXPECT_EQ(eventSystem().raycast(m.center()), mrec->placeholder());
        // Removes both views so that the next screen size starts without the banners of this one.
        top->Destroy();
        mrec->Destroy();
    }
}

TEST_F(AdsTest, ABannerFollowsTheWindowWhenItResizes) {
    auto top = std::make_shared<ads::BannerView>("top", ads::AdSize::SmartBanner, ads::AdPosition::Top);
    top->LoadAd(ads::AdRequest{});
    run(0.5);
    // Only the width changes, so a dp stays at 3 pixels: the banner grows to 2400 wide but keeps
    // its height of 150. It needs a single frame and no new load.
    engine.setScreenSize(2400, 1080);
    engine.frame();
    const Rect r = dynamic_cast<RectTransform*>(top->placeholder()->transform())->screenRect();
    EXPECT_NEAR(r.width, 2400, 0.01);
    EXPECT_NEAR(r.height, 150, 0.01);
    EXPECT_NEAR(r.yMax(), 1080, 0.01);
}

TEST_F(AdsTest, ABannerShowsItselfOnceLoadedUnlessHiddenBefore) {
    auto shown = std::make_shared<ads::BannerView>("a", ads::AdSize::SmartBanner, ads::AdPosition::Top);
    auto hidden =
        std::make_shared<ads::BannerView>("b", ads::AdSize::MediumRectangle, ads::AdPosition::BottomLeft);
    // The placeholder exists from construction on, but stays inactive until an ad arrives.
    ASSERT_NE(shown->placeholder(), nullptr);
    EXPECT_EQ(shown->placeholder()->transform()->parent()->gameObject()->path(), "AdsOverlay/Banners");
    shown->LoadAd(ads::AdRequest{});
    hidden->LoadAd(ads::AdRequest{});
    // Hidden while the ad is still on its way. The load goes on and ends loaded but not showing,
    // so the later Show works at once without another request.
    hidden->Hide();
    EXPECT_FALSE(shown->placeholder()->activeSelf());  // nothing to show before the ad arrives
    run(0.5);
    EXPECT_TRUE(shown->isShowing());
    EXPECT_TRUE(shown->placeholder()->activeInHierarchy());
    EXPECT_TRUE(hidden->isLoaded());
    EXPECT_FALSE(hidden->isShowing());
    EXPECT_FALSE(hidden->placeholder()->activeSelf());

    hidden->Show();
    EXPECT_TRUE(hidden->placeholder()->activeInHierarchy());
    shown->Hide();
    EXPECT_FALSE(shown->placeholder()->activeSelf());
}

TEST_F(AdsTest, ABannerThatFailsShowsNothing) {
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    auto b = std::make_shared<ads::BannerView>("top", ads::AdSize::SmartBanner, ads::AdPosition::Top);
    b->LoadAd(ads::AdRequest{});
    run(0.5);
    EXPECT_FALSE(b->isLoaded());
    EXPECT_FALSE(b->placeholder()->activeSelf());
    // An offline banner load is logged at Info level, not as an error.
    EXPECT_TRUE(Log::contains("failed to load: Network error", LogLevel::Info));
}

TEST_F(AdsTest, DestroyRemovesTheViewEvenWithItsAdStillOnTheWay) {
    auto b = std::make_shared<ads::BannerView>("top", ads::AdSize::SmartBanner, ads::AdPosition::Top);
    b->LoadAd(ads::AdRequest{});
    // A Ref turns false once its object is gone, which lets the test watch the placeholder after
    // the banner has dropped it. The frame after Destroy gives the removal time to take effect.
    Ref<GameObject> view = b->placeholder();
    ASSERT_TRUE(view);
    b->Destroy();
    engine.frame();
    EXPECT_FALSE(view);
    EXPECT_EQ(b->placeholder(), nullptr);
    run(0.5);  // the answer comes for a view that is gone
    EXPECT_FALSE(b->isShowing());
    b->LoadAd(ads::AdRequest{});
    EXPECT_TRUE(Log::contains("LoadAd on a destroyed banner view is ignored", LogLevel::Warning));
    // The ignored LoadAd left nothing in the queue, and neither did the request made before
    // Destroy.
    EXPECT_EQ(system().pendingLoads(), 0u);
}

// Releasing the last handle is not the same as Destroy. The handle goes before the answer arrives,
// and the load still completes and puts the banner on screen.
TEST_F(AdsTest, AViewLetGoOfStaysOnScreenAsOnThePhone) {
    auto b =
        std::make_shared<ads::BannerView>("mrec", ads::AdSize::MediumRectangle, ads::AdPosition::BottomLeft);
    b->LoadAd(ads::AdRequest{});
    Ref<GameObject> view = b->placeholder();
    b.reset();
    run(0.5);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->activeInHierarchy());
}

// The loads start at 0 and 0.25 s, so their answers would be due at 0.5 and 0.75 s. At 0.5 s the
// view is still not loaded, because the second load replaced the first; at 0.75 s it shows.
TEST_F(AdsTest, ALaterLoadOfTheSameViewIsTheOneThatCounts) {
    auto b = std::make_shared<ads::BannerView>("top", ads::AdSize::SmartBanner, ads::AdPosition::Top);
    b->LoadAd(ads::AdRequest{});
    run(0.25);
    b->LoadAd(ads::AdRequest{});  // the refresh: the first answer no longer matters
    run(0.25);
    EXPECT_FALSE(b->isLoaded());
    run(0.25);
    EXPECT_TRUE(b->isShowing());
}

}  // namespace
}  // namespace oto::ads_test
