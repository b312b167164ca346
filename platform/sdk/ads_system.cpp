/*
 * Answers ad load requests and runs one full-screen ad at a time, both moved along by a pass at
 * the start of the frame. A load request waits in a list until its delay has run out, then goes
 * through a chain of checks that ends in an error or a response. Showing an ad fills the single
 * record m_showing; the frame pass ages it, and closing takes it away, pays the reward if earned
 * and gives game time back. The configuration is read on first need and feeds the delay, fill,
 * interval and reward rules.
 */
#include "platform/sdk/ads_system.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/device/device.h"

namespace oto::ads {

namespace {
// Float frame steps add up to a hair under the delay; this much early still counts as on time.
constexpr double kTimeSlack = 1e-6;
}  // namespace

AdsSystem::AdsSystem() = default;
// Nothing to undo: the overlay's objects go with the engine's scenes, pending callbacks are dropped.
AdsSystem::~AdsSystem() = default;

// The outcome is kept even when the file is missing or broken, so the file is read and its error
// logged once, not at every call. Only setConfig replaces it afterwards.
const AdsConfig& AdsSystem::config() {
    if (!m_config) {
        std::optional<std::string> text = Resources::ReadFile(AdsConfig::kFile);
        if (text) {
            m_config = parseAdsConfig(*text, AdsConfig::kFile);
        } else {
            AdsConfig missing;
            missing.usable = false;
            missing.problem =
                std::string(AdsConfig::kFile) + ": the ad configuration file is missing under assets/";
            m_config = std::move(missing);
        }
        if (!m_config->usable)
            Log::error(m_config->problem + "; no ad will load until it is fixed");
    }
    return *m_config;
}

void AdsSystem::setConfig(AdsConfig c) {
    m_config = std::move(c);
    if (!m_config->usable)
        Log::error(m_config->problem + "; no ad will load until it is fixed");
}

// The unit id and the connection are not checked here but in answer, so a bad request also fails
// through done and never inside this call.
void AdsSystem::requestLoad(AdFormat format, const std::string& adUnitId, LoadDone done) {
    // Without a usable configuration there is nothing to wait for: the failure comes at the next frame.
    const AdsConfig& c = config();
    m_pending.push_back({format, adUnitId, c.usable ? c.loadDelaySeconds : 0.0, std::move(done)});
}

void AdsSystem::post(std::function<void()> fn) {
    m_posted.push_back(std::move(fn));
}

void AdsSystem::beginFrame() {
    m_overlay.syncToScreen();

    // Callbacks may post, request or show again: what they add waits for the next frame.
    std::vector<std::function<void()>> posted;
    posted.swap(m_posted);
    for (auto& fn : posted)
        fn();

    const double dt = Engine::get().timeState().unscaledDeltaTime;
    // Due requests are moved out before any is answered: a done callback may call requestLoad, and
    // growing m_pending during the loop would invalidate its iterator.
    std::vector<Pending> due;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        it->remaining -= dt;
        if (it->remaining <= kTimeSlack) {
            due.push_back(std::move(*it));
            it = m_pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& p : due)
        answer(p);

    if (m_showing) {
        m_showing->elapsed += dt;
        updateCountdown();
    } else if (m_playSinceInterstitial) {
        *m_playSinceInterstitial += dt;
    }
}

// Before the first interstitial there is no play time to compare, so nothing is capped. With an
// interval of 60, a play time of 59.9999995 plus the slack passes 60 and the cap is lifted.
bool AdsSystem::interstitialCapped() {
    return m_playSinceInterstitial &&
           *m_playSinceInterstitial + kTimeSlack < config().interstitialIntervalSeconds;
}

void AdsSystem::answer(Pending& p) {
    const AdsConfig& c = config();
    // The error lives on this stack frame, so the pointer given to done is valid only during the
    // call.
    auto fail = [&](int code, const std::string& message) {
        LoadAdError error(code, message);
        if (p.done)
            p.done(&error, ResponseInfo{});
    };
    if (!c.usable)
        return fail(LoadAdError::kInternalError, "Internal error: the ad configuration (" +
                                                     std::string(AdsConfig::kFile) +
                                                     ") is broken; see the error logged about it.");
    if (p.adUnitId.empty())
        return fail(LoadAdError::kInvalidRequest, "Invalid request: the ad unit id is empty.");
    if (Application::internetReachability() == NetworkReachability::NotReachable)
        return fail(LoadAdError::kNetworkError,
                    "Network error: the device is not connected to the internet.");

    // The enum's integer value indexes counters with three slots, so a format above 2 would write
    // outside them. Requests that failed a check above are not counted and use up no fill.
    const int i = formatIndex(p.format);
    ++m_requests[i];
    // At a fill rate of 0.5 the first request owes 1 and is filled, the second still owes 1 and is
    // not, the third owes 2 and is filled. The small subtraction keeps a product such as
    // 7.000000000000001 from being rounded up to 8.
    const int owed = int(std::ceil(c.fillRate * m_requests[i] - 1e-9));
    if (m_filled[i] >= owed)
        return fail(LoadAdError::kNoFill, "No fill: the ad network had no ad for this request.");
    ++m_filled[i];

    std::string adapter;
    for (const AdapterConfig& a : c.adapters)
        if (a.ready) {
            adapter = a.name;
            break;
        }
    ResponseInfo response(fmt::format("stand-in-{:06d}", ++m_responses), adapter, p.adUnitId);
    if (p.done)
        p.done(nullptr, response);
}

bool AdsSystem::present(AdFormat format, std::function<void(const Reward&)> onReward) {
    if (m_showing) {
        Log::warning("ads: another full-screen ad is on screen; this one is not shown");
        return false;
    }
    if (!m_overlay.root())
        return false;
    // The record is complete before the broadcast because a pause handler may close the ad at
    // once, and closeFullScreen then needs a time scale to restore.
    m_showing = Showing{format, Time::timeScale(), 0, std::move(onReward)};
    if (format == AdFormat::Interstitial)
        m_playSinceInterstitial = 0.0;
    m_overlay.showFullScreen(format, [this] { closeFullScreen(); });
    updateCountdown();
    // As on the phone: the game hears it goes to the background, then stands still. The time scale
    // is remembered after the game's own pause handling, so closing gives back what the game set.
    Engine::get().broadcastApplicationPause(true);
    if (!m_showing)
        return true;  // closed from inside a pause handler
    m_showing->rememberedTimeScale = Time::timeScale();
    Time::setTimeScale(0);
    return true;
}

void AdsSystem::closeFullScreen() {
    if (!m_showing)
        return;
    // The record is emptied before any callback runs, so a nested or repeated close returns at the
    // check above and the reward is paid at most once.
    Showing s = std::move(*m_showing);
    m_showing.reset();
    const AdsConfig& c = config();
    if (s.format == AdFormat::Rewarded && s.onReward && s.elapsed + kTimeSlack >= c.rewardedSeconds)
        s.onReward(Reward{c.rewardType, c.rewardAmount});
    m_overlay.hideFullScreen();
    // The time scale comes back before the resume broadcast, so the handlers see the game's own
    // value, not 0.
    Time::setTimeScale(s.rememberedTimeScale);
    Engine::get().broadcastApplicationPause(false);
}

std::optional<AdFormat> AdsSystem::fullScreenFormat() const {
    if (!m_showing)
        return std::nullopt;
    return m_showing->format;
}

// Being const, this reads m_config directly instead of loading it through config().
double AdsSystem::rewardSecondsLeft() const {
    if (!m_showing || m_showing->format != AdFormat::Rewarded || !m_config)
        return 0;
    return std::max(0.0, m_config->rewardedSeconds - m_showing->elapsed);
}

void AdsSystem::updateCountdown() {
    if (!m_showing || m_showing->format != AdFormat::Rewarded)
        return;
    const double left = rewardSecondsLeft();
    // Rounding up shows 0.4 s left as 1, so the countdown never reads 0. The limit matches the one
    // in closeFullScreen: once the text says the reward is earned, closing pays it.
    if (left > kTimeSlack)
        m_overlay.setCountdown(m_overlay.word("ads.reward_in", "Reward in {0} s",
                                              {std::to_string(int(std::ceil(left - kTimeSlack)))}));
    else
        m_overlay.setCountdown(
            m_overlay.word("ads.reward_earned", "Reward earned. Close the ad to collect it."));
}

AdsSystem& adsSystem() {
    return Engine::get().requiredSystem<AdsSystem>("AdsSystem");
}

}  // namespace oto::ads
