#pragma once
// The in-car control panel on the level's UI. Its buttons never drive the car themselves: the pedal,
// handbrake, drive/reverse and arrow handlers below only write the control flags of
// VehicleStandardInput and the arrow flags of ok_kontrol, and every frame the panel copies the brake
// pedal into VehicleStandardInput::brake.
//
// The gear choice is latched when the gas pedal goes down: switching D/R (or the manual gear) while
// the pedal is held changes nothing until it is released and pressed again.
//
// Still to come on this panel: registration as the single panel instance, the rest of the start
// sequence (steering scheme, gear mode and lever, volume), indicators, wipers, horn, the assist
// switches, pause and the buttons that leave the level.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace oto {

class button_ic : public Component {
  public:
    // Brake pedal held; copied into VehicleStandardInput::brake every frame. Cleared at panel start.
    static inline bool frenDurumu = false;

    // Automatic gearbox: false = drive (D), true = reverse (R). Drive at panel start.
    bool vitesDurumu = false;
    // Manual gearbox in use (the gas pedal then follows GearBox::manuelGear); from the "manuelGear"
    // setting at panel start.
    bool isManuel = false;
    // The D button (shown in drive) and the R button (shown in reverse); both hidden in manual mode.
    Ref<GameObject> vites_d;
    Ref<GameObject> vites_r;
    // Brake-light object shown while the brake pedal is held; optional.
    Ref<GameObject> stop;

    // --- pedals, handbrake, drive/reverse (press / release of held buttons)
    void Gaz();
    void Gaz_Cek();
    void Fren();
    void Fren_Cek();
    void El_Fren();
    void El_Fren_Cek();
    void Vites_D();
    void Vites_R();

    // --- steering arrows
    void Sol();
    void Sol_Cek();
    void Sag();
    void Sag_Cek();

    void Start() override;
    void Update() override;
};

}  // namespace oto
