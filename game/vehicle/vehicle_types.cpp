// The vehicle's components and records in the registry: every field a car's scene file may set, and
// its run-time state, so the runner's dump shows the whole car.
#include "game/vehicle/ground_material_manager.h"
#include "game/vehicle/parking_sensor.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"

namespace oto {

// Describes the vehicle code to the shared registry by pairing text names with member pointers, so
// that code which knows only a name can reach the field or method behind it. Base types go in
// first, then enumerations, then the small records, and the controller last, because its fields
// are built from those records. No car is created or changed here; the values come to life in the
// controller's set-up, which overwrites much of the run-time state listed below. The text names
// are separate from the C++ names: renaming a member leaves its text as it was, and changing the
// text changes what a scene file must say.
void registerVehicleTypes() {
    Registry& r = Registry::get();
    // The controller is the last component registered, so finding its name means an earlier call
    // got through the types above it. A repeat call then skips everything, the core and physics
    // calls included. The text here must match the name given to the controller's component call,
    // or the guard no longer stops a second registration.
    if (r.has("VehicleController"))
        return;
    registerCoreTypes();
    // Called ahead of WheelData, whose `hit` and `rayHit` fields have these two types.
    registerPhysicsTypes();  // WheelHit and RaycastHit records come from there

    // These lists carry names without numbers, so position is all that ties a name to an
    // enumerator; reorder the enum and its list together. Parametric places the centre of mass
    // from the axle frame, while the other mode reads the marker transform and leaves the body's
    // centre alone when there is no marker.
    r.enumeration<CenterOfMassMode>("CenterOfMassMode", {"Transform", "Parametric"});
    r.enumeration<BrakeMode>("BrakeMode", {"Slip", "Ratio"});
    r.enumeration<UpdateRate>("UpdateRate", {"OnUpdate", "OnFixedUpdate", "Disabled"});
    // Accurate places the visible wheel from the suspension ray, casting one if the collider has
    // no current ray. Fast skips the ray and works from compression: with travel 0.2, compression
    // 0.25 and radius 0.3 the wheel sits 0.2 * 0.75 + 0.3 * 0.05 = 0.165 below the collider.
    // Traffic wheels take the Fast path whatever is set here.
    r.enumeration<PositionMode>("PositionMode", {"Accurate", "Fast"});
    r.enumeration<SurfaceType>("SurfaceType", {"Hard", "Soft"});
    {
        // Keys by the names scripts and bindings use (keyName).
        EnumNames keys{"KeyCode", {}};
        // Each entry stores its number beside its name, so position does not matter here. The `<=`
        // keeps F12 in the table; a key code above F12 gets no name from this loop.
        for (int k = int(KeyCode::None); k <= int(KeyCode::F12); ++k)
            keys.items.emplace_back(k, keyName(KeyCode(k)));
        // The table is moved out, so it has to be complete by now and `keys` must not be read
        // afterwards; the enclosing block ends its life at once.
        registerEnumNames(typeid(KeyCode), std::move(keys));
    }

    // Set-up copies each Wheel into its WheelData, so a later edit to the controller's `wheels`
    // does not reach that copy until the next set-up. A null wheelCollider makes set-up disable
    // the whole controller, whereas either visible transform may be null.
    r.record<Wheel>("Wheel")
        .field("wheelCollider", &Wheel::wheelCollider)
        .field("wheelTransform", &Wheel::wheelTransform)
        .field("caliperTransform", &Wheel::caliperTransform)
        .field("steer", &Wheel::steer)
        .field("drive", &Wheel::drive)
        .field("brake", &Wheel::brake)
        .field("handbrake", &Wheel::handbrake);

    r.record<GroundMaterial>("GroundMaterial")
        .field("physicMaterial", &GroundMaterial::physicMaterial)
        .field("grip", &GroundMaterial::grip)
        .field("drag", &GroundMaterial::drag)
        .field("marksRenderer", &GroundMaterial::marksRenderer)
        .field("particleEmitter", &GroundMaterial::particleEmitter)
        .field("surfaceType", &GroundMaterial::surfaceType);

    r.component<ParkingSensor>("ParkingSensor")
        .field("frontBumper", &ParkingSensor::frontBumper)
        .field("rearBumper", &ParkingSensor::rearBumper)
        .field("halfWidth", &ParkingSensor::halfWidth)
        .field("height", &ParkingSensor::height)
        .field("range", &ParkingSensor::range)
        .field("steadyDistance", &ParkingSensor::steadyDistance)
        .field("fastInterval", &ParkingSensor::fastInterval)
        .field("slowInterval", &ParkingSensor::slowInterval)
        .field("activeSpeed", &ParkingSensor::activeSpeed)
        .field("cornerAngle", &ParkingSensor::cornerAngle)
        .field("layerMask", &ParkingSensor::layerMask)
        .field("beepSource", &ParkingSensor::beepSource)
        .field("beep", &ParkingSensor::beep)
        .field("bar", &ParkingSensor::bar)
        .field("barGroup", &ParkingSensor::barGroup)
        .field("onlyWhile", &ParkingSensor::onlyWhile)
        .field("distance", &ParkingSensor::distance)
        .field("sinceBeep", &ParkingSensor::sinceBeep)
        .field("beeps", &ParkingSensor::beeps);

    r.component<GroundMaterialManager>("GroundMaterialManager")
        .field("groundMaterials", &GroundMaterialManager::groundMaterials);

    // Refers to a surface by manager and index, not by holding the material itself. Set-up resets
    // the references in the wheel data and in m_impactedGroundMaterial to their defaults.
    r.record<GroundMaterialRef>("GroundMaterialRef")
        .field("manager", &GroundMaterialRef::manager)
        .field("index", &GroundMaterialRef::index);

    // Derived values: ComputeVehicleFrame replaces the whole record, so numbers loaded from a
    // scene last only until set-up. Wheels at forward 1.4, 1.4, -1.2 and -1.2 give middlePoint
    // 0.1, frontPosition 1.4 and rearPosition -1.2. A wheel exactly on the middle counts as front.
    r.record<VehicleFrame>("VehicleFrame")
        .field("frontPosition", &VehicleFrame::frontPosition)
        .field("rearPosition", &VehicleFrame::rearPosition)
        .field("baseHeight", &VehicleFrame::baseHeight)
        .field("frontWidth", &VehicleFrame::frontWidth)
        .field("rearWidth", &VehicleFrame::rearWidth)
        .field("middlePoint", &VehicleFrame::middlePoint);

    r.record<BiasLerpContext>("BiasLerpContext")
        .field("lastBias", &BiasLerpContext::lastBias)
        .field("lastExponent", &BiasLerpContext::lastExponent);

    // Set-up assigns a fresh WheelData per configured wheel, so loaded values do not survive it.
    // `collider` and `transform` repeat what `wheel` already leads to. forceDistance depends on
    // the spring target and centre of mass, so both are settled first: radius 0.34, centre of mass
    // 0.1 below the collider, travel 0.2 and target 0.5 give 0.34 - 0.1 + 0.1 = 0.34.
    r.record<WheelData>("WheelData")
        .field("wheel", &WheelData::wheel)
        .field("collider", &WheelData::collider)
        .field("transform", &WheelData::transform)
        .field("origin", &WheelData::origin)
        .field("forceDistance", &WheelData::forceDistance)
        .field("steerAngle", &WheelData::steerAngle)
        .field("grounded", &WheelData::grounded)
        .field("hit", &WheelData::hit)
        .field("groundMaterial", &WheelData::groundMaterial)
        .field("suspensionCompression", &WheelData::suspensionCompression)
        .field("downforce", &WheelData::downforce)
        .field("velocity", &WheelData::velocity)
        .field("localVelocity", &WheelData::localVelocity)
        .field("localRigForce", &WheelData::localRigForce)
        .field("isBraking", &WheelData::isBraking)
        .field("finalInput", &WheelData::finalInput)
        .field("tireSlip", &WheelData::tireSlip)
        .field("tireForce", &WheelData::tireForce)
        .field("dragForce", &WheelData::dragForce)
        .field("angularVelocity", &WheelData::angularVelocity)
        .field("angularPosition", &WheelData::angularPosition)
        .field("lastPhysicMaterial", &WheelData::lastPhysicMaterial)
        .field("rayHit", &WheelData::rayHit)
        .field("positionRatio", &WheelData::positionRatio)
        .field("isWheelChildOfCaliper", &WheelData::isWheelChildOfCaliper)
        .field("combinedTireSlip", &WheelData::combinedTireSlip)
        .field("downforceRatio", &WheelData::downforceRatio);

    using V = VehicleController;
    // centerOfMassPosition runs from the rear axle (0) to the front (1) and is clamped: 0.5
    // between -1.2 and 1.4 gives 0.1. Writing trafficWheels after set-up does not change the
    // colliders' friction or the mirror cameras; setTrafficMode does both. m_colliders and
    // m_colliderLayers are parallel lists and must keep the same length and order, since layers
    // are restored by index.
    r.component<V>("VehicleController")
        .field("wheels", &V::wheels)
        .field("centerOfMassMode", &V::centerOfMassMode)
        .field("centerOfMassPosition", &V::centerOfMassPosition)
        .field("centerOfMassHeightOffset", &V::centerOfMassHeightOffset)
        .field("centerOfMassTransform", &V::centerOfMassTransform)
        .field("maxSpeedForward", &V::maxSpeedForward)
        .field("maxSpeedReverse", &V::maxSpeedReverse)
        .field("tireFriction", &V::tireFriction)
        .field("rollingResistance", &V::rollingResistance)
        .field("antiRoll", &V::antiRoll)
        .field("maxSteerAngle", &V::maxSteerAngle)
        .field("aeroDrag", &V::aeroDrag)
        .field("aeroDownforce", &V::aeroDownforce)
        .field("driveBalance", &V::driveBalance)
        .field("brakeBalance", &V::brakeBalance)
        .field("tireFrictionBalance", &V::tireFrictionBalance)
        .field("aeroBalance", &V::aeroBalance)
        .field("handlingBias", &V::handlingBias)
        .field("maxDriveForce", &V::maxDriveForce)
        .field("forceCurveShape", &V::forceCurveShape)
        .field("maxDriveSlip", &V::maxDriveSlip)
        .field("driveForceToMaxSlip", &V::driveForceToMaxSlip)
        .field("maxBrakeForce", &V::maxBrakeForce)
        .field("brakeForceToMaxSlip", &V::brakeForceToMaxSlip)
        .field("brakeMode", &V::brakeMode)
        .field("maxBrakeSlip", &V::maxBrakeSlip)
        .field("maxBrakeRatio", &V::maxBrakeRatio)
        .field("handbrakeMode", &V::handbrakeMode)
        .field("maxHandbrakeSlip", &V::maxHandbrakeSlip)
        .field("maxHandbrakeRatio", &V::maxHandbrakeRatio)
        .field("tractionControl", &V::tractionControl)
        .field("tractionControlRatio", &V::tractionControlRatio)
        .field("brakeAssist", &V::brakeAssist)
        .field("brakeAssistRatio", &V::brakeAssistRatio)
        .field("steeringLimit", &V::steeringLimit)
        .field("steeringLimitRatio", &V::steeringLimitRatio)
        .field("steeringAssist", &V::steeringAssist)
        .field("steeringAssistRatio", &V::steeringAssistRatio)
        .field("steerInput", &V::steerInput)
        .field("throttleInput", &V::throttleInput)
        .field("brakeInput", &V::brakeInput)
        .field("handbrakeInput", &V::handbrakeInput)
        .field("spinUpdateRate", &V::spinUpdateRate)
        .field("wheelPositionMode", &V::wheelPositionMode)
        .field("sleepVelocity", &V::sleepVelocity)
        .field("defaultGroundGrip", &V::defaultGroundGrip)
        .field("defaultGroundDrag", &V::defaultGroundDrag)
        .field("disallowRuntimeChanges", &V::disallowRuntimeChanges)
        .field("disableWheelHitCorrection", &V::disableWheelHitCorrection)
        .field("disableSteerAngleCorrection", &V::disableSteerAngleCorrection)
        .field("showCollisionGizmos", &V::showCollisionGizmos)
        .field("trafficWheels", &V::trafficWheels)
        .field("processContacts", &V::processContacts)
        .field("impactThreeshold", &V::impactThreeshold)
        .field("impactInterval", &V::impactInterval)
        .field("impactIntervalRandom", &V::impactIntervalRandom)
        .field("impactMinSpeed", &V::impactMinSpeed)
        .field("computeExtendedTireData", &V::computeExtendedTireData)
        .field("onImpact", &V::onImpact)
        .field("resetLimiter", &V::resetLimiter)
        // run-time state
        .field("wheelData", &V::wheelData)
        .field("m_transform", &V::m_transform)
        .field("m_rigidbody", &V::m_rigidbody)
        .field("m_groundMaterialManager", &V::m_groundMaterialManager)
        .field("m_referenceBody", &V::m_referenceBody)
        .field("m_referenceCandidate", &V::m_referenceCandidate)
        .field("m_referenceCandidateCount", &V::m_referenceCandidateCount)
        .field("m_speed", &V::m_speed)
        .field("m_speedAngle", &V::m_speedAngle)
        .field("m_steerAngle", &V::m_steerAngle)
        .field("m_usesHandbrake", &V::m_usesHandbrake)
        .field("m_vehicleFrame", &V::m_vehicleFrame)
        .field("m_biasLerpContext", &V::m_biasLerpContext)
        .field("m_referenceDownforce", &V::m_referenceDownforce)
        .field("m_colliders", &V::m_colliders)
        .field("m_colliderLayers", &V::m_colliderLayers)
        .field("m_placeholderMaterial", &V::m_placeholderMaterial)
        .field("m_sumImpactCount", &V::m_sumImpactCount)
        .field("m_sumImpactPosition", &V::m_sumImpactPosition)
        .field("m_sumImpactVelocity", &V::m_sumImpactVelocity)
        .field("m_sumImpactHardness", &V::m_sumImpactHardness)
        .field("m_lastImpactTime", &V::m_lastImpactTime)
        .field("m_localDragPosition", &V::m_localDragPosition)
        .field("m_localDragVelocity", &V::m_localDragVelocity)
        .field("m_localDragHardness", &V::m_localDragHardness)
        .field("m_lastStrongImpactTime", &V::m_lastStrongImpactTime)
        .field("m_lastImpactedMaterial", &V::m_lastImpactedMaterial)
        .field("m_impactedGroundMaterial", &V::m_impactedGroundMaterial)
        .method("ResetVehicle", &V::ResetVehicle)
        .method("ResetCar", &V::ResetCar)
        .method("FromTransformToParametricCoM", &V::FromTransformToParametricCoM)
        .method("AdjustWheelColliders", &V::AdjustWheelColliders);

    // Registered by address under a qualified name, because a static member belongs to no single
    // car and cannot be a field of the component above.
    r.addStatic("VehicleController.current", &VehicleController::current);
}

}  // namespace oto
