/*
 * Dresses the level's car from the stored preferences. Start reads every choice once, then pushes
 * it to the scene: plate texts, wheel colliders, part objects, rims and materials. Parts are only
 * switched on, which relies on the prefab having them hidden, while the rims are all hidden first
 * and then one set is shown. After that only the two slider handlers change anything, through the
 * same suspension helper Start uses. Empty references and short lists are skipped, so a car or
 * scene may lack some of the pieces. The registration at the end exposes these fields and the
 * small showroom components by name.
 */
#include "game/garage/modifiye.h"

#include "game/garage/cam_backgraund.h"
#include "game/garage/ping_pong.h"
#include "game/garage/rotate.h"
#include "game/garage/rotate_on_start.h"

#include "game/garage/garage_catalogue.h"
#include "game/player_data/pref_keys.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/render_codecs.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/slider.h"
#include "platform/ui/texture.h"

namespace oto {

namespace {

// The float divisor keeps the fraction: a byte of 50 becomes about 0.196, where integer division
// would give 0.
Color toColor(ColorBytes c) {
    return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// An index outside the list or an empty reference shows nothing, so a stored choice this car has
// no object for is harmless to the lookup.
void showAt(const std::vector<Ref<GameObject>>& objects, int index) {
    if (index >= 0 && size_t(index) < objects.size())
        if (GameObject* o = objects[size_t(index)].get())
            o->SetActive(true);
}

}  // namespace

void Modifiye::Start() {
    plakaString = Prefs::GetString(PrefKeys::plaka, PrefKeys::plakaLevelCarDefault);
    const float front = Prefs::GetFloat(PrefKeys::sus_on, PrefKeys::suspensionDefault);
    const float rear = Prefs::GetFloat(PrefKeys::sus_arka, PrefKeys::suspensionDefault);
    if (Slider* s = slid_right.get())
        s->setValue(rear);
    if (Slider* s = slid_left.get())
        s->setValue(front);
    for (TextMesh* plate : {plaka.get(), plaka2.get()})
        if (plate)
            plate->text = plakaString;
    // The stored distances go straight to the colliders as well as to the sliders, so they apply
    // even when the scene has no slider.
    setSuspension(0, front);
    setSuspension(2, rear);
    const float camberFront = Prefs::GetFloat(PrefKeys::camber_on, 0);
    const float camberRear = Prefs::GetFloat(PrefKeys::camber_arka, 0);
    // The two wheels of an axle turn in opposite directions to lean as mirror images: a stored
    // front value of 5 turns collider 0 by -5 degrees and collider 1 by +5.
    camber(0, -camberFront);
    camber(1, camberFront);
    camber(2, -camberRear);
    camber(3, camberRear);

    renk_str = Prefs::GetInt(PrefKeys::renk, 0);
    neon_str = Prefs::GetInt(PrefKeys::neon, 0);
    cover_str = Prefs::GetInt(PrefKeys::cover, 0);
    camRenk_str = Prefs::GetInt(PrefKeys::renkCam, 0);
    jant_str = Prefs::GetInt(PrefKeys::jant, 0);
    spoyler_str = Prefs::GetInt(PrefKeys::spoyler, 0);
    decal_str = Prefs::GetInt(PrefKeys::decal, 0);
    detail_str = Prefs::GetInt(PrefKeys::detail, 0);
    detailon_str = Prefs::GetInt(PrefKeys::detailon, 0);
    egzoz_str = Prefs::GetInt(PrefKeys::egzoz, 0);
    // The other parts stay as the prefab has them (hidden).
    showAt(spoyler, spoyler_str);
    showAt(decal, decal_str);
    showAt(detail, detail_str);
    showAt(detailon, detailon_str);
    showAt(egzoz, egzoz_str);

    // Hiding has to come before showing, because SetJant only switches rims on and two sets would
    // otherwise overlap on the wheels.
    ResetJant();
    // rimSet does not check its index, so the stored number is limited here: 20 is kept, while 21
    // or -3 falls back to set 0.
    SetJant(rimSet(jant_str >= 1 && jant_str <= 20 ? jant_str : 0));

    if (Material* m = mat.get())
        m->SetColor("_Color", toColor(CarPaint::bodyColour(renk_str)));
    if (Material* m = neon.get())
        m->SetColor("_TintColor", toColor(CarPaint::levelNeonTint(neon_str)));
    // Choice 0 leaves the glow object as the prefab has it; the tint set above is fully
    // transparent for that row anyway.
    if (neon_str != 0)
        if (GameObject* glow = neonMesh.get())
            glow->SetActive(true);
    if (Material* m = mat3.get())
        m->SetColor("_Color", toColor(CarPaint::levelWindowTint(camRenk_str)));
    if (Material* m = mat.get()) {
        // Cover 0 or a number past the list clears the texture explicitly, so one already set on
        // the material does not stay on the car.
        if (cover_str > 0 && size_t(cover_str) < cover.size())
            m->SetTexture("_MainTex", cover[size_t(cover_str)]);
        else
            m->SetTexture("_MainTex", nullptr);
    }
}

// Pointers to the members, so that a rim set can be picked by number. Entry i must be j_i: rimSet
// relies on that order, and so does the registration, which builds each field's name from the
// position.
const std::array<std::vector<Ref<GameObject>> Modifiye::*, Modifiye::kRimSets> Modifiye::kRimFields = {
    &Modifiye::j_0,  &Modifiye::j_1,  &Modifiye::j_2,  &Modifiye::j_3,  &Modifiye::j_4,  &Modifiye::j_5,
    &Modifiye::j_6,  &Modifiye::j_7,  &Modifiye::j_8,  &Modifiye::j_9,  &Modifiye::j_10, &Modifiye::j_11,
    &Modifiye::j_12, &Modifiye::j_13, &Modifiye::j_14, &Modifiye::j_15, &Modifiye::j_16, &Modifiye::j_17,
    &Modifiye::j_18, &Modifiye::j_19, &Modifiye::j_20};

// The index must be within 0..20; nothing is checked here.
std::vector<Ref<GameObject>>& Modifiye::rimSet(int index) {
    return this->*kRimFields[size_t(index)];
}

// Touches at most the first four objects of each set, one per wheel, and copes with sets that hold
// fewer.
void Modifiye::ResetJant() {
    for (auto field : kRimFields) {
        const auto& set = this->*field;
        for (size_t w = 0; w < 4 && w < set.size(); ++w)
            if (GameObject* rim = set[w].get())
                rim->SetActive(false);
    }
}

void Modifiye::SetJant(const std::vector<Ref<GameObject>>& set) {
    for (const Ref<GameObject>& rim : set)
        if (GameObject* o = rim.get())
            o->SetActive(true);
}

// Sets the two colliders first and first + 1, so callers pass 0 for the front axle and 2 for the
// rear.
void Modifiye::setSuspension(int first, float distance) {
    for (int i = first; i < first + 2; ++i)
        if (size_t(i) < wc.size())
            if (WheelCollider* c = wc[size_t(i)].get())
                c->suspensionDistance = distance;
}

// The turn is relative, about the collider's own z axis, so repeated calls add up: two calls with
// 5 lean the wheel by 10 degrees. Start therefore applies it once per wheel.
void Modifiye::camber(int collider, float degrees) {
    if (size_t(collider) < wc.size())
        if (WheelCollider* c = wc[size_t(collider)].get())
            c->transform()->Rotate(Vector3(0, 0, 1), degrees, Space::Self);
}

// Acts at once on the front axle but does not write the preference, so the next Start goes back to
// the stored distance.
void Modifiye::Slider_Left() {
    if (const Slider* s = slid_left.get())
        setSuspension(0, s->value());
}

void Modifiye::Slider_Right() {
    if (const Slider* s = slid_right.get())
        setSuspension(2, s->value());
}

void registerGarageTypes() {
    Registry& r = Registry::get();
    // Makes repeated calls harmless. This one name stands for the whole group, since all the types
    // below are registered in the same call.
    if (r.has("Modifiye"))
        return;
    auto m = r.component<Modifiye>("Modifiye");
    m.field("plaka", &Modifiye::plaka)
        .field("plaka2", &Modifiye::plaka2)
        .field("plakaString", &Modifiye::plakaString)
        .field("wc", &Modifiye::wc)
        .field("spoyler", &Modifiye::spoyler)
        .field("decal", &Modifiye::decal)
        .field("detail", &Modifiye::detail)
        .field("detailon", &Modifiye::detailon)
        .field("egzoz", &Modifiye::egzoz)
        .field("mat", &Modifiye::mat)
        .field("mat3", &Modifiye::mat3)
        .field("neon", &Modifiye::neon)
        .field("cover", &Modifiye::cover)
        .field("neonMesh", &Modifiye::neonMesh)
        .field("slid_left", &Modifiye::slid_left)
        .field("slid_right", &Modifiye::slid_right)
        .method("Slider_Left", &Modifiye::Slider_Left)
        .method("Slider_Right", &Modifiye::Slider_Right);
    // The rim sets keep their own field names, j_0 .. j_20.
    for (int i = 0; i < Modifiye::kRimSets; ++i)
        m.field("j_" + std::to_string(i), Modifiye::kRimFields[size_t(i)]);

    // The showroom's ornaments.
    r.component<CamBackgraund>("CamBackgraund")
        .field("m_Colors", &CamBackgraund::m_Colors)
        .field("speed", &CamBackgraund::speed)
        .field("index", &CamBackgraund::index)
        .field("nextIndex", &CamBackgraund::nextIndex)
        .field("startTime", &CamBackgraund::startTime)
        .field("progress", &CamBackgraund::progress);
    r.component<PingPong>("PingPong")
        .field("minValue", &PingPong::minValue)
        .field("maxValue", &PingPong::maxValue)
        .field("timer", &PingPong::timer);
    r.component<Rotate>("Rotate").field("alt", &Rotate::alt);
    r.component<RotateOnStart>("RotateOnStart");
}

}  // namespace oto
