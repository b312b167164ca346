/*
 * Makes the driving controls known to the registry by name. One function does it in a single pass:
 * it sets up tweening, stops if the controls are already entered, lets the modules it builds on
 * enter their types, and then enters its own classes one after another. A class is entered with
 * the fields and methods it exposes, and its static variables follow as separate entries under a
 * dotted name. No component is created and no control runs here; only names and member addresses
 * are handed over.
 */
#include "game/controls/controls_types.h"

#include "game/controls/button_ic.h"
#include "game/controls/camera_controller.h"
#include "game/controls/gearbox_types.h"
#include "game/controls/keyboard_controls.h"
#include "game/controls/mobile_drag.h"
#include "game/controls/ok_kontrol.h"
#include "game/controls/reverse_lights.h"
#include "game/controls/steer.h"
#include "game/controls/tilt.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/core/registry.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace oto {

// Each entry pairs a hand-written string with a member pointer. Renaming a C++ member therefore
// leaves its registered name as it was until the string is changed too, and a new member has no
// entry from this function until a line is added for it. A wrong member pointer stops the build,
// while a misspelt string compiles.
void registerControlsTypes() {
    // Has to stay above the early return. A repeat call leaves at the check below, so from any
    // later place the tween system would not be installed into an engine started after the first
    // call.
    registerTweenTypes();
    Registry& r = Registry::get();
    // This one name stands for the whole set: it is the first class entered below, and the return
    // skips all that follows. On a first call the name is absent and every block runs; on a second
    // it is present and only the tween step has been repeated. The name must not be entered
    // anywhere else beforehand, or the other controls would stay unregistered.
    if (r.has("VehicleStandardInput"))
        return;
    // These five calls come before the control classes, whose fields refer to types of other
    // modules, such as the VehicleController behind CameraController::playerCar. GearBox has no
    // entry of its own in the blocks below.
    registerUiTypes();
    registerVehicleTypes();
    registerAudioTypes();
    registerRenderTypes();
    registerGearboxTypes();

    // The chained calls add to the entry just opened and take pointers to non-static members, so
    // each of these values belongs to one component instance.
    r.component<VehicleStandardInput>("VehicleStandardInput")
        .field("target", &VehicleStandardInput::target)
        .field("continuousForwardAndReverse", &VehicleStandardInput::continuousForwardAndReverse)
        .field("resetVehicleKey", &VehicleStandardInput::resetVehicleKey)
        .field("m_doReset", &VehicleStandardInput::m_doReset);
    // The address of a static member is an ordinary pointer, not a pointer to member, so these go
    // through addStatic instead of the chain. There is one variable for the whole process, however
    // many components exist. The class prefix is part of the typed string and keeps equal member
    // names of different classes apart.
    r.addStatic("VehicleStandardInput.gaz", &VehicleStandardInput::gaz);
    r.addStatic("VehicleStandardInput.fren", &VehicleStandardInput::fren);
    r.addStatic("VehicleStandardInput.elFreni", &VehicleStandardInput::elFreni);
    r.addStatic("VehicleStandardInput.brake", &VehicleStandardInput::brake);
    r.addStatic("VehicleStandardInput.gasTravel", &VehicleStandardInput::gasTravel);
    r.addStatic("VehicleStandardInput.brakeTravel", &VehicleStandardInput::brakeTravel);

    // Names in the chain belong to this class: the field "tilt" here is separate from the
    // component "tilt" registered further down.
    r.component<button_ic>("button_ic")
        .field("pauseObje", &button_ic::pauseObje)
        .field("vitesDurumu", &button_ic::vitesDurumu)
        .field("isManuel", &button_ic::isManuel)
        .field("vites_d", &button_ic::vites_d)
        .field("vites_r", &button_ic::vites_r)
        .field("gearManuel", &button_ic::gearManuel)
        .field("stop", &button_ic::stop)
        .field("steer_left", &button_ic::steer_left)
        .field("steer_right", &button_ic::steer_right)
        .field("ok", &button_ic::ok)
        .field("tilt", &button_ic::tilt)
        .field("control", &button_ic::control)
        .field("sideControls", &button_ic::sideControls)
        .field("HornClip", &button_ic::HornClip)
        .field("Horn", &button_ic::Horn)
        .field("wiperL", &button_ic::wiperL)
        .field("wiperR", &button_ic::wiperR)
        .field("rightSignal", &button_ic::rightSignal)
        .field("leftSignal", &button_ic::leftSignal)
        .field("signalRightImg", &button_ic::signalRightImg)
        .field("signalLeftImg", &button_ic::signalLeftImg)
        .field("signalAllImg", &button_ic::signalAllImg)
        .field("signalAllInterior", &button_ic::signalAllInterior)
        .field("signalSource", &button_ic::signalSource)
        .field("signalDelay", &button_ic::signalDelay)
        .field("vehicleController", &button_ic::vehicleController)
        .field("buttonPressedRight", &button_ic::buttonPressedRight)
        .field("buttonPressedLeft", &button_ic::buttonPressedLeft)
        .field("buttonPressedAll", &button_ic::buttonPressedAll)
        .field("pause_degeri", &button_ic::pause_degeri)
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
        .method("Sag_Cek", &button_ic::Sag_Cek)
        .method("SignalRight", &button_ic::SignalRight)
        .method("SignalLeft", &button_ic::SignalLeft)
        .method("SignalAll", &button_ic::SignalAll)
        .method("WiperOn", &button_ic::WiperOn)
        .method("WiperOff", &button_ic::WiperOff)
        .method("CarHorn", &button_ic::CarHorn)
        .method("TCSon", &button_ic::TCSon)
        .method("TCSoff", &button_ic::TCSoff)
        .method("ABSon", &button_ic::ABSon)
        .method("ABSoff", &button_ic::ABSoff)
        .method("ESPon", &button_ic::ESPon)
        .method("ESPoff", &button_ic::ESPoff)
        .method("Pause", &button_ic::Pause)
        .method("Continue", &button_ic::Continue)
        .method("TogglePause", &button_ic::TogglePause)
        .method("Ana_Menu", &button_ic::Ana_Menu)
        .method("Garaj", &button_ic::Garaj)
        .method("Restart", &button_ic::Restart)
        .method("Ana_Menu_Pause", &button_ic::Ana_Menu_Pause)
        .method("Garaj_Pause", &button_ic::Garaj_Pause)
        .method("Restart_Pause", &button_ic::Restart_Pause);
    // Not tied to the lifetime of any one button_ic: a value written through either entry is seen
    // by all code that uses the variable.
    r.addStatic("button_ic.instance", &button_ic::instance);
    r.addStatic("button_ic.frenDurumu", &button_ic::frenDurumu);

    r.component<steer>("steer")
        .field("maximumAngle", &steer::maximumAngle)
        .field("rightLayout", &steer::rightLayout)
        .field("deltaPivot", &steer::deltaPivot)
        .field("wheelTexture", &steer::wheelTexture)
        .field("wheelPosition", &steer::wheelPosition)
        .field("wheelCenter", &steer::wheelCenter)
        .field("wheelTempAngle", &steer::wheelTempAngle)
        .field("touchId", &steer::touchId);
    // Shared by all steer components, unlike wheelTempAngle and touchId above, which each instance
    // holds for itself. If one of them changes between static and per-instance, its line has to
    // move between addStatic and the chain as well.
    r.addStatic("steer.wheelAngle", &steer::wheelAngle);
    r.addStatic("steer.wheelBeingHeld", &steer::wheelBeingHeld);
    r.addStatic("steer.wheelFreeSpeed", &steer::wheelFreeSpeed);

    // The component entry has no chain because the values exposed for this class are all static;
    // they are entered by address right after it.
    r.component<ok_kontrol>("ok_kontrol");
    r.addStatic("ok_kontrol.sol_deger", &ok_kontrol::sol_deger);
    r.addStatic("ok_kontrol.sag_deger", &ok_kontrol::sag_deger);
    r.addStatic("ok_kontrol.sol_deger2", &ok_kontrol::sol_deger2);
    r.addStatic("ok_kontrol.sag_deger2", &ok_kontrol::sag_deger2);

    // Entered by name alone, so no member of it is exposed from here.
    r.component<tilt>("tilt");

    // Scene settings and run-time state are entered alike, so lookingBack or TPSTiltAngle can be
    // reached by name although they are worked out during play. The private m_warnedNoCar,
    // m_frameSought and m_frame are left out, and naming them here would not compile. Reset is the
    // one method listed; it takes no arguments, whereas Tps and InteriorCam need transforms from
    // their caller.
    r.component<CameraController>("CameraController")
        .field("playerCar", &CameraController::playerCar)
        .field("playerCarTransform", &CameraController::playerCarTransform)
        .field("attachTarget", &CameraController::attachTarget)
        .field("playerRigid", &CameraController::playerRigid)
        .field("m_camera", &CameraController::m_camera)
        .field("cam", &CameraController::cam)
        .field("pivot", &CameraController::pivot)
        .field("collisionMask", &CameraController::collisionMask)
        .field("orbitX", &CameraController::orbitX)
        .field("orbitY", &CameraController::orbitY)
        .field("minOrbitY", &CameraController::minOrbitY)
        .field("maxOrbitY", &CameraController::maxOrbitY)
        .field("orbitXSpeed", &CameraController::orbitXSpeed)
        .field("orbitYSpeed", &CameraController::orbitYSpeed)
        .field("wantedRotation", &CameraController::wantedRotation)
        .field("currentRotation", &CameraController::currentRotation)
        .field("TPSDistance", &CameraController::TPSDistance)
        .field("TPSHeight", &CameraController::TPSHeight)
        .field("TPSRotationDamping", &CameraController::TPSRotationDamping)
        .field("TPSTiltMaximum", &CameraController::TPSTiltMaximum)
        .field("TPSTiltMultiplier", &CameraController::TPSTiltMultiplier)
        .field("TPSTiltAngle", &CameraController::TPSTiltAngle)
        .field("TPSYawAngle", &CameraController::TPSYawAngle)
        .field("TPSPitchAngle", &CameraController::TPSPitchAngle)
        .field("TPSFreeRotation", &CameraController::TPSFreeRotation)
        .field("lookBackWhenReversing", &CameraController::lookBackWhenReversing)
        .field("lookBackSpeed", &CameraController::lookBackSpeed)
        .field("topDownHeight", &CameraController::topDownHeight)
        .field("topDownAhead", &CameraController::topDownAhead)
        .field("topDownFrame", &CameraController::topDownFrame)
        .field("topDownFrameRadius", &CameraController::topDownFrameRadius)
        .field("topDownFreeMin", &CameraController::topDownFreeMin)
        .field("topDownFreeMax", &CameraController::topDownFreeMax)
        .field("topDownMaxHeight", &CameraController::topDownMaxHeight)
        .field("lookingBack", &CameraController::lookingBack)
        .field("targetPosition", &CameraController::targetPosition)
        .field("collisionPos", &CameraController::collisionPos)
        .field("collisionRot", &CameraController::collisionRot)
        .field("upVector", &CameraController::upVector)
        .field("m_drag", &CameraController::m_drag)
        .method("Reset", &CameraController::Reset);

    // The TopDown entered here is MobileDrag's own method. CameraController::TopDown, which takes
    // the rig transform, has no entry.
    r.component<MobileDrag>("MobileDrag")
        .field("orbitX", &MobileDrag::orbitX)
        .field("orbitY", &MobileDrag::orbitY)
        .field("nextCamIndex", &MobileDrag::nextCamIndex)
        .field("lastCycleView", &MobileDrag::lastCycleView)
        .field("camController", &MobileDrag::camController)
        .method("NextCam", &MobileDrag::NextCam)
        .method("TopDown", &MobileDrag::TopDown);

    r.component<ReverseLights>("ReverseLights").field("lights", &ReverseLights::lights);

    // Only per-instance fields are entered, with no methods or statics.
    r.component<KeyboardControls>("KeyboardControls")
        .field("gasHeld", &KeyboardControls::gasHeld)
        .field("brakeHeld", &KeyboardControls::brakeHeld)
        .field("handbrakeHeld", &KeyboardControls::handbrakeHeld)
        .field("leftHeld", &KeyboardControls::leftHeld)
        .field("rightHeld", &KeyboardControls::rightHeld)
        .field("keyAngle", &KeyboardControls::keyAngle)
        .field("gasHeldTime", &KeyboardControls::gasHeldTime)
        .field("brakeHeldTime", &KeyboardControls::brakeHeldTime)
        .field("steerHeldTime", &KeyboardControls::steerHeldTime)
        .field("drag", &KeyboardControls::drag)
        .field("gearBox", &KeyboardControls::gearBox);
}

}  // namespace oto
