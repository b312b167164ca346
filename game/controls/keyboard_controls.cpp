#include "game/controls/keyboard_controls.h"

#include <initializer_list>

#include "game/controls/button_ic.h"
#include "game/controls/ok_kontrol.h"
#include "game/controls/steer.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace oto {

namespace {

using Handler = void (button_ic::*)();

// One held control worked by a set of keys: pressed on the first key down, released once none of
// its keys is held any more.
void holdControl(button_ic& panel, bool& held, std::initializer_list<KeyCode> keys, bool mayPress,
                 Handler press, Handler release) {
    bool anyDown = false, anyHeld = false;
    for (KeyCode k : keys) {
        anyDown = anyDown || Input::GetKeyDown(k);
        anyHeld = anyHeld || Input::GetKey(k);
    }
    if (!held && anyDown && mayPress) {
        (panel.*press)();
        held = true;
    }
    // A key tapped within one frame is down and already up: press and release in the same frame.
    if (held && !anyHeld) {
        (panel.*release)();
        held = false;
    }
}

}  // namespace

void KeyboardControls::Start() {
    drag = FindObjectOfType<MobileDrag>(true);
    // An arrow key held through the previous level's end would otherwise stay held here.
    ok_kontrol::sol_deger = ok_kontrol::sag_deger = false;
}

bool KeyboardControls::controlsShown(const button_ic& panel) const {
    const GameObject* group = panel.control.get();
    return !group || group->activeInHierarchy();
}

bool KeyboardControls::arrowsRunning(const button_ic& panel) const {
    // The scheme the panel picked at start, whether or not the controls are hidden just now (while
    // paused the arrows stand still; the keys must not take over then).
    const GameObject* group = panel.ok.get();
    if (!group || !group->activeSelf())
        return false;
    const ok_kontrol* arrows = group->GetComponentInChildren<ok_kontrol>(true);
    return arrows && arrows->enabled();
}

void KeyboardControls::Update() {
    button_ic* panel = button_ic::instance.get();
    if (!panel) {
        gasHeld = brakeHeld = handbrakeHeld = leftHeld = rightHeld = false;
        return;
    }
    const bool shown = controlsShown(*panel);

    holdControl(*panel, gasHeld, {KeyCode::W, KeyCode::UpArrow}, shown, &button_ic::Gaz, &button_ic::Gaz_Cek);
    holdControl(*panel, brakeHeld, {KeyCode::S, KeyCode::DownArrow}, shown, &button_ic::Fren,
                &button_ic::Fren_Cek);
    holdControl(*panel, handbrakeHeld, {KeyCode::Space}, shown, &button_ic::El_Fren, &button_ic::El_Fren_Cek);
    holdControl(*panel, leftHeld, {KeyCode::A, KeyCode::LeftArrow}, shown, &button_ic::Sol,
                &button_ic::Sol_Cek);
    holdControl(*panel, rightHeld, {KeyCode::D, KeyCode::RightArrow}, shown, &button_ic::Sag,
                &button_ic::Sag_Cek);

    // R is whichever of the D/R buttons is on screen; the manual gearbox has neither.
    if (Input::GetKeyDown(KeyCode::R) && shown && !panel->isManuel) {
        if (panel->vitesDurumu)
            panel->Vites_R();
        else
            panel->Vites_D();
    }

    if (Input::GetKeyDown(KeyCode::C) && shown) {
        if (!drag)
            drag = FindObjectOfType<MobileDrag>(true);
        if (MobileDrag* d = drag.get())
            d->NextCam();
    }

    // Last, so a pause in this frame does not swallow the releases above.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        const GameObject* pausePanel = panel->pauseObje.get();
        if (pausePanel && pausePanel->activeInHierarchy())
            panel->Continue();
        else
            panel->Pause();
    }
}

void KeyboardControls::LateUpdate() {
    // Idle keys leave the wheel or the tilt alone (checked first: most frames end here).
    if (!leftHeld && !rightHeld && keyAngle == 0.0f)
        return;
    const button_ic* panel = button_ic::instance.get();
    if (!panel || arrowsRunning(*panel)) {
        keyAngle = 0.0f;
        return;
    }
    ok_kontrol::step(keyAngle, Time::deltaTime());
    steer::wheelAngle = keyAngle;
}

}  // namespace oto
