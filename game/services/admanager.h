#pragma once
// The one ad manager of the game: loads the interstitial and the rewarded video ahead of time, shows
// them on request, keeps the top banner of the menu and the medium rectangle of the loading panel,
// and logs every step. It never blocks the game and pays no reward itself. Reached through
// Admanager::instance; created with the first scene that holds it and kept across scene loads.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace oto {

namespace ads {
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace ads

class Admanager : public Component {
  public:
    static inline Ref<Admanager> instance;

    std::string adUnitId;   // top banner
    std::string _adUnitId;  // interstitial
    std::string axa;        // rewarded video

    std::shared_ptr<ads::BannerView> smartBanner;
    std::shared_ptr<ads::BannerView> topBanner;  // never created in this game
    std::shared_ptr<ads::BannerView> bannerViewMiddle;
    std::shared_ptr<ads::InterstitialAd> _interstitialAd;
    std::shared_ptr<ads::RewardedAd> _rewardedAd;
    bool isAdMobInitialized = false;
    bool isPaused = false;

    Admanager();

    void LoadSmartBanner();
    void ShowBanner();
    void HideBanner();
    void LoadMiddleBanner();
    void ShowMiddleBannerGoster();
    void HideMiddleBanner();
    void LoadInterstitialAd();
    void ShowInterstitialAd();
    void LoadRewardedAd();
    void ShowRewardedAd();
    // The rewarded video for a game reward (the finish panels' extra-reward buttons): shows it if one
    // is ready and runs `onEarned` when the video pays, never when it is closed early. Unlike
    // ShowRewardedAd it starts loading the next video at once, so the next finish can offer its
    // extras again. False when no video was ready.
    bool ShowRewardedAdFor(std::function<void()> onEarned);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace oto
