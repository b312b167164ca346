#pragma once
// The main menu's controller: restores the player's settings when the menu scene starts, slides the
// menu's panels in and out, starts a mode by loading its scene behind the loading panel, and holds
// the settings (control scheme, master volume, language, manual gearbox) and the outside links.
//
// One live controller per menu scene: a second one (a duplicate brought in by a scene) destroys its
// own object as soon as it is created and does nothing else.
//
// Still to come here with the garage: the garage car's plate and selections, its suspension and
// camber sliders and the lock icons of bought items (see the private start steps below).
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/level_flow/mode_table.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace oto {

class RectTransform;
class Slider;
class Text;

class Menu : public Component {
  public:
    // The registered controller (a destroyed one reads as none).
    static inline Ref<Menu> instance;

    // Which mode the shared scenes "Free_0"/"Free_1" play: set by the menu's mode buttons and by the
    // selection scenes' level buttons; cleared at menu start. (Kept in level_flow's ModeFlags, which
    // the level buttons and the level set-up use without the menu.)
    static inline bool& checkpoint = ModeFlags::checkpoint;
    static inline bool& career = ModeFlags::career;

    // Seconds of game time the loading panel shows before a mode's scene loads.
    static constexpr float kModeStartWait = 7.0f;
    // Seconds a panel slide and the control-scheme box move take.
    static constexpr float kSlideTime = 1.0f;

    // --- panels (scene objects)
    Ref<GameObject> ana_menu;      // main panel
    Ref<GameObject> modes;         // mode selection
    Ref<GameObject> garage;        // garage panel
    Ref<GameObject> settings;      // settings panel
    Ref<GameObject> rate;          // rating prompt
    Ref<GameObject> confirmation;  // quit confirmation
    Ref<GameObject> loading;       // shown while a mode starts

    // Slide anchors, in the panels' own parent space (only their local x and y count): 0 where an
    // outgoing panel goes on a forward slide, 1 the centre, 2 where it goes on a backward slide.
    std::vector<Ref<RectTransform>> konum;
    // One anchor per control scheme 0..3, and the selection box that moves onto the chosen one.
    std::vector<Ref<RectTransform>> kutu;
    Ref<GameObject> kutu_;
    Ref<GameObject> gearTick;  // shown while the manual gearbox is on
    Ref<Slider> sound;         // master volume, 0..1
    Ref<Text> moneyText;       // the player's money, thousands grouped

    // Outside links, from config/links.json when the controller is made: the maker's social page,
    // video channel, this game's store page and the maker's store page. Empty: the button does nothing.
    std::string face;
    std::string tube;
    std::string star;
    std::string more;

    Menu();

    void Awake() override;
    void Start() override;

    // --- navigation
    void Play();  // to the mode list, then an interstitial
    void Modes_back();
    void Garage();
    void Garage_back();
    void Settings();
    void Settings_back();
    void Rate();
    void Rate_back();
    void OriantationQuit();  // to the quit confirmation
    void NoSelect();         // back from the quit confirmation
    void Quit();
    void Facebook();
    void Youtube();
    void Ratestar();
    void More();

    // --- mode buttons: the loading panel, then the mode's scene 7 s later. One per row of the mode
    // table (Modes::all), registered under the row's menu button name ("Career", "Night_Mode", ...).
    template <std::size_t row>
    void ModeButton() {
        startMode(*Modes::all[row]);
    }
    void startMode(const ModeRow& mode);

    // --- settings
    void SteeringLeft();    // control scheme 0: wheel on the left
    void SteeringRight();   // 1: wheel on the right
    void Ok();              // 2: arrow buttons
    void Tilt();            // 3: tilt steering
    void Slider_sound();    // stores the slider's volume and applies it at once
    void ChangeLanguage();  // English <-> Turkish: stored "language" 0 (or none) gives Turkish
    void ManuelGear();
    // 0 English, 1 Turkish, handed to the UI text service and stored; any other value is ignored.
    void SetLanguage(int language);

    // --- the slide itself
    // Forward: `incoming` comes to the centre, `outgoing` leaves to entry 0 and is switched off there.
    void Move(GameObject* outgoing, GameObject* incoming);
    // Backward: `returning` comes back to the centre, `outgoing` leaves to entry 2 and is switched
    // off when `returning` has arrived.
    void MoveBack(GameObject* returning, GameObject* outgoing);
    void SetPassive(GameObject* object);

  private:
    bool isLive() const { return instance.get() == this; }

    // Start steps that belong to the garage; empty until it arrives.
    // The garage car's plate text ("plaka") and the eleven selection keys.
    void readGarageSelections() {}
    // The suspension and camber sliders from "sus_on", "sus_arka", "camber_arka", "camber_on".
    void showGarageSliders() {}
    // Dress the garage car with the saved selections.
    void applyGarageSelections() {}
    // The lock icons of the eleven item categories from their bought flags.
    void showLockIcons() {}

    // The stored language (1 Turkish, anything else English), or the device's when none is stored,
    // applied through SetLanguage.
    void applyLanguageAtStart();
    void showVolume();
    void showMoney();
    void showAds();
    void moveBoxToScheme(int scheme);
    void setControlScheme(int scheme);
    Coroutine loadModeAfterWait(const ModeRow* mode);
    void openLink(const std::string& url, const char* field);
    bool slideAnchor(int entry, Vector3& out) const;
};

}  // namespace oto
