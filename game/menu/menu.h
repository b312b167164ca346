#pragma once
// The main menu's controller: restores the player's settings when the menu scene starts, slides the
// menu's panels in and out, starts a mode by loading its scene behind the loading panel, and holds
// the settings (control scheme, master volume, language, manual gearbox) and the outside links.
//
// One live controller per menu scene: a second one (a duplicate brought in by a scene) destroys its
// own object as soon as it is created and does nothing else.
//
// The garage lives in the same scene and controller (menu_garage.cpp): the garage car dressed with
// the saved selections, the item handlers that select, preview and sell items, the lock icons.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/garage/garage_catalogue.h"
#include "game/level_flow/mode_table.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/math/math.h"

namespace oto {

class Button;
class InputField;
class Material;
class RectTransform;
class Slider;
class Text;
class TextMesh;
class Texture;
class WheelCollider;

// One rim set of the garage car: a rim object per wheel (entries 0..3).
struct FourJants {
    std::vector<Ref<GameObject>> jant;
};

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
    // The same figure on the garage's own panels (the main panel is slid away while they show).
    std::vector<Ref<Text>> garageMoneyTexts;

    // Outside links, from config/links.json when the controller is made: the maker's social page,
    // video channel, this game's store page and the maker's store page. Empty: the button does nothing.
    std::string face;
    std::string tube;
    std::string star;
    std::string more;

    // --- garage: items on the garage car (Parts of the scene, one entry per item index)
    std::vector<FourJants> allJants;              // rim sets, index 0 stock
    std::vector<Ref<GameObject>> lastJant;        // the rim set applied now: what rim restores return to
    std::shared_ptr<Material> mat;                // body: "_Color" the body colour, "_MainTex" the cover
    std::shared_ptr<Material> mat3;               // windows: "_Color" the tint
    std::vector<std::shared_ptr<Texture>> cover;  // cover textures, entry 0 unused (stock: none)
    std::vector<Ref<GameObject>> neonMesh;        // one glow per neon index, entry 0 none
    std::vector<Ref<GameObject>> spoyler;
    std::vector<Ref<GameObject>> decal;
    std::vector<Ref<GameObject>> driver;
    std::vector<Ref<GameObject>> detail;
    std::vector<Ref<GameObject>> detailon;
    std::vector<Ref<GameObject>> egzoz;
    Ref<TextMesh> plakaText;  // the plate on the garage car
    // The car's other plate (it has one at each end): it shows the same text as plakaText.
    Ref<TextMesh> plakaText2;

    // Lock icons over items not yet bought, one per item index (entries may be empty).
    std::vector<Ref<GameObject>> rimLocks;
    std::vector<Ref<GameObject>> colorLocks;
    std::vector<Ref<GameObject>> windowLocks;
    std::vector<Ref<GameObject>> exhaustLocks;
    std::vector<Ref<GameObject>> spoylerLocks;
    std::vector<Ref<GameObject>> decalLocks;
    std::vector<Ref<GameObject>> detailLocks;
    std::vector<Ref<GameObject>> detailonLocks;
    std::vector<Ref<GameObject>> coverLocks;
    std::vector<Ref<GameObject>> neonLocks;
    std::vector<Ref<GameObject>> driverLocks;

    Ref<GameObject> buyPanel;    // the offer: its first two buttons (hierarchy order) confirm, cancel
    Ref<GameObject> storePanel;  // not enough money
    Ref<GameObject> mainCanvas;  // the garage's own controls, hidden while either panel is up

    // --- garage view
    static constexpr float kTurntableTime = 3.0f;  // seconds the turntable takes to turn
    Ref<GameObject> platform;                      // the turntable under the garage car
    // The fourteen category panels (panels, despite the suffix).
    Ref<GameObject> Renk_btn, Jant_btn, Neon_btn, Spoyler_btn, Decal_btn, Detail_btn, Detailon_btn, Cover_btn,
        Egzoz_btn, Cam_btn, Suspansiyon_btn, Camber_btn, Plaka_btn, Driver_btn;
    // The garage car's wheel colliders: 0 and 1 the front pair, 2 and 3 the rear pair.
    std::vector<Ref<WheelCollider>> wheelCol;
    Ref<Slider> slid_left;   // front suspension
    Ref<Slider> slid_right;  // rear suspension
    Ref<Slider> slid_camberFront;
    Ref<Slider> slid_camberRear;
    Ref<InputField> plakaField;

    // The selections read at start (Part of the start sequence), one per category.
    int jant_str = 0, renk_str = 0, camRenk_str = 0, neon_str = 0, spoyler_str = 0, decal_str = 0,
        detail_str = 0, detailon_str = 0, cover_str = 0, egzoz_str = 0, driver_str = 0;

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

    // --- garage items: each item button calls its category's handler with the item's index. Stock,
    // free and bought items are selected at once; any other is previewed and offered for its price
    // (or, short of money, undone with the short-money panel shown).
    void JantClick(int index);
    void ColorClick(int index);
    void coverClick(int index);
    void WindowClick(int index);
    void ExhaustClick(int index);
    void DriverClick(int index);
    void NeonClick(int index);
    void SpoilerClick(int index);
    void DecalClick(int index);
    void DetailClick(int index);
    void DetailonClick(int index);
    void ItemClick(GarageCategory category, int index);
    void UpdateMoneyText();

    // Display of the garage car, as the handlers and the start use it.
    void ResetJant();
    void SetJant(const std::vector<Ref<GameObject>>& set);
    void ShowJantOnly(const std::vector<Ref<GameObject>>& set);
    static void ResetArray(const std::vector<Ref<GameObject>>& objects);
    void SetCurrentColor(int i);
    void SetCurrentWindowColor(int i);
    void SetCurrentNeonColor(int i);

    // Category panels: open slides the panel in from the garage panel and turns the turntable to the
    // category's side; back slides it out and turns the turntable home.
    void Renk();
    void Renk_back();
    void Jant();
    void Jant_back();
    void Neon();
    void Neon_back();
    void Spoyler();
    void Spoyler_back();
    void Decal();
    void Decal_back();
    void Detail();
    void Detail_back();
    void DetailOn();
    void Detail_onback();
    void Cover();
    void Cover_back();
    void Egzoz();
    void Egzoz_back();
    void Cam();
    void Cam_back();
    void Suspansiyon();
    void Suspansiyon_back();
    void Camber();
    void Camber_back();
    void Plaka();
    void Plaka_back();
    void Driver();
    void Driver_back();
    // Turns the turntable to world yaw `angle` over 3 s (exponential ease-out).
    void RotatePlatform(float angle);
    // The free adjustments: suspension (with the corrections that keep the car level enough),
    // camber and the plate text; each stores its value at once.
    void Slider_Left();
    void Slider_Right();
    void Slider_CamberFront();
    void Slider_CamberRear();
    void PlakaField();
    // The short-money panel's way back: the panel closes and the garage's controls come back.
    void Store_back();

    // Which item of a category the garage car shows now (-1 none), for tests and the dump.
    int shownItem(GarageCategory category) const;

    // --- the slide itself
    // Forward: `incoming` comes to the centre, `outgoing` leaves to entry 0 and is switched off there.
    void Move(GameObject* outgoing, GameObject* incoming);
    // Backward: `returning` comes back to the centre, `outgoing` leaves to entry 2 and is switched
    // off when `returning` has arrived.
    void MoveBack(GameObject* returning, GameObject* outgoing);
    void SetPassive(GameObject* object);

  private:
    bool isLive() const { return instance.get() == this; }

    // Start steps that belong to the garage (menu_garage.cpp).
    // The garage car's plate text ("plaka") and the eleven selection keys.
    void readGarageSelections();
    // The suspension and camber sliders from "sus_on", "sus_arka", "camber_arka", "camber_on".
    void showGarageSliders();
    // Dress the garage car with the saved selections.
    void applyGarageSelections();
    // The lock icons of the eleven item categories from their bought flags.
    void showLockIcons();

    // The garage's item display per category.
    void applyItem(GarageCategory category, int index);
    void previewItem(GarageCategory category, int index);
    void restoreItem(GarageCategory category);
    std::vector<Ref<GameObject>>* itemObjects(GarageCategory category);
    std::vector<Ref<GameObject>>* lockIcons(GarageCategory category);
    const std::vector<Ref<GameObject>>* rimSet(int index) const;
    void HandleLocks(GarageCategory category);
    void BoughtObject(GarageCategory category, int index);
    void openOffer(GarageCategory category, int index);
    void confirmOffer(GarageCategory category, int index);
    void cancelOffer(GarageCategory category);
    void setCover(int index);
    void openCategory(GameObject* panel, float angle);
    void closeCategory(GameObject* panel);
    void setGarageSuspension(int first, float distance);
    void setCamber(int first, float degrees);

    // The buy panel's confirm and cancel as this controller bound them for the latest offer (only
    // that one is ever bound), with the listener ids to take them off again.
    Ref<Button> m_confirmButton, m_cancelButton;
    int m_confirmListener = -1, m_cancelListener = -1;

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
