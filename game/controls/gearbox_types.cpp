/*
 * Lists GearBox and GearTutor in the shared registry, pairing each string name with a member
 * pointer.
 */
#include "game/controls/gearbox_types.h"

#include "game/controls/gear_box.h"
#include "game/controls/gear_tutor.h"
#include "game/vehicle/vehicle_audio_types.h"
#include "platform/core/registry.h"

namespace oto {

void registerGearboxTypes() {
    Registry& r = Registry::get();
    // The GearBox entry stands for the whole function: once it exists, a repeat call leaves before
    // anything is registered again.
    if (r.has("GearBox"))
        return;
    registerVehicleAudioTypes();  // vehicle, audio, UI and the driver animation with it

    r.component<GearBox>("GearBox")
        .field("gearRatios", &GearBox::gearRatios)
        .field("gearTransforms", &GearBox::gearTransforms)
        .field("gearTransformsLeft", &GearBox::gearTransformsLeft)
        .field("gearImage", &GearBox::gearImage)
        .field("differentialRatio", &GearBox::differentialRatio)
        .field("rearLight", &GearBox::rearLight)
        .field("m_vehicle", &GearBox::m_vehicle)
        .field("m_vehicleAudio", &GearBox::m_vehicleAudio)
        .method("ShiftUp", &GearBox::ShiftUp)
        .method("ShiftDown", &GearBox::ShiftDown)
        .method("Denemeler", &GearBox::Denemeler);
    // manuelGear is static, one value for all gearboxes, so it goes in by address under a
    // qualified name, not as a component field.
    r.addStatic("GearBox.manuelGear", &GearBox::manuelGear);

    r.component<GearTutor>("GearTutor")
        .field("prefsName", &GearTutor::prefsName)
        .method("onPressButton", &GearTutor::onPressButton);
}

}  // namespace oto
