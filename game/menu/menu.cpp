/*
 * Runs the main menu: the start restores stored preferences to the widgets and the garage car, and
 * the button handlers then change a preference, slide panels, open a link or start a mode. The
 * static instance decides which controller counts, and Awake has to set it before Start, which
 * does nothing for a controller that is not registered. Navigation goes through Move and MoveBack,
 * which take their target positions from konum. Settings are written to Prefs as they change, so
 * the next start finds them.
 */
#include "game/menu/menu.h"

#include "game/localization/localization_service.h"
#include "game/menu/menu_links.h"
#include "game/menu/money_format.h"
#include "game/player_data/pref_keys.h"
#include "game/services/admanager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/device/device.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace oto {

namespace {
constexpr int kSchemeCount = 4;  // control schemes 0..3
// Indices into konum, where the slide anchors have to be listed in this order.
constexpr int kForwardExit = 0, kCentre = 1, kBackwardExit = 2;
}  // namespace

// With no engine the four addresses stay empty, and openLink then only logs a warning.
Menu::Menu() {
    // Read when the controller is made, so a scene can still give its own addresses.
    if (!Engine::exists())
        return;
    MenuLinks links = loadMenuLinks();
    face = std::move(links.face);
    tube = std::move(links.tube);
    star = std::move(links.star);
    more = std::move(links.more);
}

void Menu::Awake() {
    if (Menu* live = instance.get(); live && live != this) {
        Destroy(gameObject());
        return;
    }
    instance = this;
}

void Menu::Start() {
    if (!isLive())
        return;  // a duplicate on its way out
    Modes::clearModeFlags();
    if (GameObject* tick = gearTick.get())
        tick->SetActive(Prefs::GetInt(PrefKeys::manuelGear, 0) != 0);
    // Reading comes first: it fills the selection fields that applyGarageSelections uses further
    // down to dress the car.
    readGarageSelections();
    showGarageSliders();
    showVolume();
    moveBoxToScheme(Prefs::GetInt(PrefKeys::control, 0));
    applyGarageSelections();
    Modes::clearSelectedLevels();
    applyLanguageAtStart();
    showMoney();
    showLockIcons();
    showAds();
}

// A stored 1 means Turkish and any other stored value English; the device's language counts only
// while nothing is stored. SetLanguage stores the result, so on a Turkish device the first start
// writes 1 and later starts read that 1 without asking the device again.
void Menu::applyLanguageAtStart() {
    int language;
    if (Prefs::HasKey(PrefKeys::language))
        language = Prefs::GetInt(PrefKeys::language, 0) == 1 ? 1 : 0;
    else
        language = Application::systemLanguage() == "Turkish" ? 1 : 0;
    SetLanguage(language);
}

void Menu::showVolume() {
    // Only the slider is set here. A slider wired to Slider_sound passes a changed value on, as a
    // player's move would; the level's control panel applies the stored volume in any case.
    if (Slider* s = sound.get())
        s->setValue(Prefs::GetFloat(PrefKeys::sound, PrefKeys::soundDefault));
}

void Menu::showMoney() {
    const std::string money =
        groupThousands(Prefs::GetInt(PrefKeys::money, PrefKeys::moneyDefault), thousandsSeparator());
    if (Text* label = moneyText.get())
        label->text = money;
    for (const Ref<Text>& other : garageMoneyTexts)
        if (Text* label = other.get())
            label->text = money;
}

void Menu::showAds() {
    if (Admanager* ads = Admanager::instance.get()) {
        ads->HideMiddleBanner();
        ads->LoadSmartBanner();
    }
}

// --- panel slides

bool Menu::slideAnchor(int entry, Vector3& out) const {
    // A negative entry turns into a huge size_t and fails the same bound check as one past the
    // end. A null reference inside the list is reported the same way, and the caller then skips
    // that slide.
    const RectTransform* anchor = size_t(entry) < konum.size() ? konum[size_t(entry)].get() : nullptr;
    if (!anchor) {
        Log::error("Menu on " + gameObject()->name + ": konum needs three anchors (forward exit, centre, " +
                   "backward exit); entry " + std::to_string(entry) + " is missing, the panel stays put");
        return false;
    }
    const Vector3 p = anchor->localPosition();
    out = Vector3(p.x, p.y, 0);
    return true;
}

// The incoming panel is switched on before its slide so that it is visible on the way, and it
// starts from wherever its last slide left it. The outgoing one is switched off only at the end of
// its own slide; without its anchor it stays active where it is.
void Menu::Move(GameObject* outgoing, GameObject* incoming) {
    if (incoming)
        incoming->SetActive(true);
    Vector3 to;
    if (outgoing && slideAnchor(kForwardExit, to)) {
        // The callback runs a second later, so it holds a Ref instead of the raw pointer: a panel
        // destroyed meanwhile reads as null, which SetPassive ignores.
        Ref<GameObject> leaving = outgoing;
        Tween::moveLocal(outgoing, to, kSlideTime)
            .setEase(Ease::EaseInOutExpo)
            .setOnComplete([this, leaving] { SetPassive(leaving.get()); }, this);
    }
    if (incoming && slideAnchor(kCentre, to))
        Tween::moveLocal(incoming, to, kSlideTime).setEase(Ease::EaseInOutExpo);
}

// Undoes a Move. Settings() sends the main panel to entry 0 and brings the settings panel to entry
// 1; Settings_back() brings the main panel from 0 to 1 and sends the settings panel on to 2, from
// where the next Settings() fetches it. The switch-off of the outgoing panel hangs on the
// returning panel's tween, and both slides take kSlideTime.
void Menu::MoveBack(GameObject* returning, GameObject* outgoing) {
    if (returning)
        returning->SetActive(true);
    Vector3 to;
    if (returning && slideAnchor(kCentre, to)) {
        Ref<GameObject> leaving = outgoing;
        Tween::moveLocal(returning, to, kSlideTime)
            .setEase(Ease::EaseInOutExpo)
            .setOnComplete([this, leaving] { SetPassive(leaving.get()); }, this);
    }
    if (outgoing && slideAnchor(kBackwardExit, to))
        Tween::moveLocal(outgoing, to, kSlideTime).setEase(Ease::EaseInOutExpo);
}

void Menu::SetPassive(GameObject* object) {
    if (object)
        object->SetActive(false);
}

// --- navigation

void Menu::Play() {
    Move(ana_menu.get(), modes.get());
    if (Admanager* ads = Admanager::instance.get())
        ads->ShowInterstitialAd();
}
void Menu::Modes_back() {
    MoveBack(ana_menu.get(), modes.get());
}
void Menu::Garage() {
    Move(ana_menu.get(), garage.get());
}
void Menu::Garage_back() {
    MoveBack(ana_menu.get(), garage.get());
}
void Menu::Settings() {
    Move(ana_menu.get(), settings.get());
}
void Menu::Settings_back() {
    MoveBack(ana_menu.get(), settings.get());
}
void Menu::Rate() {
    Move(ana_menu.get(), rate.get());
}
void Menu::Rate_back() {
    MoveBack(ana_menu.get(), rate.get());
}
void Menu::OriantationQuit() {
    Move(ana_menu.get(), confirmation.get());
}
void Menu::NoSelect() {
    // A forward slide on purpose: the main panel comes back from the side it left to.
    Move(confirmation.get(), ana_menu.get());
}
void Menu::Quit() {
    Application::Quit();
}

void Menu::openLink(const std::string& url, const char* field) {
    if (url.empty()) {
        Log::warning(std::string("Menu: no address for \"") + field + "\" (see " + kMenuLinksFile + ")");
        return;
    }
    Application::OpenURL(url);
}
void Menu::Facebook() {
    openLink(face, "face");
}
void Menu::Youtube() {
    openLink(tube, "tube");
}
void Menu::Ratestar() {
    openLink(star, "star");
}
void Menu::More() {
    openLink(more, "more");
}

// --- mode buttons

void Menu::startMode(const ModeRow& mode) {
    if (GameObject* panel = loading.get())
        panel->SetActive(true);
    // The coroutine keeps this pointer through the whole wait of kModeStartWait, so the row has to
    // outlive it. ModeButton passes rows of the Modes::all table; a temporary ModeRow would be
    // gone by the time the scene is opened.
    StartCoroutine(loadModeAfterWait(&mode));
}

Coroutine Menu::loadModeAfterWait(const ModeRow* mode) {
    co_await WaitForSeconds{kModeStartWait};
    Modes::openFromMenu(*mode);
}

// --- settings

void Menu::moveBoxToScheme(int scheme) {
    GameObject* box = kutu_.get();
    if (!box)
        return;
    if (scheme < 0 || scheme >= kSchemeCount) {
        // A store from elsewhere (or tampered with) can hold anything; the box stays where it is.
        Log::warning("Menu: stored control scheme " + std::to_string(scheme) + " is not 0..3");
        return;
    }
    // The list may be shorter than the number of schemes, so a valid scheme can still lack an
    // anchor; the box then stays put.
    const RectTransform* anchor = size_t(scheme) < kutu.size() ? kutu[size_t(scheme)].get() : nullptr;
    if (!anchor) {
        Log::error("Menu on " + gameObject()->name +
                   ": kutu needs four anchors (one per control scheme); entry " + std::to_string(scheme) +
                   " is missing");
        return;
    }
    const Vector3 p = anchor->localPosition();
    Tween::moveLocal(box, Vector3(p.x, p.y, 0), kSlideTime);  // default easing: exponential ease-out
}

// Stores first, so the choice is kept even when the box or its anchor is missing and nothing moves
// on screen.
void Menu::setControlScheme(int scheme) {
    Prefs::SetInt(PrefKeys::control, scheme);
    moveBoxToScheme(scheme);
}
void Menu::SteeringLeft() {
    setControlScheme(0);
}
void Menu::SteeringRight() {
    setControlScheme(1);
}
void Menu::Ok() {
    setControlScheme(2);
}
void Menu::Tilt() {
    setControlScheme(3);
}

// Besides the player's own moves, showVolume's setValue can lead here at the start when the slider
// is wired to this handler. It then stores the value that was just read.
void Menu::Slider_sound() {
    const Slider* s = sound.get();
    if (!s)
        return;
    Prefs::SetFloat(PrefKeys::sound, s->value());
    AudioListener::volume = Prefs::GetFloat(PrefKeys::sound, PrefKeys::soundDefault);
}

// Flips the stored flag: with 0 or nothing stored, `on` is false, so 1 is stored and the tick
// appears. Any non-zero value counts as on and goes back to 0.
void Menu::ManuelGear() {
    const bool on = Prefs::GetInt(PrefKeys::manuelGear, 0) != 0;
    Prefs::SetInt(PrefKeys::manuelGear, on ? 0 : 1);
    if (GameObject* tick = gearTick.get())
        tick->SetActive(!on);
}

void Menu::SetLanguage(int language) {
    if (language != 0 && language != 1)
        return;
    // A missing service skips only the switch of the texts; the choice is still stored and the
    // money labels are written again.
    if (LocalizationService* texts = LocalizationService::Instance())
        texts->setLocalization(language == 1 ? "Turkish" : "English");
    Prefs::SetInt(PrefKeys::language, language);
    // The money label's separator is the language's too.
    showMoney();
}

// Any stored value other than 0 leads to English. SetLanguage stores the new value, which is what
// makes the next press go the other way.
void Menu::ChangeLanguage() {
    SetLanguage(Prefs::GetInt(PrefKeys::language, 0) == 0 ? 1 : 0);
}

}  // namespace oto
