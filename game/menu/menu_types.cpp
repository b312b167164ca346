/*
 * Makes the menu component known to the type registry, tying text names to its fields, handlers
 * and static values. The types of other modules that the menu relies on are registered first, then
 * the rim record, then the component itself with a long chain of names. The mode buttons are added
 * last from the mode table, so their names are not written out here. A check on the registry lets
 * the function be called more than once without registering the component again.
 */
#include "game/menu/menu_types.h"

#include <utility>

#include "game/localization/localization_types.h"
#include "game/menu/menu.h"
#include "platform/audio/audio_system.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/render_codecs.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace oto {

namespace {
// The mode buttons ("Free", "Career", ..., "Race_Mode"), one per row of the mode table, under the
// row's button name.
template <std::size_t... row>
void registerModeButtons(TypeBuilder<Menu>& menu, std::index_sequence<row...>) {
    (menu.method(Modes::all[row]->menuButton, &Menu::ModeButton<row>), ...);
}
}  // namespace

void registerMenuTypes() {
    // These two calls stand before the check for an existing registration, so they run on every
    // call, even when the menu is already known.
    registerTweenTypes();
    registerLocalizationTypes();

    Registry& r = Registry::get();
    // The registered name itself serves as the marker for work already done. On a second call
    // everything below is skipped: the UI and audio types, the rim record, the component and its
    // statics.
    if (r.has("Menu"))
        return;
    registerUiTypes();
    // The menu's sound slider writes the master volume: its static must be known (and reset) too.
    registerAudioTypes();

    // One record holds the rims of one set, and allJants is a list of such records, so the record
    // type is registered ahead of the component that uses it.
    r.record<FourJants>("FourJants").field("jant", &FourJants::jant);
    // The builder is kept in a variable because the mode buttons are added to it after the chain
    // below has ended.
    auto menu = r.component<Menu>("Menu");
    // Each string is the registered name and the pointer beside it the member it stands for. The
    // two are independent: renaming a member in C++ leaves its registered name alone, while
    // editing a string changes the name others must use. Spelling and case therefore matter, as in
    // coverClick with its small c, or Detail_onback beside DetailOn. The fields ending in _str are
    // registered as well, though readGarageSelections overwrites them from the preferences.
    // ItemClick, confirmOffer and cancelOffer are absent because they are reached from code: the
    // click handlers call the first, and openOffer binds the other two.
    menu.field("ana_menu", &Menu::ana_menu)
        .field("modes", &Menu::modes)
        .field("garage", &Menu::garage)
        .field("settings", &Menu::settings)
        .field("rate", &Menu::rate)
        .field("confirmation", &Menu::confirmation)
        .field("loading", &Menu::loading)
        .field("konum", &Menu::konum)
        .field("kutu", &Menu::kutu)
        .field("kutu_", &Menu::kutu_)
        .field("gearTick", &Menu::gearTick)
        .field("sound", &Menu::sound)
        .field("moneyText", &Menu::moneyText)
        .field("allJants", &Menu::allJants)
        .field("lastJant", &Menu::lastJant)
        .field("mat", &Menu::mat)
        .field("mat3", &Menu::mat3)
        .field("cover", &Menu::cover)
        .field("neonMesh", &Menu::neonMesh)
        .field("spoyler", &Menu::spoyler)
        .field("decal", &Menu::decal)
        .field("driver", &Menu::driver)
        .field("detail", &Menu::detail)
        .field("detailon", &Menu::detailon)
        .field("egzoz", &Menu::egzoz)
        .field("plakaText", &Menu::plakaText)
        .field("plakaText2", &Menu::plakaText2)
        .field("rimLocks", &Menu::rimLocks)
        .field("colorLocks", &Menu::colorLocks)
        .field("windowLocks", &Menu::windowLocks)
        .field("exhaustLocks", &Menu::exhaustLocks)
        .field("spoylerLocks", &Menu::spoylerLocks)
        .field("decalLocks", &Menu::decalLocks)
        .field("detailLocks", &Menu::detailLocks)
        .field("detailonLocks", &Menu::detailonLocks)
        .field("coverLocks", &Menu::coverLocks)
        .field("neonLocks", &Menu::neonLocks)
        .field("driverLocks", &Menu::driverLocks)
        .field("buyPanel", &Menu::buyPanel)
        .field("storePanel", &Menu::storePanel)
        .field("mainCanvas", &Menu::mainCanvas)
        .field("garageMoneyTexts", &Menu::garageMoneyTexts)
        .field("platform", &Menu::platform)
        .field("Renk_btn", &Menu::Renk_btn)
        .field("Jant_btn", &Menu::Jant_btn)
        .field("Neon_btn", &Menu::Neon_btn)
        .field("Spoyler_btn", &Menu::Spoyler_btn)
        .field("Decal_btn", &Menu::Decal_btn)
        .field("Detail_btn", &Menu::Detail_btn)
        .field("Detailon_btn", &Menu::Detailon_btn)
        .field("Cover_btn", &Menu::Cover_btn)
        .field("Egzoz_btn", &Menu::Egzoz_btn)
        .field("Cam_btn", &Menu::Cam_btn)
        .field("Suspansiyon_btn", &Menu::Suspansiyon_btn)
        .field("Camber_btn", &Menu::Camber_btn)
        .field("Plaka_btn", &Menu::Plaka_btn)
        .field("Driver_btn", &Menu::Driver_btn)
        .field("wheelCol", &Menu::wheelCol)
        .field("slid_left", &Menu::slid_left)
        .field("slid_right", &Menu::slid_right)
        .field("slid_camberFront", &Menu::slid_camberFront)
        .field("slid_camberRear", &Menu::slid_camberRear)
        .field("plakaField", &Menu::plakaField)
        .field("jant_str", &Menu::jant_str)
        .field("renk_str", &Menu::renk_str)
        .field("camRenk_str", &Menu::camRenk_str)
        .field("neon_str", &Menu::neon_str)
        .field("spoyler_str", &Menu::spoyler_str)
        .field("decal_str", &Menu::decal_str)
        .field("detail_str", &Menu::detail_str)
        .field("detailon_str", &Menu::detailon_str)
        .field("cover_str", &Menu::cover_str)
        .field("egzoz_str", &Menu::egzoz_str)
        .field("driver_str", &Menu::driver_str)
        .field("face", &Menu::face)
        .field("tube", &Menu::tube)
        .field("star", &Menu::star)
        .field("more", &Menu::more)
        .method("Play", &Menu::Play)
        .method("Modes_back", &Menu::Modes_back)
        .method("Garage", &Menu::Garage)
        .method("Garage_back", &Menu::Garage_back)
        .method("Settings", &Menu::Settings)
        .method("Settings_back", &Menu::Settings_back)
        .method("Rate", &Menu::Rate)
        .method("Rate_back", &Menu::Rate_back)
        .method("OriantationQuit", &Menu::OriantationQuit)
        .method("NoSelect", &Menu::NoSelect)
        .method("Quit", &Menu::Quit)
        .method("Facebook", &Menu::Facebook)
        .method("Youtube", &Menu::Youtube)
        .method("Ratestar", &Menu::Ratestar)
        .method("More", &Menu::More)
        .method("SteeringLeft", &Menu::SteeringLeft)
        .method("SteeringRight", &Menu::SteeringRight)
        .method("Ok", &Menu::Ok)
        .method("Tilt", &Menu::Tilt)
        .method("Slider_sound", &Menu::Slider_sound)
        .method("ChangeLanguage", &Menu::ChangeLanguage)
        .method("ManuelGear", &Menu::ManuelGear)
        .method("SetLanguage", &Menu::SetLanguage)
        .method("JantClick", &Menu::JantClick)
        .method("ColorClick", &Menu::ColorClick)
        .method("coverClick", &Menu::coverClick)
        .method("WindowClick", &Menu::WindowClick)
        .method("ExhaustClick", &Menu::ExhaustClick)
        .method("DriverClick", &Menu::DriverClick)
        .method("NeonClick", &Menu::NeonClick)
        .method("SpoilerClick", &Menu::SpoilerClick)
        .method("DecalClick", &Menu::DecalClick)
        .method("DetailClick", &Menu::DetailClick)
        .method("DetailonClick", &Menu::DetailonClick)
        .method("Renk", &Menu::Renk)
        .method("Renk_back", &Menu::Renk_back)
        .method("Jant", &Menu::Jant)
        .method("Jant_back", &Menu::Jant_back)
        .method("Neon", &Menu::Neon)
        .method("Neon_back", &Menu::Neon_back)
        .method("Spoyler", &Menu::Spoyler)
        .method("Spoyler_back", &Menu::Spoyler_back)
        .method("Decal", &Menu::Decal)
        .method("Decal_back", &Menu::Decal_back)
        .method("Detail", &Menu::Detail)
        .method("Detail_back", &Menu::Detail_back)
        .method("DetailOn", &Menu::DetailOn)
        .method("Detail_onback", &Menu::Detail_onback)
        .method("Cover", &Menu::Cover)
        .method("Cover_back", &Menu::Cover_back)
        .method("Egzoz", &Menu::Egzoz)
        .method("Egzoz_back", &Menu::Egzoz_back)
        .method("Cam", &Menu::Cam)
        .method("Cam_back", &Menu::Cam_back)
        .method("Suspansiyon", &Menu::Suspansiyon)
        .method("Suspansiyon_back", &Menu::Suspansiyon_back)
        .method("Camber", &Menu::Camber)
        .method("Camber_back", &Menu::Camber_back)
        .method("Plaka", &Menu::Plaka)
        .method("Plaka_back", &Menu::Plaka_back)
        .method("Driver", &Menu::Driver)
        .method("Driver_back", &Menu::Driver_back)
        .method("RotatePlatform", &Menu::RotatePlatform)
        .method("Slider_Left", &Menu::Slider_Left)
        .method("Slider_Right", &Menu::Slider_Right)
        .method("Slider_CamberFront", &Menu::Slider_CamberFront)
        .method("Slider_CamberRear", &Menu::Slider_CamberRear)
        .method("PlakaField", &Menu::PlakaField)
        .method("Store_back", &Menu::Store_back)
        .method("UpdateMoneyText", &Menu::UpdateMoneyText);
    // The sequence expands to the rows 0 to count - 1, and each row gets its own instance of
    // ModeButton, registered under that row's button name. With three rows that would be
    // ModeButton<0>, ModeButton<1> and ModeButton<2>. The row is a template argument because a
    // pointer to a member function cannot carry a value with it. A row added to the table is
    // picked up here with no further change, as long as the count follows.
    registerModeButtons(menu, std::make_index_sequence<Modes::count>{});
    // Static members belong to the class and not to one menu object, so they are registered on the
    // registry by address, under a name with the class in front, instead of through the
    // component's builder.
    r.addStatic("Menu.checkpoint", &Menu::checkpoint);
    r.addStatic("Menu.career", &Menu::career);
    // The instance pointer is static too but goes through the hidden variant, which keeps it apart
    // from the two plain statics above.
    r.addHiddenStatic("Menu.instance", &Menu::instance);
}

}  // namespace oto
