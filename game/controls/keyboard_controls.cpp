#include "game/controls/keyboard_controls.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "game/controls/button_ic.h"
#include "game/controls/ok_kontrol.h"
#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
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

bool anyKey(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys)
        if (Input::GetKey(k))
            return true;
    return false;
}

float smoothstep01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

// The thumb. Gas: a light first touch, floored after 0.8 s. Brake: firmer at once, floored after
// 0.35 s (a stop must never feel soft). Steering: 270 degrees a second at first, the arrows' 900
// after 0.45 s.
constexpr float kGasFirst = 0.45f, kGasFloorAfter = 0.8f;
constexpr float kBrakeFirst = 0.6f, kBrakeFloorAfter = 0.35f;
constexpr float kSteerFirstRate = 270.0f, kSteerFullRateAfter = 0.45f;

}  // namespace

float KeyboardControls::GasTravel(float held) {
    return kGasFirst + (1.0f - kGasFirst) * smoothstep01(held / kGasFloorAfter);
}

float KeyboardControls::BrakeTravel(float held) {
    return kBrakeFirst + (1.0f - kBrakeFirst) * smoothstep01(held / kBrakeFloorAfter);
}

float KeyboardControls::SteerRate(float held) {
    const float k = std::clamp(held / kSteerFullRateAfter, 0.0f, 1.0f);
    return kSteerFirstRate + (ok_kontrol::kTurnRate - kSteerFirstRate) * k;
}

void KeyboardControls::StepWheel(float& angle, float& held, int direction, float dt) {
    if (direction == 0) {
        // Let go: the wheel winds back at the arrows' rate and lands on the centre.
        const float back = ok_kontrol::kTurnRate * dt;
        angle = std::fabs(angle) <= back ? 0.0f : angle - std::copysign(back, angle);
        held = 0.0f;
        return;
    }
    const float target = float(direction) * steer::kFullLock;
    const float step = SteerRate(held) * dt;
    angle = std::fabs(target - angle) <= step ? target : angle + std::copysign(step, target - angle);
    held += dt;
}

void KeyboardControls::Start() {
    drag = FindObjectOfType<MobileDrag>(true);
    gearBox = FindObjectOfType<GearBox>(true);
    // A pedal rolled halfway down in the previous level must not stay half pressed for the touch
    // pedals of this one.
    VehicleStandardInput::gasTravel = VehicleStandardInput::brakeTravel = 1.0f;
}

bool KeyboardControls::controlsShown(const button_ic& panel) const {
    const GameObject* group = panel.control.get();
    return !group || group->activeInHierarchy();
}

void KeyboardControls::Update() {
    button_ic* panel = button_ic::instance.get();
    if (!panel) {
        gasHeld = brakeHeld = handbrakeHeld = leftHeld = rightHeld = false;
        return;
    }
    const bool shown = controlsShown(*panel);

    // No key down nor held this frame (every frame of a touch player): nothing can be pressed, so
    // only the releases of controls still held from the keys, the pedals' travel and the steering.
    const InputSystem& keys = inputSystem();
    if (keys.keysHeld.empty() && keys.keysDown.empty()) {
        releaseAll(*panel);
        return;
    }

    holdControl(*panel, gasHeld, {KeyCode::W, KeyCode::UpArrow}, shown, &button_ic::Gaz, &button_ic::Gaz_Cek);
    holdControl(*panel, brakeHeld, {KeyCode::S, KeyCode::DownArrow}, shown, &button_ic::Fren,
                &button_ic::Fren_Cek);
    holdControl(*panel, handbrakeHeld, {KeyCode::Space}, shown, &button_ic::El_Fren, &button_ic::El_Fren_Cek);
    // The pedals roll down while their keys are held; released, the travel goes back to a finger's.
    const float dt = Time::deltaTime();
    gasHeldTime = gasHeld ? gasHeldTime + dt : 0.0f;
    brakeHeldTime = brakeHeld ? brakeHeldTime + dt : 0.0f;
    VehicleStandardInput::gasTravel = gasHeld ? GasTravel(gasHeldTime) : 1.0f;
    VehicleStandardInput::brakeTravel = brakeHeld ? BrakeTravel(brakeHeldTime) : 1.0f;

    // Steering keys start only while the controls are on screen; letting go always counts.
    const bool left = anyKey({KeyCode::A, KeyCode::LeftArrow});
    const bool right = anyKey({KeyCode::D, KeyCode::RightArrow});
    leftHeld = left && (leftHeld || shown);
    rightHeld = right && (rightHeld || shown);

    // R is whichever of the D/R buttons is on screen; the manual gearbox has its own keys.
    if (Input::GetKeyDown(KeyCode::R) && shown && !panel->isManuel) {
        if (panel->vitesDurumu)
            panel->Vites_R();
        else
            panel->Vites_D();
    }
    if (shown && panel->isManuel)
        shiftKeys();

    if (Input::GetKeyDown(KeyCode::C) && shown) {
        if (!drag)
            drag = FindObjectOfType<MobileDrag>(true);
        if (MobileDrag* d = drag.get())
            d->NextCam();
    }
    if (Input::GetKeyDown(KeyCode::T) && shown) {
        if (!drag)
            drag = FindObjectOfType<MobileDrag>(true);
        if (MobileDrag* d = drag.get())
            d->TopDown();
    }

    // Last, so a pause in this frame does not swallow the releases above.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        const GameObject* pausePanel = panel->pauseObje.get();
        if (pausePanel && pausePanel->activeInHierarchy())
            panel->Continue();
        else if (shown)
            panel->Pause();
    }
}

void KeyboardControls::releaseAll(button_ic& panel) {
    if (gasHeld) {
        panel.Gaz_Cek();
        gasHeld = false;
    }
    if (brakeHeld) {
        panel.Fren_Cek();
        brakeHeld = false;
    }
    if (handbrakeHeld) {
        panel.El_Fren_Cek();
        handbrakeHeld = false;
    }
    gasHeldTime = brakeHeldTime = 0.0f;
    VehicleStandardInput::gasTravel = VehicleStandardInput::brakeTravel = 1.0f;
    leftHeld = rightHeld = false;
}

void KeyboardControls::shiftKeys() {
    GearBox* box = gearBox.get();
    if (!box || !box->isActiveAndEnabled())
        return;
    // The lever's own buttons: one shift per key press, as one tap on the lever.
    if (Input::GetKeyDown(KeyCode::E) || Input::GetKeyDown(KeyCode::LeftShift))
        box->ShiftUp();
    if (Input::GetKeyDown(KeyCode::Q) || Input::GetKeyDown(KeyCode::LeftControl))
        box->ShiftDown();
    // The D/R key of the manual box: straight into reverse, or from reverse into first gear, so a
    // keyboard player parks back and forth without stepping through neutral.
    if (Input::GetKeyDown(KeyCode::R)) {
        GearBox::manuelGear = GearBox::manuelGear < 0 ? 1 : -1;
        box->ApplyGear();
    }
}

void KeyboardControls::LateUpdate() {
    // Idle keys leave the wheel, the arrows or the tilt alone (checked first: most frames end here).
    if (!leftHeld && !rightHeld && keyAngle == 0.0f)
        return;
    const button_ic* panel = button_ic::instance.get();
    if (!panel) {
        keyAngle = 0.0f;
        return;
    }
    // Paused or the level over: the controls are hidden and the keys' wheel stands where it is (the
    // level's end has centred the car's wheel; nothing turns it again).
    if (!controlsShown(*panel))
        return;
    const int direction = (leftHeld ? 1 : 0) - (rightHeld ? 1 : 0);
    if (direction != m_lastDirection)
        steerHeldTime = 0.0f;  // a new direction starts slowly again
    m_lastDirection = direction;
    StepWheel(keyAngle, steerHeldTime, direction, Time::deltaTime());
    steer::wheelAngle = keyAngle;
}

}  // namespace oto
