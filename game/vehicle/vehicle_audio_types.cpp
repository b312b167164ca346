// VehicleAudio and its settings records in the registry: every field a car's scene may set and the
// run-time state, so the runner's dump shows what the car sounds like.
#include "game/vehicle/vehicle_audio_types.h"

#include "game/localization/localization_types.h"
#include "game/vehicle/vehicle_audio.h"
#include "platform/audio/audio_system.h"
#include "platform/core/registry.h"
#include "platform/sdk/sdk_types.h"
#include "platform/ui/ui.h"

namespace oto {

// Describes the car's sound component to the shared registry in three stages: the types of other
// modules first, then the plain records that hold settings and per-wheel memory, and last the
// component VehicleAudio that gathers them. An entry pairs a text name with a pointer to a member,
// so nothing is copied from a car here; only the layout is described. The component's name doubles
// as the mark that the work is done, which makes its place at the end part of the logic.
void registerVehicleAudioTypes() {
    // Stands before the early return, so it runs on every call, even when all the records below
    // are already present. Moving it under the check would limit it to the first pass.
    registerLocalizationTypes();  // the drift score's words; starts the text service's run
    Registry& r = Registry::get();
    // VehicleAudio is the last name added below, so finding it means an earlier pass got through
    // every record. Add new records above that component to keep this true.
    if (r.has("VehicleAudio"))
        return;
    // These four calls sit behind the check, so they run only while VehicleAudio is still missing.
    // The records below refer to audio sources and clips, which are defined outside this module.
    registerVehicleTypes();
    registerAudioTypes();
    registerUiTypes();
    registerSdkTypes();

    using E = VehicleAudioEngine;
    // The name and the member pointer are independent: renaming a member forces a change of the
    // pointer, but the registered name stays as it was until its string is edited too. The pointer
    // also carries the member's type, so gears goes in as an int and the other numbers as floats
    // without saying so here.
    r.record<E>("VehicleAudio.Engine")
        .field("audioSource", &E::audioSource)
        .field("idleRpm", &E::idleRpm)
        .field("idlePitch", &E::idlePitch)
        .field("idleVolume", &E::idleVolume)
        .field("maxRpm", &E::maxRpm)
        .field("maxPitch", &E::maxPitch)
        .field("maxVolume", &E::maxVolume)
        .field("throttleRpmBoost", &E::throttleRpmBoost)
        .field("throttleVolumeBoost", &E::throttleVolumeBoost)
        .field("wheelsToEngineRatio", &E::wheelsToEngineRatio)
        .field("gears", &E::gears)
        .field("gearDownRpm", &E::gearDownRpm)
        .field("gearUpRpm", &E::gearUpRpm)
        .field("gearUpRpmRate", &E::gearUpRpmRate)
        .field("gearDownRpmRate", &E::gearDownRpmRate)
        .field("volumeChangeRateUp", &E::volumeChangeRateUp)
        .field("volumeChangeRateDown", &E::volumeChangeRateDown);

    using X = VehicleAudioEngineExtras;
    // turboMaxVolume has no minimum beside it, unlike the transmission's volume pair. The struct
    // has no such member, so the list is complete as it stands.
    r.record<X>("VehicleAudio.EngineExtras")
        .field("turboAudioSource", &X::turboAudioSource)
        .field("turboMinRpm", &X::turboMinRpm)
        .field("turboMaxRpm", &X::turboMaxRpm)
        .field("turboMinPitch", &X::turboMinPitch)
        .field("turboMaxPitch", &X::turboMaxPitch)
        .field("turboMaxVolume", &X::turboMaxVolume)
        .field("turboRequiresThrottle", &X::turboRequiresThrottle)
        .field("turboDumpClip", &X::turboDumpClip)
        .field("turboDumpMinRpm", &X::turboDumpMinRpm)
        .field("turboDumpMinInterval", &X::turboDumpMinInterval)
        .field("turboDumpMinThrottleTime", &X::turboDumpMinThrottleTime)
        .field("turboDumpVolume", &X::turboDumpVolume)
        .field("transmissionAudioSource", &X::transmissionAudioSource)
        .field("transmissionMaxRatio", &X::transmissionMaxRatio)
        .field("transmissionMinPitch", &X::transmissionMinPitch)
        .field("transmissionMaxPitch", &X::transmissionMaxPitch)
        .field("transmissionMinVolume", &X::transmissionMinVolume)
        .field("transmissionMaxVolume", &X::transmissionMaxVolume);

    using W = VehicleAudioWheels;
    // Min and Max name the two ends of the slip range, not the smaller and larger value. With the
    // defaults, slip 2 goes with pitch 0.9 and slip 7 with pitch 0.8, so a check that Min is below
    // Max would reject a valid skid pitch pair.
    r.record<W>("VehicleAudio.Wheels")
        .field("skidAudioSource", &W::skidAudioSource)
        .field("skidMinSlip", &W::skidMinSlip)
        .field("skidMaxSlip", &W::skidMaxSlip)
        .field("skidMinPitch", &W::skidMinPitch)
        .field("skidMaxPitch", &W::skidMaxPitch)
        .field("skidMaxVolume", &W::skidMaxVolume)
        .field("offroadAudioSource", &W::offroadAudioSource)
        .field("offroadMinSpeed", &W::offroadMinSpeed)
        .field("offroadMaxSpeed", &W::offroadMaxSpeed)
        .field("offroadMinPitch", &W::offroadMinPitch)
        .field("offroadMaxPitch", &W::offroadMaxPitch)
        .field("offroadMinVolume", &W::offroadMinVolume)
        .field("offroadMaxVolume", &W::offroadMaxVolume)
        .field("bumpAudioClip", &W::bumpAudioClip)
        .field("bumpMinForceDelta", &W::bumpMinForceDelta)
        .field("bumpMaxForceDelta", &W::bumpMaxForceDelta)
        .field("bumpMinVolume", &W::bumpMinVolume)
        .field("bumpMaxVolume", &W::bumpMaxVolume);

    using I = VehicleAudioImpacts;
    // The one settings group without an emitter reference: both of its sounds are clips, and the
    // second may be left unset.
    r.record<I>("VehicleAudio.Impacts")
        .field("hardImpactAudioClip", &I::hardImpactAudioClip)
        .field("softImpactAudioClip", &I::softImpactAudioClip)
        .field("minSpeed", &I::minSpeed)
        .field("maxSpeed", &I::maxSpeed)
        .field("minPitch", &I::minPitch)
        .field("maxPitch", &I::maxPitch)
        .field("randomPitch", &I::randomPitch)
        .field("minVolume", &I::minVolume)
        .field("maxVolume", &I::maxVolume)
        .field("randomVolume", &I::randomVolume);

    using D = VehicleAudioDrags;
    // Names such as minSpeed are unique only within their record. The default is 0.1 in Impacts, 2
    // here and 3 in Wind, so a field has to be looked up together with its record name.
    r.record<D>("VehicleAudio.Drags")
        .field("hardDragAudioSource", &D::hardDragAudioSource)
        .field("softDragAudioSource", &D::softDragAudioSource)
        .field("minSpeed", &D::minSpeed)
        .field("maxSpeed", &D::maxSpeed)
        .field("minPitch", &D::minPitch)
        .field("maxPitch", &D::maxPitch)
        .field("minVolume", &D::minVolume)
        .field("maxVolume", &D::maxVolume)
        .field("scratchAudioClip", &D::scratchAudioClip)
        .field("scratchRandomThreshold", &D::scratchRandomThreshold)
        .field("scratchMinSpeed", &D::scratchMinSpeed)
        .field("scratchMinInterval", &D::scratchMinInterval)
        .field("scratchMinPitch", &D::scratchMinPitch)
        .field("scratchMaxPitch", &D::scratchMaxPitch)
        .field("scratchMinVolume", &D::scratchMinVolume)
        .field("scratchMaxVolume", &D::scratchMaxVolume);

    using N = VehicleAudioWind;
    // As with the turbo and the skid, only the top volume can be set; there is no minVolume member
    // to register.
    r.record<N>("VehicleAudio.Wind")
        .field("windAudioSource", &N::windAudioSource)
        .field("minSpeed", &N::minSpeed)
        .field("maxSpeed", &N::maxSpeed)
        .field("minPitch", &N::minPitch)
        .field("maxPitch", &N::maxPitch)
        .field("maxVolume", &N::maxVolume);

    // Memory carried between updates rather than a setting. Its name has no VehicleAudio prefix,
    // unlike the groups above, so a lookup by name needs the bare form.
    r.record<WheelAudioData>("WheelAudioData")
        .field("lastDownforce", &WheelAudioData::lastDownforce)
        .field("lastWheelBumpTime", &WheelAudioData::lastWheelBumpTime);

    using V = VehicleAudio;
    // Must stay the last registration, because the early return above tests this name. Settings,
    // scene references and the m_ run-time values share one list, so being listed here does not
    // mean that a scene is expected to set a field. Taking the address of the m_ members compiles
    // only while this function has access to them. The two methods are registered under their
    // exact spelling, which is then the key for finding them.
    r.component<V>("VehicleAudio")
        .field("engine", &V::engine)
        .field("engineExtras", &V::engineExtras)
        .field("wheels", &V::wheels)
        .field("impacts", &V::impacts)
        .field("drags", &V::drags)
        .field("wind", &V::wind)
        .field("audioClipTemplate", &V::audioClipTemplate)
        .field("skidRatioChangeRate", &V::skidRatioChangeRate)
        .field("offroadSpeedChangeRate", &V::offroadSpeedChangeRate)
        .field("offroadCutoutSpeed", &V::offroadCutoutSpeed)
        .field("dragCutoutSpeed", &V::dragCutoutSpeed)
        .field("turboRatioChangeRate", &V::turboRatioChangeRate)
        .field("wheelsRpmChangeRateLimit", &V::wheelsRpmChangeRateLimit)
        .field("DriftText", &V::DriftText)
        .field("tempDrift", &V::tempDrift)
        .field("ibre_gaz", &V::ibre_gaz)
        .field("ibre_hiz", &V::ibre_hiz)
        .field("ibreX", &V::ibreX)
        .field("isManuel", &V::isManuel)
        .field("scene", &V::scene)
        .field("m_vehicle", &V::m_vehicle)
        .field("m_engineRpm", &V::m_engineRpm)
        .field("m_engineThrottleRpm", &V::m_engineThrottleRpm)
        .field("m_engineRpmDamp", &V::m_engineRpmDamp)
        .field("m_wheelsRpm", &V::m_wheelsRpm)
        .field("m_gear", &V::m_gear)
        .field("m_lastGear", &V::m_lastGear)
        .field("m_skidRatio", &V::m_skidRatio)
        .field("m_offroadSpeed", &V::m_offroadSpeed)
        .field("m_turboRatio", &V::m_turboRatio)
        .field("m_lastTurboDumpTime", &V::m_lastTurboDumpTime)
        .field("m_lastScratchTime", &V::m_lastScratchTime)
        .field("m_lastThrottleInput", &V::m_lastThrottleInput)
        .field("m_lastThrottlePressedTime", &V::m_lastThrottlePressedTime)
        .field("m_audioData", &V::m_audioData)
        .method("AbarthExhaustOn", &V::AbarthExhaustOn)
        .method("AbarthExhaustOff", &V::AbarthExhaustOff);
}

}  // namespace oto
