/*
 * Turns the game's ad calls into requests on the engine's AdsSystem, and its answers back into
 * callbacks, banner state or ad objects. Entry points that need the system check Engine::exists()
 * before they call adsSystem(). Banners and full-screen ads keep a raw pointer to the system
 * beside a weak life token, and test the token before using the pointer. A banner's handle shares
 * its BannerState with the loads it has pending, so an answer can still land after the handle is
 * gone. A full-screen ad object exists only after a successful load and can be presented once.
 */
#include "platform/sdk/mobile_ads.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/ads_system.h"

namespace oto::ads {

// --- start-up

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onInitComplete) {
    // Without an engine the callback is dropped, not called with an empty map, so a caller waiting
    // for it hears nothing.
    if (!Engine::exists()) {
        Log::warning("ads: MobileAds::Initialize needs a running engine");
        return;
    }
    AdsSystem& system = adsSystem();
    // The adapters are read when the posted task runs, not at this call.
    system.post([&system, cb = std::move(onInitComplete)] {
        InitializationStatus::AdapterStatusMap map;
        for (const AdapterConfig& a : system.config().adapters) {
            AdapterStatus s;
            s.InitializationState = a.ready ? AdapterState::Ready : AdapterState::NotReady;
            s.Description = a.ready ? "Ready." : "Not ready.";
            map.emplace_back(a.name, s);
        }
        // Calling an empty std::function would throw, and callers may pass none.
        if (cb)
            cb(InitializationStatus(std::move(map)));
    });
}

// --- results

std::string LoadAdError::ToString() const {
    return "Code: " + std::to_string(m_code) + ", Domain: " + GetDomain() + ", Message: " + m_message;
}

// dump() adds the quotes and escapes each value, so a quote or backslash inside an id cannot end
// its string early.
std::string ResponseInfo::ToString() const {
    using Json = nlohmann::json;
    return "{ \"Response ID\": " + Json(m_responseId).dump() +
           ", \"Mediation Adapter Class Name\": " + Json(m_adapter).dump() +
           ", \"Ad Unit ID\": " + Json(m_adUnitId).dump() + " }";
}

// --- sizes

AdSize AdSize::fullWidth(int heightDp) {
    // The stored width is 0 and only the flag marks the size as full width. Equality compares the
    // flag too, so fullWidth(50) differs from AdSize(0, 50).
    AdSize s(0, heightDp);
    s.m_fullWidth = true;
    return s;
}

// A phone banner is 50 dp tall; the smart banner spans the screen.
const AdSize AdSize::SmartBanner = AdSize::fullWidth(50);
const AdSize AdSize::MediumRectangle{300, 250};

// --- banners

namespace detail {
// What a banner is, held apart from its handle: BannerView and each pending load callback own it
// jointly.
struct BannerState {
    std::string adUnitId;
    AdSize size;
    AdPosition position;
    AdsSystem* system = nullptr;
    // Only its expiry matters. Left at its default it counts as expired, so a banner made without
    // an engine never has a live system.
    std::weak_ptr<void> alive;
    Ref<GameObject> view;
    bool loaded = false, hidden = false, destroyed = false;
    int generation = 0;  // LoadAd calls so far: only the newest request's answer counts

    BannerState(std::string id, AdSize s, AdPosition p) : adUnitId(std::move(id)), size(s), position(p) {}
    AdsSystem* liveSystem() const { return alive.expired() ? nullptr : system; }
    bool showing() const { return loaded && !hidden && !destroyed; }
    // Carries the flags over to the view's active state. Show, Hide and an arriving ad call it
    // after changing a flag; without that the screen would lag behind the state.
    void refresh() {
        GameObject* v = view.get();
        if (v && v->activeSelf() != showing())
            v->SetActive(showing());
    }
};
}  // namespace detail

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : m_state(std::make_shared<detail::BannerState>(std::move(adUnitId), size, position)) {
    if (!Engine::exists())
        return;
    AdsSystem& system = adsSystem();
    m_state->system = &system;
    m_state->alive = system.aliveToken();
    // The id is read from the state because the parameter was moved from in the initializer list.
    m_state->view = system.overlay().makeBanner(size, position, m_state->adUnitId);
}

BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest& /*request*/) {
    if (m_state->destroyed) {
        Log::warning("ads: LoadAd on a destroyed banner view is ignored");
        return;
    }
    AdsSystem* system = m_state->liveSystem();
    if (!system)
        return;
    // Two quick calls make requests 1 and 2. When the answer to 1 arrives the state holds 2, so
    // that answer is dropped, be it an ad or an error.
    const int generation = ++m_state->generation;
    // The request keeps the view's state alive: a view the game let go of still shows its ad when
    // it arrives, as a native view left on screen does.
    system->requestLoad(
        AdFormat::Banner, m_state->adUnitId,
        [state = m_state, generation](const LoadAdError* error, const ResponseInfo&) {
            if (state->destroyed || generation != state->generation)
                return;
            // A failed reload leaves loaded as it was, so a banner already on show stays there.
            if (error) {
                Log::info("ads: banner " + state->adUnitId + " failed to load: " + error->GetMessage());
                return;
            }
            state->loaded = true;
            state->refresh();
        });
}

void BannerView::Show() {
    if (m_state->destroyed)
        return;
    m_state->hidden = false;
    m_state->refresh();
}

void BannerView::Hide() {
    if (m_state->destroyed)
        return;
    // Kept apart from loaded: hiding before the ad arrives still holds when it does, and a later
    // Show needs no new request.
    m_state->hidden = true;
    m_state->refresh();
}

void BannerView::Destroy() {
    if (m_state->destroyed)
        return;
    // The flag outlives the view, and answers still on their way check it before touching
    // anything.
    m_state->destroyed = true;
    // The qualified name is needed, as plain Destroy would find this member function.
    if (GameObject* v = m_state->view.get(); v && m_state->liveSystem())
        oto::Destroy(v);
    m_state->view = nullptr;
}

float BannerView::GetHeightInPixels() const {
    // At 3 pixels per dp a 50 dp banner gives 150.
    return float(m_state->size.height()) * AdsOverlay::pixelsPerDp();
}

float BannerView::GetWidthInPixels() const {
    // A full-width size stores 0 dp, so multiplying would give 0; the screen's width stands in.
    if (m_state->size.isFullWidth())
        return Engine::exists() ? float(Screen::width()) : 0.0f;
    return float(m_state->size.width()) * AdsOverlay::pixelsPerDp();
}

const std::string& BannerView::adUnitId() const {
    return m_state->adUnitId;
}
AdSize BannerView::size() const {
    return m_state->size;
}
AdPosition BannerView::position() const {
    return m_state->position;
}
bool BannerView::isLoaded() const {
    return m_state->loaded;
}
bool BannerView::isShowing() const {
    return m_state->showing() && m_state->view;
}
bool BannerView::isDestroyed() const {
    return m_state->destroyed;
}
GameObject* BannerView::placeholder() const {
    return m_state->view.get();
}

// --- full-screen ads

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId, ResponseInfo response, AdsSystem* system)
    : m_format(format),
      m_adUnitId(std::move(adUnitId)),
      m_response(std::move(response)),
      m_system(system),
      m_alive(system ? system->aliveToken() : std::weak_ptr<void>()) {}

AdsSystem* FullScreenAd::system() const {
    return m_alive.expired() ? nullptr : m_system;
}

bool FullScreenAd::CanShowAd() const {
    AdsSystem* s = system();
    // The cap is asked about for interstitials only; a rewarded ad passes whatever it says.
    return !m_shown && !m_destroyed && s && !(m_format == AdFormat::Interstitial && s->interstitialCapped());
}

void FullScreenAd::Destroy() {
    // An ad on screen stays there until the player closes it; only this handle is released.
    m_destroyed = true;
}

bool FullScreenAd::present(std::function<void(const Reward&)> onReward) {
    const char* what = m_format == AdFormat::Rewarded ? "rewarded ad" : "interstitial ad";
    if (!CanShowAd()) {
        // Same conditions as CanShowAd. With the ad neither destroyed nor shown and the system
        // alive, only the cap can be left.
        Log::warning(std::string("ads: the ") + what + " cannot be shown: " +
                     (m_destroyed ? "it was destroyed"
                      : m_shown   ? "it was shown already"
                      : system()  ? "the frequency cap holds it back (one interstitial per interval of play)"
                                  : "its engine is gone"));
        return false;
    }
    if (!system()->present(m_format, std::move(onReward)))
        return false;
    // Set only once the system has accepted the ad, so after a refusal the same object can be
    // tried again.
    m_shown = true;
    return true;
}

template <class Ad>
void FullScreenAd::load(AdFormat format, const char* what, const std::string& adUnitId,
                        typename Ad::LoadCallback callback) {
    if (!Engine::exists()) {
        Log::warning(std::string("ads: ") + what + " needs a running engine");
        return;
    }
    AdsSystem& system = adsSystem();
    // The id is copied into the callback because the caller's string may be gone by the time the
    // answer comes.
    system.requestLoad(format, adUnitId,
                       [cb = std::move(callback), adUnitId, sys = &system](const LoadAdError* error,
                                                                           const ResponseInfo& response) {
                           if (!cb)
                               return;
                           if (error)
                               return cb(nullptr, error);
                           // make_shared needs a public constructor; the Made argument marks it as
                           // meant for this path. The constructor takes the life token from sys.
                           cb(std::make_shared<Ad>(Made{}, adUnitId, response, sys), nullptr);
                       });
}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& /*request*/, LoadCallback callback) {
    load<InterstitialAd>(AdFormat::Interstitial, "InterstitialAd::Load", adUnitId, std::move(callback));
}

void InterstitialAd::Show() {
    // No reward callback for this kind. The result of present is dropped, so a caller who must
    // know asks CanShowAd first.
    present(nullptr);
}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& /*request*/, LoadCallback callback) {
    load<RewardedAd>(AdFormat::Rewarded, "RewardedAd::Load", adUnitId, std::move(callback));
}

void RewardedAd::Show(std::function<void(const Reward&)> onUserEarnedReward) {
    present(std::move(onUserEarnedReward));
}

}  // namespace oto::ads
