#include "game/controls/button_ic.h"

#include <string>

#include "game/controls/gear_box.h"
#include "game/controls/ok_kontrol.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/scene_catalogue.h"
#include "game/player_data/pref_keys.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

namespace oto {

namespace {

void show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* go = object.get())
        go->SetActive(visible);
}

bool shown(const Ref<GameObject>& object) {
    GameObject* go = object.get();
    return go && go->activeSelf();
}

// The first object with the tag, hidden ones included: the R button and the manual lever may well
// be hidden in the scene file, and the panel has to be able to show them.
GameObject* findTagged(const std::string& tag) {
    GameObject* found = nullptr;
    Engine::get().forEachObject(
        [&](GameObject& go) {
            if (!found && go.tag == tag)
                found = &go;
        },
        true);
    return found;
}

void lookUp(Ref<GameObject>& field, const std::string& tag) {
    if (GameObject* go = findTagged(tag))
        field = go;
}

}  // namespace

void button_ic::Awake() {
    if (instance) {
        // One panel per level: a second one takes itself away, leaving its object alone.
        Destroy(this);
        return;
    }
    instance = this;
    tweenSystem();  // the wipers tween; have the system in place before any button is pressed
}

void button_ic::Start() {
    if (!isRegistered())
        return;

    vitesDurumu = false;
    pause_degeri = false;
    frenDurumu = false;

    int scheme = Prefs::GetInt(PrefKeys::control, 0);
    if (scheme < 1 || scheme > 3)
        scheme = 0;
    show(steer_left, scheme == 0);
    show(steer_right, scheme == 1);
    show(ok, scheme == 2);
    show(tilt, scheme == 3);
    if (scheme == 1)
        mirrorSideControls();

    lookUp(vites_r, "vitesr");
    lookUp(vites_d, "vitesd");
    lookUp(gearManuel, "manuelGear");
    show(vites_d, true);
    show(vites_r, false);

    AudioListener::volume = Prefs::GetFloat(PrefKeys::sound, PrefKeys::soundDefault);

    vehicleController = FindObjectOfType<VehicleController>();
    GearBox* gearBox = vehicleController ? vehicleController->GetComponent<GearBox>() : nullptr;

    isManuel = Prefs::GetInt(PrefKeys::manuelGear, 0) != 0;
    if (isManuel) {
        show(vites_d, false);
        show(vites_r, false);
        show(gearManuel, true);
    } else {
        show(gearManuel, false);
    }
    if (gearBox)
        gearBox->setEnabled(isManuel);
}

void button_ic::mirrorSideControls() {
    for (const Ref<GameObject>& ref : sideControls) {
        GameObject* go = ref.get();
        auto* rt = go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
        if (!rt)
            continue;
        // Left for right within the parent: the anchor box, the pivot and the offset all flip in x.
        const Vector2 lo = rt->anchorMin(), hi = rt->anchorMax(), pivot = rt->pivot();
        const Vector2 at = rt->anchoredPosition();
        rt->setAnchorMin({1.0f - hi.x, lo.y});
        rt->setAnchorMax({1.0f - lo.x, hi.y});
        rt->setPivot({1.0f - pivot.x, pivot.y});
        rt->setAnchoredPosition({-at.x, at.y});
    }
}

void button_ic::Update() {
    if (!isRegistered())
        return;
    VehicleStandardInput::brake = frenDurumu ? 1 : 0;
}

// --- pedals, handbrake, drive/reverse

void button_ic::Gaz() {
    if (isManuel) {
        // Neutral: the pedal does nothing until a gear is chosen.
        if (GearBox::manuelGear > 0)
            VehicleStandardInput::gaz = 1;
        else if (GearBox::manuelGear < 0)
            VehicleStandardInput::fren = 1;
    } else if (!vitesDurumu) {
        VehicleStandardInput::gaz = 1;
    } else {
        VehicleStandardInput::fren = 1;
    }
}

void button_ic::Gaz_Cek() {
    // Both, whatever the gear now: the gear may have changed while the pedal was held.
    VehicleStandardInput::gaz = 0;
    VehicleStandardInput::fren = 0;
}

void button_ic::Fren() {
    frenDurumu = true;
    show(stop, true);
}

void button_ic::Fren_Cek() {
    frenDurumu = false;
    show(stop, false);
}

void button_ic::El_Fren() {
    VehicleStandardInput::elFreni = 1;
}

void button_ic::El_Fren_Cek() {
    VehicleStandardInput::elFreni = 0;
}

void button_ic::Vites_D() {
    vitesDurumu = true;  // the D button takes the car out of drive: reverse (see the header)
    show(vites_d, false);
    show(vites_r, true);
}

void button_ic::Vites_R() {
    vitesDurumu = false;
    show(vites_d, true);
    show(vites_r, false);
}

// --- steering arrows

void button_ic::Sol() {
    ok_kontrol::sol_deger = true;
}

void button_ic::Sol_Cek() {
    ok_kontrol::sol_deger = false;
    ok_kontrol::sol_deger2 = true;
}

void button_ic::Sag() {
    ok_kontrol::sag_deger = true;
}

void button_ic::Sag_Cek() {
    ok_kontrol::sag_deger = false;
    ok_kontrol::sag_deger2 = true;
}

// --- indicators

void button_ic::stopIndicators() {
    if (AudioSource* tick = signalSource.get())
        tick->Pause();
    // The blink routines are the panel's only routines.
    StopAllCoroutines();
    show(rightSignal, false);
    show(leftSignal, false);
    show(signalLeftImg, false);
    show(signalRightImg, false);
    show(signalAllImg, false);
    show(signalAllInterior, false);
}

void button_ic::SignalRight() {
    buttonPressedRight = !buttonPressedRight;
    stopIndicators();
    buttonPressedLeft = buttonPressedAll = false;
    if (buttonPressedRight) {
        if (AudioSource* tick = signalSource.get())
            tick->Play();
        StartCoroutine(signalRoutine(rightSignal, signalRightImg));
    }
}

void button_ic::SignalLeft() {
    buttonPressedLeft = !buttonPressedLeft;
    stopIndicators();
    buttonPressedRight = buttonPressedAll = false;
    if (buttonPressedLeft) {
        if (AudioSource* tick = signalSource.get())
            tick->Play();
        StartCoroutine(signalRoutine(leftSignal, signalLeftImg));
    }
}

void button_ic::SignalAll() {
    buttonPressedAll = !buttonPressedAll;
    stopIndicators();
    buttonPressedRight = buttonPressedLeft = false;
    if (buttonPressedAll) {
        if (AudioSource* tick = signalSource.get())
            tick->Play();
        StartCoroutine(hazardRoutine(rightSignal, leftSignal, signalAllImg));
    }
}

Coroutine button_ic::signalRoutine(Ref<GameObject> lamp, Ref<GameObject> icon) {
    for (;;) {
        // The lamp leads; a level without the lamp blinks the icon alone.
        const bool lit = lamp ? shown(lamp) : shown(icon);
        show(lamp, !lit);
        show(icon, !lit);
        co_await WaitForSeconds{signalDelay};
    }
}

Coroutine button_ic::hazardRoutine(Ref<GameObject> lampA, Ref<GameObject> lampB, Ref<GameObject> icon) {
    for (;;) {
        const bool lit = lampA ? shown(lampA) : shown(icon);
        show(lampA, !lit);
        show(lampB, !lit);
        show(icon, !lit);
        show(signalAllInterior, true);  // steady while the hazard lights run
        co_await WaitForSeconds{signalDelay};
    }
}

// --- wipers

void button_ic::resetWipers() {
    if (Tween::isTweening()) {
        if (GameObject* l = wiperL.get())
            Tween::cancel(l);
        if (GameObject* r = wiperR.get())
            Tween::cancel(r);
    }
    if (GameObject* l = wiperL.get())
        l->transform()->setLocalEulerAngles(kWiperLRest);
    if (GameObject* r = wiperR.get())
        r->transform()->setLocalEulerAngles(kWiperRRest);
}

void button_ic::sweep(GameObject* blade) {
    if (!blade)
        return;
    // Only z moves: the blade keeps the tilt that lays it on the glass.
    tweenSystem()
        .add(blade, TweenProperty::LocalRotation, TweenAxis::Z, {0.0f, 0.0f, kWiperSweep}, Tween::defaultTime)
        .setEase(Ease::Linear)
        .setLoopPingPong();
}

void button_ic::WiperOn() {
    resetWipers();
    sweep(wiperL.get());
    sweep(wiperR.get());
}

void button_ic::WiperOff() {
    // A new tween of the blade's rotation replaces its sweep, so the blade comes to rest at 0.
    for (GameObject* blade : {wiperL.get(), wiperR.get()})
        if (blade)
            tweenSystem()
                .add(blade, TweenProperty::LocalRotation, TweenAxis::Z, {0.0f, 0.0f, 0.0f},
                     Tween::defaultTime)
                .setEase(Ease::Linear);
}

void button_ic::CarHorn() {
    if (AudioSource* horn = Horn.get(); horn && HornClip)
        horn->PlayOneShot(HornClip, 1.0f);
}

// --- assists

void button_ic::TCSon() {
    if (VehicleController* vc = vehicleController.get())
        vc->tractionControl = true;
}

void button_ic::TCSoff() {
    if (VehicleController* vc = vehicleController.get())
        vc->tractionControl = false;
}

void button_ic::ABSon() {
    if (VehicleController* vc = vehicleController.get())
        vc->brakeAssist = true;
}

void button_ic::ABSoff() {
    if (VehicleController* vc = vehicleController.get())
        vc->brakeAssist = false;
}

void button_ic::ESPon() {
    if (VehicleController* vc = vehicleController.get())
        vc->steeringLimit = vc->steeringAssist = true;
}

void button_ic::ESPoff() {
    if (VehicleController* vc = vehicleController.get())
        vc->steeringLimit = vc->steeringAssist = false;
}

// --- pause

void button_ic::Pause() {
    show(pauseObje, true);
    AudioListener::pause = true;
    Time::setTimeScale(0.0f);
    show(control, false);
}

void button_ic::Continue() {
    if (!pauseObje)
        return;  // nothing to come back from: time and audio stay as they are
    show(pauseObje, false);
    AudioListener::pause = false;
    Time::setTimeScale(1.0f);
    pause_degeri = false;
    show(control, true);
}

void button_ic::TogglePause() {
    const bool wasPaused = pause_degeri;
    pause_degeri = !pause_degeri;
    Time::setTimeScale(wasPaused ? 1.0f : 0.0f);
}

// --- leaving the level

void button_ic::Ana_Menu() {
    SceneManager::LoadScene(Scenes::menu);
}

void button_ic::Garaj() {  // to the checkpoint selection, whatever the name says
    SceneManager::LoadScene(Scenes::checkpointSelection);
}

void button_ic::Restart() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().name);
}

void button_ic::Ana_Menu_Pause() {
    Continue();
    Ana_Menu();
}

void button_ic::Garaj_Pause() {
    Continue();
    Garaj();
}

void button_ic::Restart_Pause() {
    Continue();
    Restart();
}

}  // namespace oto
