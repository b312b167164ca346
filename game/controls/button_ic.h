#pragma once
// The in-car control panel on the level's UI. Its buttons never drive the car themselves: the pedal,
// handbrake, drive/reverse and arrow handlers below only write the control flags of
// VehicleStandardInput and the arrow flags of ok_kontrol, and every frame the panel copies the brake
// pedal into VehicleStandardInput::brake.
//
// The gear choice is latched when the gas pedal goes down: switching D/R (or the manual gear) while
// the pedal is held changes nothing until it is released and pressed again.
//
// Besides the pedals the panel carries the car's gadgets (indicators and hazard lights, wipers,
// horn), the driving-assist switches, pause and resume, and the buttons that leave the level. Each
// level has exactly one panel: the first one registers itself as `instance` and a second one removes
// itself, so the in-level menus always reach the panel that is on screen.
#include <memory>
#include <vector>

#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace oto {

class button_ic : public Component {
  public:
    // The registered panel of the running level (a destroyed panel reads as none, so the next
    // level's panel registers itself).
    static inline Ref<button_ic> instance;
    // The pause panel; the in-level menus hand over their own at level start.
    Ref<GameObject> pauseObje;

    // Brake pedal held; copied into VehicleStandardInput::brake every frame. Cleared at panel start.
    static inline bool frenDurumu = false;

    // Automatic gearbox: false = drive (D), true = reverse (R). Drive at panel start.
    bool vitesDurumu = false;
    // Manual gearbox in use (the gas pedal then follows GearBox::manuelGear); from the "manuelGear"
    // setting at panel start.
    bool isManuel = false;
    // The D button (shown in drive) and the R button (shown in reverse); both hidden in manual mode.
    // Looked up by their tags "vitesd" / "vitesr" at start; the scene's own reference stays when no
    // object carries the tag.
    Ref<GameObject> vites_d;
    Ref<GameObject> vites_r;
    // The manual gear lever group (tag "manuelGear"), shown only in manual mode.
    Ref<GameObject> gearManuel;
    // Brake-light object shown while the brake pedal is held; optional.
    Ref<GameObject> stop;

    // The four steering groups; the "control" setting picks the one that is shown.
    Ref<GameObject> steer_left;   // 0 (and any unknown value): wheel on the left
    Ref<GameObject> steer_right;  // 1: wheel on the right
    Ref<GameObject> ok;           // 2: arrow buttons
    Ref<GameObject> tilt;         // 3: tilting the device
    // Every driving control at once; hidden while the game is paused.
    Ref<GameObject> control;
    // The controls on the pedal side of the screen (pedals, handbrake, D/R, the gear lever, and the
    // camera drag area between them and the wheel). Laid out for the wheel on the left; with the
    // wheel on the right (scheme 1) the panel mirrors each one onto the other side at start.
    std::vector<Ref<GameObject>> sideControls;

    // Horn sound and the (2D) source that plays it.
    std::shared_ptr<AudioClip> HornClip;
    Ref<AudioSource> Horn;

    // Wiper blades: pivots at the bottom of the windscreen, swept about their local z.
    Ref<GameObject> wiperL;
    Ref<GameObject> wiperR;

    // The car's indicator lamps, the dashboard icons and the hazard lamp inside the car.
    Ref<GameObject> rightSignal;
    Ref<GameObject> leftSignal;
    Ref<GameObject> signalRightImg;
    Ref<GameObject> signalLeftImg;
    Ref<GameObject> signalAllImg;
    Ref<GameObject> signalAllInterior;
    // Indicator ticking (a looping clip); paused whenever the indicators go off.
    Ref<AudioSource> signalSource;
    // Blink half-period, seconds of game time, > 0.
    float signalDelay = 0.4f;

    // Wiper rest poses, local Euler degrees; a sweep turns the blade's local z from 0 to kWiperSweep.
    static constexpr Vector3 kWiperLRest{-32.0f, -10.0f, 0.0f};
    static constexpr Vector3 kWiperRRest{-44.0f, -10.0f, 0.0f};
    static constexpr float kWiperSweep = 80.0f;

    // --- run-time state (registered for the dump and clones)
    // The scene's car, found at start; the assist switches act on it.
    Ref<VehicleController> vehicleController;
    // Which indicator mode is on; at most one is true.
    bool buttonPressedRight = false;
    bool buttonPressedLeft = false;
    bool buttonPressedAll = false;
    // Paused by TogglePause (Pause leaves it alone; resuming clears it).
    bool pause_degeri = false;

    // --- pedals, handbrake, drive/reverse (press / release of held buttons)
    void Gaz();
    void Gaz_Cek();
    void Fren();
    void Fren_Cek();
    void El_Fren();
    void El_Fren_Cek();
    // The D button is the one shown in drive, so pressing it puts the car in reverse (and shows R);
    // Vites_R, the R button, goes back to drive. Each button names the gear it stands for, not its aim.
    void Vites_D();
    void Vites_R();

    // --- steering arrows
    void Sol();
    void Sol_Cek();
    void Sag();
    void Sag_Cek();

    // --- indicators: each button toggles its own mode; another button switches straight to its mode.
    void SignalRight();
    void SignalLeft();
    void SignalAll();

    // --- wipers, horn
    void WiperOn();
    void WiperOff();
    void CarHorn();

    // --- driving assists of the scene's car
    void TCSon();
    void TCSoff();
    void ABSon();
    void ABSoff();
    void ESPon();
    void ESPoff();

    // --- pause
    // Shows the pause panel, holds all game audio, stops game time and hides the driving controls.
    void Pause();
    // Undoes Pause; does nothing at all in a level without a pause panel.
    void Continue();
    // Flips game time between running and stopped without touching the panel or the audio.
    void TogglePause();

    // --- leaving the level (the _Pause forms resume first, so the next scene runs and sounds)
    void Ana_Menu();
    // "Garage" by name, but it opens the checkpoint selection: the in-level button leads there.
    void Garaj();
    void Restart();
    void Ana_Menu_Pause();
    void Garaj_Pause();
    void Restart_Pause();

    void Awake() override;
    void Start() override;
    void Update() override;

    // True while this component is the registered panel (a duplicate is on its way out).
    bool isRegistered() const { return instance.get() == this; }

  private:
    void mirrorSideControls();
    // Pauses the ticking, stops the blink routine and puts out every lamp and icon.
    void stopIndicators();
    void resetWipers();
    void sweep(GameObject* blade);
    Coroutine signalRoutine(Ref<GameObject> lamp, Ref<GameObject> icon);
    Coroutine hazardRoutine(Ref<GameObject> lampA, Ref<GameObject> lampB, Ref<GameObject> icon);
};

}  // namespace oto
