#include "game/controls/button_ic.h"

#include "game/controls/gear_box.h"
#include "game/controls/ok_kontrol.h"
#include "game/controls/vehicle_standard_input.h"
#include "platform/core/prefs.h"

namespace oto {

namespace {
void show(const Ref<GameObject>& object, bool visible) {
    if (GameObject* go = object.get())
        go->SetActive(visible);
}
}  // namespace

void button_ic::Start() {
    vitesDurumu = false;
    frenDurumu = false;
    isManuel = Prefs::GetInt("manuelGear", 0) != 0;
}

void button_ic::Update() {
    VehicleStandardInput::brake = frenDurumu ? 1 : 0;
}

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
    vitesDurumu = true;
    show(vites_d, false);
    show(vites_r, true);
}

void button_ic::Vites_R() {
    vitesDurumu = false;
    show(vites_d, true);
    show(vites_r, false);
}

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

}  // namespace oto
