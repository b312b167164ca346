// The garage view of the menu's controller: the category panels sliding in while the turntable turns
// the garage car to the side that matters, the suspension and camber sliders, the plate input.
#include "game/menu/menu.h"
#include "game/player_data/pref_keys.h"
#include "platform/core/prefs.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/text_mesh.h"
#include "platform/tween/tween.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"

namespace oto {

namespace {
// Suspension corrections keep the car from sitting on one axle: thresholds in single precision.
constexpr float kFrontLow = 0.065f, kRearHighForFrontLow = 0.185f, kFrontHigh = 0.245f;
// The rear value Slider_Left falls back to. It lies between kRearLow (0.065) and kRearHigh (0.23),
// so the Slider_Right run that follows finds nothing to correct in turn.
constexpr float kRearFix = 0.18f;
// kRearLow is compared with both axles in Slider_Right: a front at or above it with a rear at or
// below it counts as a car sitting on its rear.
constexpr float kRearLow = 0.065f, kFrontLowForRearHigh = 0.135f, kRearHigh = 0.23f;
// Both lie strictly between kFrontLow (0.065) and kFrontHigh (0.245), so the Slider_Left run after
// a front fix corrects nothing and the two handlers cannot keep calling each other.
constexpr float kFrontFixHigh = 0.13f, kFrontFixLow = 0.07f;
}  // namespace

// A missing slider is skipped, but its wheels still get the stored value.
void Menu::showGarageSliders() {
    // The sliders take the stored values without running their handlers (nothing is stored or
    // corrected at start); the garage car's wheels take them directly.
    const float front = Prefs::GetFloat(PrefKeys::sus_on, PrefKeys::suspensionDefault);
    const float rear = Prefs::GetFloat(PrefKeys::sus_arka, PrefKeys::suspensionDefault);
    const float camberRear = Prefs::GetFloat(PrefKeys::camber_arka, 0);
    const float camberFront = Prefs::GetFloat(PrefKeys::camber_on, 0);
    // Despite their names, slid_left belongs to the front axle (wheels 0 and 1) and slid_right to
    // the rear (wheels 2 and 3).
    if (Slider* s = slid_left.get())
        s->SetValueWithoutNotify(front);
    if (Slider* s = slid_right.get())
        s->SetValueWithoutNotify(rear);
    if (Slider* s = slid_camberRear.get())
        s->SetValueWithoutNotify(camberRear);
    if (Slider* s = slid_camberFront.get())
        s->SetValueWithoutNotify(camberFront);
    setGarageSuspension(0, front);
    setGarageSuspension(2, rear);
    setCamber(0, camberFront);
    setCamber(2, camberRear);
}

// The angle is a target about the vertical axis, not a step to add, which is why closing a
// category passes 0.
void Menu::RotatePlatform(float angle) {
    if (GameObject* p = platform.get())
        Tween::rotate(p, Vector3(0, angle, 0), kTurntableTime);  // default easing: exponential ease-out
}

void Menu::openCategory(GameObject* panel, float angle) {
    Move(garage.get(), panel);
    RotatePlatform(angle);
}

void Menu::closeCategory(GameObject* panel) {
    MoveBack(garage.get(), panel);
    RotatePlatform(0);
}

// clang-format off
void Menu::Renk() { openCategory(Renk_btn.get(), 15); }
// A back handler has to name the same panel as its opener; it needs no angle, because
// closeCategory turns the platform to 0 from wherever it stands.
void Menu::Renk_back() { closeCategory(Renk_btn.get()); }
void Menu::Jant() { openCategory(Jant_btn.get(), 20); }
void Menu::Jant_back() { closeCategory(Jant_btn.get()); }
void Menu::Neon() { openCategory(Neon_btn.get(), 10); }
void Menu::Neon_back() { closeCategory(Neon_btn.get()); }
void Menu::Spoyler() { openCategory(Spoyler_btn.get(), 35); }
void Menu::Spoyler_back() { closeCategory(Spoyler_btn.get()); }
void Menu::Decal() { openCategory(Decal_btn.get(), -80); }
void Menu::Decal_back() { closeCategory(Decal_btn.get()); }
void Menu::Detail() { openCategory(Detail_btn.get(), 90); }
void Menu::Detail_back() { closeCategory(Detail_btn.get()); }
// Half a turn away from Detail's 90, so the two detail panels show opposite sides of the car.
void Menu::DetailOn() { openCategory(Detailon_btn.get(), -90); }
void Menu::Detail_onback() { closeCategory(Detailon_btn.get()); }
void Menu::Cover() { openCategory(Cover_btn.get(), 20); }
void Menu::Cover_back() { closeCategory(Cover_btn.get()); }
void Menu::Egzoz() { openCategory(Egzoz_btn.get(), 90); }
void Menu::Egzoz_back() { closeCategory(Egzoz_btn.get()); }
void Menu::Cam() { openCategory(Cam_btn.get(), -20); }
void Menu::Cam_back() { closeCategory(Cam_btn.get()); }
void Menu::Suspansiyon() { openCategory(Suspansiyon_btn.get(), 20); }
void Menu::Suspansiyon_back() { closeCategory(Suspansiyon_btn.get()); }
void Menu::Camber() { openCategory(Camber_btn.get(), -30); }
void Menu::Camber_back() { closeCategory(Camber_btn.get()); }
void Menu::Plaka() { openCategory(Plaka_btn.get(), 100); }
void Menu::Plaka_back() { closeCategory(Plaka_btn.get()); }
void Menu::Driver() { openCategory(Driver_btn.get(), -70); }
void Menu::Driver_back() { closeCategory(Driver_btn.get()); }
// clang-format on

void Menu::setGarageSuspension(int first, float distance) {
    for (int i = first; i < first + 2; ++i)
        if (size_t(i) < wheelCol.size())
            if (WheelCollider* c = wheelCol[size_t(i)].get())
                c->suspensionDistance = distance;
}

// Applies the front value to the wheels, pulls the rear along if the pair is too uneven, then
// stores the front. The two corrections exclude each other, since the front cannot be both at most
// 0.065 and at least 0.245.
void Menu::Slider_Left() {
    Slider* front = slid_left.get();
    Slider* rear = slid_right.get();
    if (!front)
        return;
    setGarageSuspension(0, front->value());
    // A correction sets the other slider quietly and runs its handler once, here.
    if (rear && front->value() <= kFrontLow && rear->value() >= kRearHighForFrontLow) {
        // Front 0.06 with rear 0.20 brings the rear down to 0.18. The quiet set reaches neither
        // wheels nor prefs, so Slider_Right has to run to apply and store it.
        rear->SetValueWithoutNotify(kRearFix);
        Slider_Right();
    }
    // The opposite case: front 0.25 with rear 0.10 lifts the rear to 0.18.
    if (rear && front->value() >= kFrontHigh && rear->value() <= kRearHighForFrontLow) {
        rear->SetValueWithoutNotify(kRearFix);
        Slider_Right();
    }
    Prefs::SetFloat(PrefKeys::sus_on, front->value());
}

void Menu::Slider_Right() {
    Slider* front = slid_left.get();
    Slider* rear = slid_right.get();
    if (!rear)
        return;
    setGarageSuspension(2, rear->value());
    // Front 0.10 with rear 0.25 raises the front to 0.13; Slider_Left then applies and stores it.
    if (front && front->value() <= kFrontLowForRearHigh && rear->value() >= kRearHigh) {
        front->SetValueWithoutNotify(kFrontFixHigh);
        Slider_Left();
    }
    // Front 0.20 with rear 0.05 lowers the front to 0.07, while a front of 0.05 is left alone. As
    // 0.07 still meets this test, moving the rear again while it is low repeats the same fix
    // harmlessly.
    if (front && front->value() >= kRearLow && rear->value() <= kRearLow) {
        front->SetValueWithoutNotify(kFrontFixLow);
        Slider_Left();
    }
    Prefs::SetFloat(PrefKeys::sus_arka, rear->value());
}

// The two wheels of an axle tilt in mirror image: 5 degrees gives the first wheel -5 about Z and
// the second +5. The X and Y angles are reset to 0.
void Menu::setCamber(int first, float degrees) {
    for (int k = 0; k < 2; ++k)
        if (size_t(first + k) < wheelCol.size())
            if (WheelCollider* c = wheelCol[size_t(first + k)].get())
                c->transform()->setLocalEulerAngles(Vector3(0, 0, k == 0 ? -degrees : degrees));
}

void Menu::Slider_CamberFront() {
    if (const Slider* s = slid_camberFront.get()) {
        setCamber(0, s->value());
        Prefs::SetFloat(PrefKeys::camber_on, s->value());
    }
}

void Menu::Slider_CamberRear() {
    if (const Slider* s = slid_camberRear.get()) {
        setCamber(2, s->value());
        Prefs::SetFloat(PrefKeys::camber_arka, s->value());
    }
}

void Menu::PlakaField() {
    const InputField* field = plakaField.get();
    if (!field)
        return;
    // Stored first and read back, so both plate texts show what the prefs hold.
    Prefs::SetString(PrefKeys::plaka, field->text());
    const std::string plate = Prefs::GetString(PrefKeys::plaka, PrefKeys::plakaFieldDefault);
    for (TextMesh* text : {plakaText.get(), plakaText2.get()})
        if (text)
            text->text = plate;
}

void Menu::Store_back() {
    if (GameObject* p = storePanel.get())
        p->SetActive(false);
    if (GameObject* p = mainCanvas.get())
        p->SetActive(true);
}

}  // namespace oto
