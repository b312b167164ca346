#include "game/controls/controls_types.h"

#include "game/controls/button_ic.h"
#include "game/controls/ok_kontrol.h"
#include "game/controls/steer.h"
#include "game/controls/tilt.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/registry.h"
#include "platform/ui/ui.h"

namespace oto {

void registerControlsTypes() {
    Registry& r = Registry::get();
    if (r.has("VehicleStandardInput"))
        return;
    registerUiTypes();
    registerVehicleTypes();

    r.component<VehicleStandardInput>("VehicleStandardInput")
        .field("target", &VehicleStandardInput::target)
        .field("continuousForwardAndReverse", &VehicleStandardInput::continuousForwardAndReverse)
        .field("resetVehicleKey", &VehicleStandardInput::resetVehicleKey)
        .field("m_doReset", &VehicleStandardInput::m_doReset);
    r.addStatic("VehicleStandardInput.gaz", &VehicleStandardInput::gaz);
    r.addStatic("VehicleStandardInput.fren", &VehicleStandardInput::fren);
    r.addStatic("VehicleStandardInput.elFreni", &VehicleStandardInput::elFreni);
    r.addStatic("VehicleStandardInput.brake", &VehicleStandardInput::brake);

    r.component<button_ic>("button_ic")
        .field("vitesDurumu", &button_ic::vitesDurumu)
        .field("isManuel", &button_ic::isManuel)
        .field("vites_d", &button_ic::vites_d)
        .field("vites_r", &button_ic::vites_r)
        .field("stop", &button_ic::stop)
        .method("Gaz", &button_ic::Gaz)
        .method("Gaz_Cek", &button_ic::Gaz_Cek)
        .method("Fren", &button_ic::Fren)
        .method("Fren_Cek", &button_ic::Fren_Cek)
        .method("El_Fren", &button_ic::El_Fren)
        .method("El_Fren_Cek", &button_ic::El_Fren_Cek)
        .method("Vites_D", &button_ic::Vites_D)
        .method("Vites_R", &button_ic::Vites_R)
        .method("Sol", &button_ic::Sol)
        .method("Sol_Cek", &button_ic::Sol_Cek)
        .method("Sag", &button_ic::Sag)
        .method("Sag_Cek", &button_ic::Sag_Cek);
    r.addStatic("button_ic.frenDurumu", &button_ic::frenDurumu);

    r.component<steer>("steer")
        .field("maximumAngle", &steer::maximumAngle)
        .field("deltaPivot", &steer::deltaPivot)
        .field("wheelTexture", &steer::wheelTexture)
        .field("wheelPosition", &steer::wheelPosition)
        .field("wheelCenter", &steer::wheelCenter)
        .field("wheelTempAngle", &steer::wheelTempAngle)
        .field("touchId", &steer::touchId);
    r.addStatic("steer.wheelAngle", &steer::wheelAngle);
    r.addStatic("steer.wheelBeingHeld", &steer::wheelBeingHeld);
    r.addStatic("steer.wheelFreeSpeed", &steer::wheelFreeSpeed);

    r.component<ok_kontrol>("ok_kontrol");
    r.addStatic("ok_kontrol.sol_deger", &ok_kontrol::sol_deger);
    r.addStatic("ok_kontrol.sag_deger", &ok_kontrol::sag_deger);
    r.addStatic("ok_kontrol.sol_deger2", &ok_kontrol::sol_deger2);
    r.addStatic("ok_kontrol.sag_deger2", &ok_kontrol::sag_deger2);

    r.component<tilt>("tilt");
}

}  // namespace oto
