#pragma once
// The car. Sits on the car object next to its Rigidbody and makes it drive: the wheel colliders only
// carry the body on their springs and report the ground (their own tyre friction is switched off at
// set-up), and every tyre, drive, brake, rolling-resistance and aerodynamic force is worked out here
// and pushed onto the body at a point.
//
// The game writes four inputs (steerInput, throttleInput, brakeInput, handbrakeInput), a few assist
// switches and the speed limits; everything else is tuning set on the car in its scene.
//
// Work is split by concern:
//   vehicle_controller.cpp        physics step and frame, steering, drive force, reset, ray tests
//   vehicle_controller_tyres.cpp  per-wheel suspension, contact frame, tyre forces, wheel sleep
//   vehicle_setup.cpp             set-up on enable, axles, centre of mass, springs, visible wheels
//   vehicle_contacts.cpp          body contacts: impacts, scraping, the onImpact announcements
#include <memory>
#include <vector>

#include "game/vehicle/common_tools.h"
#include "game/vehicle/ground_material.h"
#include "game/vehicle/ground_material_manager.h"
#include "game/vehicle/vehicle_event.h"
#include "game/vehicle/vehicle_frame.h"
#include "game/vehicle/wheel.h"
#include "game/vehicle/wheel_data.h"
#include "platform/core/component.h"
#include "platform/core/coroutine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace oto {

// Where the centre of mass comes from: a marker object, or a point between the axles.
enum class CenterOfMassMode { Transform, Parametric };
// Slip: the brake holds the wheel to a fixed slip speed. Ratio: to a fraction of the road speed.
enum class BrakeMode { Slip, Ratio };
// Where steering and the visible wheels are updated.
enum class UpdateRate { OnUpdate, OnFixedUpdate, Disabled };
// Accurate: visible wheels sit on a ray cast to the ground. Fast: they follow the suspension travel.
enum class PositionMode { Accurate, Fast };

class VehicleController : public Component {
  public:
    // Conversions between revolutions per minute and radians per second (engine audio).
    static constexpr float RpmToW = 0.10471976f;  // 2π / 60
    static constexpr float WToRpm = 9.549296f;    // 60 / 2π

    // The controller whose onImpact is being raised; none outside that call.
    static inline Ref<VehicleController> current;

    // --- wheels and centre of mass
    std::vector<Wheel> wheels;
    CenterOfMassMode centerOfMassMode = CenterOfMassMode::Parametric;
    float centerOfMassPosition = 0.5f;      // 0 rear axle .. 1 front axle (Parametric)
    float centerOfMassHeightOffset = 0.0f;  // metres above the mean wheel-centre height (Parametric)
    Ref<Transform> centerOfMassTransform;   // marker of the centre of mass (Transform mode)

    // --- limits and tyres
    float maxSpeedForward = 27.78f;   // top speed forwards, m/s, >= 0 (100 km/h)
    float maxSpeedReverse = 12.0f;    // top speed backwards, m/s, >= 0
    float tireFriction = 1.0f;        // tyre friction coefficient (1 = grip equal to the load)
    float rollingResistance = 0.05f;  // 0..1 of full input that brakes a free-rolling wheel
    float antiRoll = 0.2f;  // 0..1: raises the side-force point from the contact towards the centre of mass
    float maxSteerAngle = 35.0f;  // degrees
    float aeroDrag = 0.0f;        // aerodynamic drag, N per (m/s)², >= 0
    float aeroDownforce = 1.0f;   // aerodynamic downforce, N per (m/s)²

    // --- balances, 0 rear .. 0.5 even .. 1 front
    float driveBalance = 0.5f;
    float brakeBalance = 0.5f;
    float tireFrictionBalance = 0.5f;
    float aeroBalance = 0.5f;  // where the aerodynamic forces act between the axles
    float handlingBias =
        0.5f;  // > 0.5 moves the steered wheels' side force forward (more turn-in), < 0.5 back

    // --- drive
    float maxDriveForce = 2000.0f;        // N per driven wheel at full throttle from rest, >= 0
    float forceCurveShape = 0.5f;         // 0..1 bias of the force fall-off towards top speed (0.5 linear)
    float maxDriveSlip = 4.0f;            // m/s of wheel spin at full excess drive force, >= 0
    float driveForceToMaxSlip = 1000.0f;  // N of drive force beyond the grip that gives full spin, >= 1

    // --- brakes
    float maxBrakeForce = 3000.0f;        // N per braked wheel, >= 0
    float brakeForceToMaxSlip = 1000.0f;  // N of brake force beyond the grip that gives full lock, >= 1
    BrakeMode brakeMode = BrakeMode::Slip;
    float maxBrakeSlip = 2.0f;   // m/s of slip a locked wheel is held to (Slip mode), >= 0
    float maxBrakeRatio = 0.5f;  // 0..1 of the road speed (Ratio mode)
    BrakeMode handbrakeMode = BrakeMode::Slip;
    float maxHandbrakeSlip = 10.0f;  // m/s, >= 0
    float maxHandbrakeRatio = 1.0f;  // 0..1

    // --- assists (the panel's TCS, ABS and ESP switches)
    bool tractionControl = false;
    float tractionControlRatio = 1.0f;  // 0..1 strength
    bool brakeAssist = false;           // anti-lock
    float brakeAssistRatio = 1.0f;      // 0..1 strength
    bool steeringLimit = false;         // less lock at speed
    float steeringLimitRatio = 0.5f;
    bool steeringAssist = true;  // counter-steers into a slide
    float steeringAssistRatio = 0.5f;

    // --- inputs, written every physics step by the control bridge
    float steerInput = 0.0f;      // -1 full left .. +1 full right (not clamped: the angle is)
    float throttleInput = 0.0f;   // -1 full reverse drive .. +1 full forward drive
    float brakeInput = 0.0f;      // 0..1
    float handbrakeInput = 0.0f;  // 0..1

    // --- update and debugging
    UpdateRate spinUpdateRate = UpdateRate::OnUpdate;
    PositionMode wheelPositionMode = PositionMode::Accurate;
    float sleepVelocity = 0.2f;      // m/s: below it a braked wheel lets the body come to rest
    float defaultGroundGrip = 1.0f;  // grip where no ground material matches
    float defaultGroundDrag = 0.0f;  // ground drag where no ground material matches
    bool disallowRuntimeChanges =
        false;  // false: centre of mass, springs and lever arms follow edits every step
    bool disableWheelHitCorrection = false;
    bool disableSteerAngleCorrection = false;
    bool showCollisionGizmos = false;  // editor drawing only; nothing in the game
    // Traffic cars: the wheel colliders' own simple tyre model carries and drives the car (the
    // controller only hands them the steer angle and the drive and brake torques), visible wheels
    // follow the suspension without a ray, no aerodynamics, and the car's mirror cameras are off
    // (only the player's car shows a mirror). A fraction of the full model's cost, for cars the
    // player only meets.
    bool trafficWheels = false;

    // --- body contacts (vehicle_contacts.cpp)
    bool processContacts = false;
    float impactThreeshold = 0.6f;      // m/s of approach along the contact normal that makes an impact
    float impactInterval = 0.2f;        // s between impact announcements
    float impactIntervalRandom = 0.4f;  // 0..1: the interval varies by up to this fraction either way
    float impactMinSpeed = 2.0f;  // m/s: a collision starting faster than this is an impact at every point
    bool computeExtendedTireData = false;
    VehicleEvent onImpact;

    bool resetLimiter = false;  // gate of ResetCar; set when the component starts

    // --- outputs
    float speed() const { return m_speed; }  // m/s along the car's forward axis, negative backwards
    float speedAngle() const {
        return m_speedAngle;
    }  // degrees between velocity and forward, negative to the left
    float steerAngle() const { return m_steerAngle; }  // degrees, after the assists
    std::vector<WheelData> wheelData;
    Transform* cachedTransform() const { return m_transform.get(); }
    Rigidbody* cachedRigidbody() const { return m_rigidbody.get(); }
    bool isHardImpact() const { return m_sumImpactHardness >= 0; }
    bool isHardDrag() const { return m_localDragHardness >= 0; }
    Vector3 localImpactPosition() const { return m_sumImpactPosition; }
    Vector3 localImpactVelocity() const { return m_sumImpactVelocity; }
    Vector3 localDragPosition() const { return m_localDragPosition; }
    Vector3 localDragVelocity() const { return m_localDragVelocity; }

    // --- operations
    // Switches the cheap traffic wheels (trafficWheels) on or off at run time.
    void setTrafficMode(bool on);
    bool trafficMode() const { return trafficWheels; }
    // Puts the car back on its wheels: heading kept, pitch and roll cleared, 1.6 m up, at rest.
    void ResetVehicle();
    // ResetVehicle at most once a second (a reset button).
    void ResetCar();
    // First hit on the segment from..to on `layerMask`, ignoring triggers and this car; `to` when clear.
    Vector3 RaycastOthers(const Vector3& from, const Vector3& to, int layerMask);
    // Distance a sphere travels before it hits something with the same exclusions; maxDistance when clear.
    float SphereRaycastOthers(const Vector3& origin, const Vector3& direction, float radius,
                              float maxDistance, int layerMask);
    static float ComputeCombinedSlip(const Vector2& localVelocity, const Vector2& tireSlip);

    // Authoring helpers (no caller in the game).
    void FromTransformToParametricCoM();
    void AdjustWheelColliders();
    static void AdjustColliderToWheelMesh(WheelCollider* wheelCollider, Transform* wheelTransform);
    // Raises the values that must not go below their floor (run when the scene file has set them).
    void OnValidate();

    // --- engine hooks
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

    // --- run-time state: written by the controller only (public for the registry's dump and tests)
    Ref<Transform> m_transform;
    Ref<Rigidbody> m_rigidbody;
    Ref<GroundMaterialManager> m_groundMaterialManager;
    Ref<Rigidbody> m_referenceBody;       // the moving platform the car stands on; none = static ground
    Ref<Rigidbody> m_referenceCandidate;  // the last other ground body a wheel reported
    int m_referenceCandidateCount = 0;    // wheels that reported it in the last step
    float m_speed = 0;
    float m_speedAngle = 0;
    float m_steerAngle = 0;
    bool m_usesHandbrake = false;
    VehicleFrame m_vehicleFrame;
    BiasLerpContext m_biasLerpContext;       // drive-force curve cache
    float m_referenceDownforce = 1;          // the car's weight per wheel, N (extended tyre data)
    std::vector<Ref<Collider>> m_colliders;  // every collider of the car, for the ray-test exclusion
    std::vector<int> m_colliderLayers;       // their layers, saved while they sit on layer 2
    std::shared_ptr<PhysicMaterial> m_placeholderMaterial;  // first cache key of the surface lookups

    // Contacts (vehicle_contacts.cpp).
    int m_sumImpactCount = 0;
    Vector3 m_sumImpactPosition{0, 0, 0};
    Vector3 m_sumImpactVelocity{0, 0, 0};
    int m_sumImpactHardness = 0;
    float m_lastImpactTime = 0;
    Vector3 m_localDragPosition{0, 0, 0};
    Vector3 m_localDragVelocity{0, 0, 0};
    int m_localDragHardness = 0;
    float m_lastStrongImpactTime = 0;
    std::shared_ptr<PhysicMaterial> m_lastImpactedMaterial;
    GroundMaterialRef m_impactedGroundMaterial;

    // --- pieces of the step (public so each can be checked on its own)
    void ComputeSteerAngle();
    void UpdateSteering(WheelData& wd);
    float FixSteerAngle(WheelData& wd, float steerAngle);
    // The same for a collider that does not hang under the car: through both world rotations.
    static float worldSteerAngle(const Transform& wheel, const Transform& car, float steerAngle);
    void UpdateSuspension(WheelData& wd);
    void UpdateLocalFrame(WheelData& wd);
    void UpdateGroundMaterial(WheelData& wd);
    void ComputeTireForces(WheelData& wd);
    void ApplyTireForces(WheelData& wd);
    void UpdateWheelSleep(WheelData& wd);
    void ComputeExtendedTireData(WheelData& wd);
    float ComputeDriveForce(float demandedForce, float maxForce);
    static float GetBalancedValue(float value, float bias, float positionRatio);
    static float GetRampBalancedValue(float value, float bias, float positionRatio);

    // Set-up, axles, centre of mass and visible wheels (vehicle_setup.cpp).
    void ComputeVehicleFrame();
    void ConfigureCenterOfMass();
    static void SetupWheelCollider(WheelCollider& collider);
    static void UpdateWheelCollider(WheelCollider& collider);
    float GetWheelForceDistance(WheelCollider& collider);
    void UpdateTransform(WheelData& wd);
    void DisableCollidersRaycast();
    void EnableCollidersRaycast();

    // Contacts (vehicle_contacts.cpp).
    void ProcessContacts(const Collision& collision, bool forceImpact);
    void UpdateDragState(const Vector3& dragPosition, const Vector3& dragVelocity, int dragHardness);
    void HandleImpacts();

  private:
    bool setUp();  // the set-up on enable; false when it disabled the component
    void applyWheelMode();
    void trafficStep();
    GroundMaterialRef contactGroundMaterial(const std::shared_ptr<PhysicMaterial>& material);
    Coroutine reArmResetLimiter();
    bool fastFixedMode() const {
        return spinUpdateRate == UpdateRate::OnFixedUpdate && wheelPositionMode == PositionMode::Fast;
    }

    bool m_setUp = false;  // the last set-up succeeded
    // Update's visible-wheel pass: hide the car from a ray it casts itself, and whether it is hidden.
    bool m_hideForWheelRays = false;
    bool m_hiddenForWheelRays = false;
    // Valid inside one physics step or frame only (refreshed from the Refs at its start).
    Rigidbody* m_body = nullptr;
    Transform* m_tr = nullptr;
};

// Registers VehicleController, GroundMaterialManager and the vehicle records. Safe to call more than once.
void registerVehicleTypes();

}  // namespace oto
