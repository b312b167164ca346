/*
 * Enters the ad, cross-promotion and analytics types into the type registry under string names,
 * with member pointers for the fields and methods that are to be reached by name. The one function
 * here first lets the localization types register, then returns if its own types are already
 * known. Otherwise it brings in the UI and SDK types before its own. Members left out of the lists
 * stay ordinary C++ members.
 */
#include "game/services/services_types.h"

#include "game/localization/localization_types.h"
#include "game/services/ad_game_over.h"
#include "game/services/admanager.h"
#include "game/services/cross_promotion.h"
#include "game/services/firebase_init.h"
#include "platform/core/registry.h"
#include "platform/sdk/sdk_types.h"
#include "platform/ui/ui.h"

namespace oto {

void registerServicesTypes() {
    // Runs ahead of the check below, so a repeated call reaches it again even when nothing else
    // here is left to do.
    registerLocalizationTypes();
    Registry& r = Registry::get();
    // "Admanager" is the first type this function adds itself, so finding it means an earlier call
    // already came past this point. The string must stay equal to the one registered below, or a
    // second call would register everything again.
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
    // Registered by address and apart from the component's fields, because the value belongs to
    // the class and not to one ad manager in a scene.
    r.addStatic("Admanager.instance", &Admanager::instance);

    r.component<AD_GameOver>("AD_GameOver");

    // The remote list's record, its fields in the list's order; the panel's component.
    using G = CrossPromotion_Game;
    // A record and not a component: the struct is plain data and does not derive from Component.
    // The strings are independent of the C++ names, so renaming a member need not change the name
    // used in the data.
    r.record<G>("CrossPromotion_Game")
        .field("showPromo", &G::showPromo)
        .field("id", &G::id)
        .field("name", &G::name)
        .field("playStoreID", &G::playStoreID)
        .field("appStoreID", &G::appStoreID)
        .field("btnText", &G::btnText)
        .field("isReward", &G::isReward)
        .field("rewardAmount", &G::rewardAmount)
        .field("image", &G::image);
    using C = CrossPromotion;
    // Run-time values such as gameId, imagePath and stage are listed next to the scene settings.
    // Of the methods only the two button handlers are named here; the coroutines are private and
    // are started from inside the class.
    r.component<C>("CrossPromotion")
        .field("jsonRawURL", &C::jsonRawURL)
        .field("timeoutSeconds", &C::timeoutSeconds)
        .field("Panel_CrossPromotion", &C::Panel_CrossPromotion)
        .field("Image_Background", &C::Image_Background)
        .field("buttonText", &C::buttonText)
        .field("gameId", &C::gameId)
        .field("global_playStoreID", &C::global_playStoreID)
        .field("global_appStoreID", &C::global_appStoreID)
        .field("isReward", &C::isReward)
        .field("rewardAmount", &C::rewardAmount)
        .field("imagePath", &C::imagePath)
        .field("imageDirectory", &C::imageDirectory)
        .field("stage", &C::stage)
        .method("OpenPlatformStore", &C::OpenPlatformStore)
        .method("CloseCrossPromotion", &C::CloseCrossPromotion);
    // One flag for the whole program run, so loading the menu again does not set it back to true.
    r.addStatic("CrossPromotion.isFirstOpen", &CrossPromotion::isFirstOpen);

    // The app slot is the SDK's object, filled from a worker: not scene data.
    r.component<firebaseInit>("firebaseInit");
}

}  // namespace oto
