#include "game/menu/menu_types.h"

#include <utility>

#include "game/localization/localization_types.h"
#include "game/menu/menu.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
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
    registerTweenTypes();
    registerLocalizationTypes();

    Registry& r = Registry::get();
    if (r.has("Menu"))
        return;
    registerUiTypes();

    auto menu = r.component<Menu>("Menu");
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
        .method("SetLanguage", &Menu::SetLanguage);
    registerModeButtons(menu, std::make_index_sequence<Modes::count>{});
    r.addStatic("Menu.checkpoint", &Menu::checkpoint);
    r.addStatic("Menu.career", &Menu::career);
    r.addHiddenStatic("Menu.instance", &Menu::instance);
}

}  // namespace oto
