#include "game/services/services_types.h"

#include "game/localization/localization_service.h"
#include "game/localization/localization_types.h"
#include "game/services/ad_game_over.h"
#include "game/services/admanager.h"
#include "game/services/firebase_init.h"
#include "platform/core/registry.h"
#include "platform/sdk/ads_system.h"
#include "platform/sdk/sdk_types.h"
#include "platform/ui/ui.h"

namespace oto {

void registerServicesTypes() {
    // The test ads speak the player's language too: their words come from the game's tables (the
    // stand-in keeps its English for a key the tables lack, or while there is no text service).
    registerLocalizationTypes();
    if (Engine::exists() && Engine::get().system<ads::AdsSystem>())
        ads::adsSystem().overlay().setTextSource([](const std::string& key, const std::string&) {
            std::string text;
            // The live service only: the ads' own hooks never make one.
            if (const LocalizationService* service = LocalizationService::s_Instance.get())
                service->tryGetText(key, text);
            return text;
        });
    Registry& r = Registry::get();
    if (r.has("Admanager"))
        return;
    registerUiTypes();
    registerSdkTypes();

    // The ad handles (banner views, the loaded interstitial and rewarded ad) are SDK objects, not
    // scene data: they stay out of files and dumps.
    using A = Admanager;
    r.component<A>("Admanager")
        .field("adUnitId", &A::adUnitId)
        .field("_adUnitId", &A::_adUnitId)
        .field("axa", &A::axa)
        .field("isAdMobInitialized", &A::isAdMobInitialized)
        .field("isPaused", &A::isPaused)
        .method("LoadSmartBanner", &A::LoadSmartBanner)
        .method("ShowBanner", &A::ShowBanner)
        .method("HideBanner", &A::HideBanner)
        .method("LoadMiddleBanner", &A::LoadMiddleBanner)
        .method("ShowMiddleBannerGoster", &A::ShowMiddleBannerGoster)
        .method("HideMiddleBanner", &A::HideMiddleBanner)
        .method("LoadInterstitialAd", &A::LoadInterstitialAd)
        .method("ShowInterstitialAd", &A::ShowInterstitialAd)
        .method("LoadRewardedAd", &A::LoadRewardedAd)
        .method("ShowRewardedAd", &A::ShowRewardedAd);
    r.addStatic("Admanager.instance", &Admanager::instance);

    r.component<AD_GameOver>("AD_GameOver");

    // The app slot is the SDK's object, filled from a worker: not scene data.
    r.component<firebaseInit>("firebaseInit");
}

}  // namespace oto
