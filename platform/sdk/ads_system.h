#pragma once
// The engine system behind the ads stand-in. One per engine (each test's engine starts clean): the
// configuration, the requests on their way, the callbacks waiting for the next frame, the fill
// counters and the full-screen ad on screen. It does its work at the start of every frame, so every
// SDK callback runs on the main thread at a known point of the frame.
//
// Time: requests and the rewarded countdown run on unscaled frame time (Time::unscaledDeltaTime),
// the time the frames report, not the wall clock: a headless run with a fixed frame step, and game
// time frozen by a full-screen ad, still gives the same results every run.
//
// Fill: no random numbers (they would shift the game's seeded stream). After n requests of a format
// that reached the network, exactly ceil(fillRate × n) have been filled: 1 fills all, 0 none, 0.5
// every other one starting with the first.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/sdk/ads_config.h"
#include "platform/sdk/ads_overlay.h"
#include "platform/sdk/mobile_ads.h"

namespace oto::ads {

class AdsSystem : public EngineSystem {
  public:
    AdsSystem();
    ~AdsSystem() override;

    void beginFrame() override;

    const AdsConfig& config();
    void setConfig(AdsConfig config);

    // --- requests. `done` runs once the request has been answered, at the start of a later frame:
    // with nullptr and the response on success, with the error otherwise.
    using LoadDone = std::function<void(const LoadAdError* error, const ResponseInfo& response)>;
    void requestLoad(AdFormat format, const std::string& adUnitId, LoadDone done);
    size_t pendingLoads() const { return m_pending.size(); }
    // Runs `fn` at the start of the next frame.
    void post(std::function<void()> fn);

    // --- the full-screen ad (one at a time)
    // Covers the game with the ad: the app is told it pauses and game time stands still. False when
    // another full-screen ad is up.
    bool present(AdFormat format, std::function<void(const Reward&)> onReward);
    // What the ad's Close button does: pays a rewarded video that ran its course, then gives the game
    // back its time scale and tells it it resumes.
    void closeFullScreen();
    bool fullScreenShowing() const { return m_showing.has_value(); }
    std::optional<AdFormat> fullScreenFormat() const;
    // Unscaled seconds the rewarded video still runs before it pays (0 when none is up or it is done).
    double rewardSecondsLeft() const;
    // The frequency cap holds interstitials back: one was shown less than the configured interval
    // of play ago. Loaded interstitials then report that they cannot be shown.
    bool interstitialCapped();

    AdsOverlay& overlay() { return m_overlay; }

    // Expires when this system (and so its engine) ends; ad objects hold it so a handle kept past its
    // engine does nothing instead of reaching a dead system.
    std::weak_ptr<void> aliveToken() const { return m_alive; }

  private:
    struct Pending {
        AdFormat format;
        std::string adUnitId;
        double remaining;  // unscaled seconds until the answer
        LoadDone done;
    };
    struct Showing {
        AdFormat format;
        float rememberedTimeScale;
        double elapsed = 0;  // unscaled seconds on screen
        std::function<void(const Reward&)> onReward;
    };

    void answer(Pending& p);
    void updateCountdown();
    int formatIndex(AdFormat f) const { return int(f); }

    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::optional<AdsConfig> m_config;
    std::vector<Pending> m_pending;
    std::vector<std::function<void()>> m_posted;
    int m_requests[3] = {0, 0, 0};  // per AdFormat: requests that reached the network
    int m_filled[3] = {0, 0, 0};
    int m_responses = 0;
    std::optional<Showing> m_showing;
    // Unscaled seconds of play (no full-screen ad up) since the last interstitial was shown; empty
    // until the first one.
    std::optional<double> m_playSinceInterstitial;
    AdsOverlay m_overlay;
};

// The engine's ads system (installed with the other systems by installEngineSystems).
AdsSystem& adsSystem();

}  // namespace oto::ads
