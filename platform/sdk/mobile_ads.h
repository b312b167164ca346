#pragma once
// Stand-in for the mobile-ads SDK: start-up with the mediation adapters' states, banners, the
// full-screen interstitial and the rewarded video. Nothing leaves the machine: a request "reaches
// the network" after loadDelaySeconds of unscaled frame time (config/ads.json), fails when the
// device is offline or when the configured fill rate says the network had no ad, and a shown ad is
// drawn by our own UI (a labelled placeholder; ads_overlay.h). Every callback arrives on the main
// thread at the start of a later frame, never inside the call that asked for it.
//
//   MobileAds::Initialize([](const InitializationStatus& s) { … s.getAdapterStatusMap() … });
//   auto banner = std::make_shared<BannerView>(id, AdSize::SmartBanner, AdPosition::Top);
//   banner->LoadAd(AdRequest{});             // shows itself once loaded (unless hidden)
//   InterstitialAd::Load(id, AdRequest{}, [](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {…});
//   if (ad->CanShowAd()) ad->Show();         // the player closes it
//
// A full-screen ad covers the game the way it does on a phone: the app hears it goes to the
// background (OnApplicationPause(true)) and game time stands still until the player closes it.
// Destroying an ad object that is on screen releases the object only; the ad stays up until closed.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/ads_config.h"

namespace oto {
class GameObject;
}

namespace oto::ads {

class AdsSystem;

// --- start-up

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    AdapterState InitializationState = AdapterState::NotReady;
    std::string Description;
    int Latency = 0;  // ms the adapter took to start
};

class InitializationStatus {
  public:
    using AdapterStatusMap = std::vector<std::pair<std::string, AdapterStatus>>;
    explicit InitializationStatus(AdapterStatusMap map) : m_map(std::move(map)) {}
    // Adapter name → status, in the order the adapters are configured.
    const AdapterStatusMap& getAdapterStatusMap() const { return m_map; }

  private:
    AdapterStatusMap m_map;
};

struct MobileAds {
    // Starts the SDK; the callback reports every configured adapter at the next frame.
    static void Initialize(std::function<void(const InitializationStatus&)> onInitComplete);
};

// --- requests and their results

struct AdRequest {};  // targeting and extras: none used by the game

class LoadAdError {
  public:
    // The ad network's codes.
    static constexpr int kInternalError = 0, kInvalidRequest = 1, kNetworkError = 2, kNoFill = 3;

    LoadAdError(int code, std::string message) : m_code(code), m_message(std::move(message)) {}
    int GetCode() const { return m_code; }
    std::string GetDomain() const { return "com.google.android.gms.ads"; }
    std::string GetMessage() const { return m_message; }
    std::string ToString() const;

  private:
    int m_code;
    std::string m_message;
};

class ResponseInfo {
  public:
    ResponseInfo() = default;
    ResponseInfo(std::string responseId, std::string adapterClassName, std::string adUnitId)
        : m_responseId(std::move(responseId)),
          m_adapter(std::move(adapterClassName)),
          m_adUnitId(std::move(adUnitId)) {}
    std::string GetResponseId() const { return m_responseId; }
    std::string GetMediationAdapterClassName() const { return m_adapter; }
    // One line of JSON-like text, as the SDK prints it.
    std::string ToString() const;

  private:
    std::string m_responseId, m_adapter, m_adUnitId;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

// --- banners

// A banner size in density-independent pixels (dp). The desktop has no real screen density, so the
// screen is taken for a phone whose short side is 360 dp: one dp is shortSide / 360 screen pixels.
class AdSize {
  public:
    static const AdSize SmartBanner;      // full width of the screen, 50 dp tall
    static const AdSize MediumRectangle;  // 300 × 250 dp

    AdSize(int widthDp, int heightDp) : m_width(widthDp), m_height(heightDp) {}
    int width() const { return m_width; }  // dp; 0 for a full-width size (it takes the screen's width)
    int height() const { return m_height; }
    bool isFullWidth() const { return m_fullWidth; }
    bool operator==(const AdSize&) const = default;

  private:
    static AdSize fullWidth(int heightDp);
    int m_width, m_height;
    bool m_fullWidth = false;
};

enum class AdPosition { Top, BottomLeft };

namespace detail {
struct BannerState;
}

class BannerView {
  public:
    // Makes the (hidden) view; nothing is requested until LoadAd.
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    // Dropping the last handle leaves the view where it is, as on the phone: only Destroy removes it.
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    // Requests an ad; when it arrives the banner shows itself, unless Hide was called since.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // Removes the view; the handle does nothing afterwards.
    void Destroy();

    float GetHeightInPixels() const;
    float GetWidthInPixels() const;

    // --- what the stand-in shows (tests, the runner's dump)
    const std::string& adUnitId() const;
    AdSize size() const;
    AdPosition position() const;
    bool isLoaded() const;
    bool isShowing() const;  // loaded, not hidden, not destroyed: the placeholder is on screen
    bool isDestroyed() const;
    GameObject* placeholder() const;  // the UI object drawn for it (inactive while not showing)

  private:
    std::shared_ptr<detail::BannerState> m_state;
};

// --- full-screen ads

enum class AdFormat { Banner, Interstitial, Rewarded };

class FullScreenAd {
  public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // Loaded, not shown yet, not destroyed (an ad shows once), and for an interstitial not held back
    // by the network's frequency cap (config/ads.json: interstitialIntervalSeconds).
    bool CanShowAd() const;
    void Destroy();
    const ResponseInfo& GetResponseInfo() const { return m_response; }

    const std::string& adUnitId() const { return m_adUnitId; }
    bool isDestroyed() const { return m_destroyed; }

  protected:
    struct Made {};  // only Load makes ads
    FullScreenAd(AdFormat format, std::string adUnitId, ResponseInfo response, AdsSystem* system);
    // Puts the ad on screen; false (and a warning) when it cannot be shown now.
    bool present(std::function<void(const Reward&)> onReward);
    // The load of either kind: asks the system for an ad of `format` and hands the callback a new
    // Ad (or the error) when the answer comes. `what` names the caller in warnings.
    template <class Ad>
    static void load(AdFormat format, const char* what, const std::string& adUnitId,
                     typename Ad::LoadCallback callback);

  private:
    AdsSystem* system() const;
    AdFormat m_format;
    std::string m_adUnitId;
    ResponseInfo m_response;
    AdsSystem* m_system;
    std::weak_ptr<void> m_alive;  // the system's life token: expired once its engine is gone
    bool m_shown = false;
    bool m_destroyed = false;
};

class InterstitialAd : public FullScreenAd {
  public:
    // Exactly one of ad and error is set.
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, const LoadAdError* error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    // Shows the ad full screen until the player closes it.
    void Show();

    InterstitialAd(Made, std::string adUnitId, ResponseInfo response, AdsSystem* system)
        : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId), std::move(response), system) {}
};

class RewardedAd : public FullScreenAd {
  public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, const LoadAdError* error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);

    // Shows the video; when the player closes it after it ran its course (rewardedSeconds), the
    // reward callback runs first. Closed early, it pays nothing.
    void Show(std::function<void(const Reward&)> onUserEarnedReward);

    RewardedAd(Made, std::string adUnitId, ResponseInfo response, AdsSystem* system)
        : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId), std::move(response), system) {}
};

}  // namespace oto::ads
