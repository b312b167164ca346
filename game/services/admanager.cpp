#include "game/services/admanager.h"

#include <fmt/format.h>

#include "platform/core/coroutine.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/sdk/ads_config.h"
#include "platform/sdk/mobile_ads.h"

namespace oto {

namespace {

// The SDK answers later, possibly after this manager is gone (a test's engine ending, a duplicate):
// callbacks hold a weak handle and only log when there is no manager left to store into.
using Self = Ref<Admanager>;

Coroutine reloadMiddleBannerLater(Self self) {
    co_await WaitForSeconds{1.5f};
    if (Admanager* m = self.get())
        m->LoadMiddleBanner();
}

}  // namespace

Admanager::Admanager() {
    // The placements' ids come from the ad configuration (assets/config/ads.json).
    if (!Engine::exists())
        return;
    const ads::AdsConfig& c = ads::config();
    adUnitId = c.topBannerId;
    _adUnitId = c.interstitialId;
    axa = c.rewardedId;
}

void Admanager::Awake() {
    if (instance && instance.get() != this) {
        // The manager of an earlier scene lives on; this one goes without starting anything.
        setEnabled(false);
        Destroy(this);
        return;
    }
    instance = this;
}

void Admanager::Start() {
    DontDestroyOnLoad(gameObject());
    ads::MobileAds::Initialize([self = Self(this)](const ads::InitializationStatus& status) {
        Admanager* m = self.get();
        for (const auto& [name, adapter] : status.getAdapterStatusMap()) {
            const bool ready = adapter.InitializationState == ads::AdapterState::Ready;
            Log::info("Adapter: " + name + (ready ? " is initialized." : " not ready."));
            if (m)
                m->isAdMobInitialized = ready;
        }
    });
    LoadInterstitialAd();
    LoadRewardedAd();
}

void Admanager::OnApplicationPause(bool paused) {
    if (!paused && isPaused) {
        if (smartBanner) {
            smartBanner->Destroy();
            smartBanner.reset();
            Log::info("Reklam Yokedildi");  // "ad destroyed": the game's own log line, kept as it is
        }
        LoadSmartBanner();
    }
    isPaused = paused;
}

// --- top banner

void Admanager::LoadSmartBanner() {
    if (smartBanner) {
        smartBanner->Destroy();
        smartBanner.reset();
    }
    smartBanner = std::make_shared<ads::BannerView>(adUnitId, ads::AdSize::SmartBanner, ads::AdPosition::Top);
    smartBanner->LoadAd(ads::AdRequest{});
}

void Admanager::ShowBanner() {
    if (smartBanner)
        smartBanner->Show();
    isPaused = true;
}

void Admanager::HideBanner() {
    if (smartBanner)
        smartBanner->Hide();
    isPaused = false;
}

// --- medium rectangle

void Admanager::LoadMiddleBanner() {
    // "loaded and shown", with its stretched spelling and no space before the time: the game's own line.
    Log::info(fmt::format("LoadMiddleBanner yüklendi ve gösterillllllldi{}", Time::time()));
    // The view it replaces is not destroyed: it is normally hidden already.
    bannerViewMiddle = std::make_shared<ads::BannerView>(
        ads::config().mediumRectangleId, ads::AdSize::MediumRectangle, ads::AdPosition::BottomLeft);
    bannerViewMiddle->LoadAd(ads::AdRequest{});
}

void Admanager::ShowMiddleBannerGoster() {
    if (bannerViewMiddle)
        bannerViewMiddle->Show();
    Log::info("hide banner");
    HideMiddleBanner();
    StartCoroutine(reloadMiddleBannerLater(Self(this)));
}

void Admanager::HideMiddleBanner() {
    Log::info("HideMiddleBanner");
    if (bannerViewMiddle)
        bannerViewMiddle->Hide();
}

// --- interstitial

void Admanager::LoadInterstitialAd() {
    if (_interstitialAd) {
        // An ad already handed to the SDK for showing stays on screen; only this handle goes.
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    Log::info("Loading the interstitial ad.");
    ads::InterstitialAd::Load(
        _adUnitId, ads::AdRequest{},
        [self = Self(this)](std::shared_ptr<ads::InterstitialAd> ad, const ads::LoadAdError* error) {
            if (!ad || error) {
                Log::error("interstitial ad failed to load an ad with error : " +
                           (error ? error->GetMessage() : std::string()));
                return;
            }
            Log::info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
            if (Admanager* m = self.get())
                m->_interstitialAd = ad;
        });
}

void Admanager::ShowInterstitialAd() {
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        Log::info("Showing interstitial ad.");
        _interstitialAd->Show();
    } else {
        Log::error("Interstitial ad is not ready yet.");
    }
    LoadInterstitialAd();
}

// --- rewarded video

void Admanager::LoadRewardedAd() {
    if (_rewardedAd) {
        _rewardedAd->Destroy();
        _rewardedAd.reset();
    }
    Log::info("Loading the rewarded ad.");
    ads::RewardedAd::Load(
        axa, ads::AdRequest{},
        [self = Self(this)](std::shared_ptr<ads::RewardedAd> ad, const ads::LoadAdError* error) {
            if (!ad || error) {
                Log::error("Rewarded ad failed to load an ad with error : " +
                           (error ? error->GetMessage() : std::string()));
                return;
            }
            Log::info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
            if (Admanager* m = self.get())
                m->_rewardedAd = ad;
        });
}

namespace {
void logReward(const ads::Reward& reward) {
    Log::info(
        fmt::format("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.Type, reward.Amount));
}
}  // namespace

void Admanager::ShowRewardedAd() {
    if (!_rewardedAd || !_rewardedAd->CanShowAd())
        return;
    // No game reward is attached: the callback only reports what the network paid.
    _rewardedAd->Show(logReward);
}

bool Admanager::ShowRewardedAdFor(std::function<void()> onEarned) {
    if (!_rewardedAd || !_rewardedAd->CanShowAd())
        return false;
    _rewardedAd->Show([cb = std::move(onEarned)](const ads::Reward& reward) {
        logReward(reward);
        if (cb)
            cb();
    });
    // The video on screen keeps its callback; only this handle goes, and the next video loads.
    LoadRewardedAd();
    return true;
}

}  // namespace oto
