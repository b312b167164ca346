#pragma once
// The player's camera rig. The rig object carries this component and the camera sits on a child of
// it. Three views, stepped by the camera button (MobileDrag::nextCamIndex):
//   0 chase: behind and above the car, rolled by sideways speed, pitched down a little less as the
//     car goes faster, swung round the car by dragging;
//   1 front chase: the same turned round to look at the car's nose (no vertical swing);
//   2 interior: glued to the driver's-eye anchor inside the car.
// In the chase views a sphere cast from just above the car towards the rig keeps walls and props
// from coming between the camera and the car: the rig is pulled in to where the cast hits.
//
// Runs in LateUpdate, after the car has been moved for the frame. While the game is paused the frame
// time is 0: the smoothing and the easing stand still, the obstacle cast still runs. A lean run
// draws nothing, so there the rig is not moved at all.
#include <string>
#include "game/controls/mobile_drag.h"
#include "game/vehicle/vehicle_controller.h"

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/math/math.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"

namespace oto {

class CameraController : public Component {
  public:
    // --- set with the scene
    Ref<VehicleController> playerCar;                   // velocity source and the obstacle casts
    Ref<Transform> playerCarTransform;                  // what the chase views follow and look at
    Ref<Transform> attachTarget;                        // interior view anchor (the driver's eyes, facing +Z)
    int collisionMask = Physics::DefaultRaycastLayers;  // layers the obstacle cast can hit

    // Orbit offsets from dragging, degrees: yaw round the car and pitch over it.
    float orbitX = 0.0f;
    float orbitY = 0.0f;
    float minOrbitY = -20.0f;  // degrees
    float maxOrbitY = 80.0f;   // degrees
    // Degrees per pixel of drag per frame, divided by 50 (0.02 × speed): 7.5 turns 1.5° a frame for a
    // 10-pixel drag.
    float orbitXSpeed = 7.5f;
    float orbitYSpeed = 5.0f;

    // The rotation the chase view aims at and its smoothed value.
    Quaternion wantedRotation{1, 0, 0, 0};
    Quaternion currentRotation{1, 0, 0, 0};

    float TPSDistance = 6.0f;         // metres behind the car, > 0
    float TPSHeight = 2.0f;           // metres above the car
    float TPSRotationDamping = 5.0f;  // rate of the rotation smoothing, per second, >= 0
    float TPSTiltMaximum = 15.0f;     // largest roll of the view from sideways speed, degrees, >= 0
    float TPSTiltMultiplier = 2.0f;   // gain of the sideways-speed roll
    float TPSYawAngle = 0.0f;         // constant roll of the view about its axis, degrees
    float TPSPitchAngle = 7.0f;       // extra downward pitch at standstill, degrees
    // true: the rig's own heading, not the smoothed car rotation, says where "behind" is.
    bool TPSFreeRotation = false;
    // The chase view turns round to look the way the car goes while it backs up (eased by the usual
    // rotation smoothing), and faces forwards again once the car drives forwards.
    bool lookBackWhenReversing = false;
    float lookBackSpeed = 0.6f;  // m/s backwards from which the view turns round
    // The parking view from above (view 3): straight down on the car from this height, the car's
    // nose up the screen, the view a little ahead of the car towards where it is going.
    float topDownHeight = 13.0f;
    float topDownAhead = 1.0f;
    // With a target (the object of this name, found when the view first comes up: the level's bay,
    // "finish"), the view from above keeps the car and the ground within `topDownFrameRadius` of
    // the target inside the part of the picture the HUD leaves free (`topDownFreeMin`..`Max`, as
    // fractions of the picture from its bottom left), centred between them and rising above
    // `topDownHeight` (up to `topDownMaxHeight`) as far as it takes; the look ahead then comes in
    // only as the car moves. Empty: no target, the plain view above.
    std::string topDownFrame;
    float topDownFrameRadius = 3.2f;  // metres: half the bay's diagonal, whichever way it lies
    Vector2 topDownFreeMin{0.0f, 0.0f};
    Vector2 topDownFreeMax{1.0f, 1.0f};
    float topDownMaxHeight = 80.0f;

    // --- run-time state (found at start or worked out every frame)
    Ref<Rigidbody> playerRigid;
    Ref<Camera> m_camera;
    Ref<Camera> cam;
    Ref<GameObject> pivot;      // the camera's object, eased back to the rig's origin every frame
    float TPSTiltAngle = 0.0f;  // current sideways-speed roll, degrees
    bool lookingBack = false;   // run-time: the chase view looks back over the boot
    Vector3 targetPosition{0, 0, 0};
    Vector3 collisionPos{0, 0, 0};
    Quaternion collisionRot{1, 0, 0, 0};
    Vector3 upVector{0.0f, 0.2f, 0.0f};  // raise of the obstacle-cast origin above the car, metres
    Ref<MobileDrag> m_drag;

    // Neutral camera: no roll, no orbit, the camera back on the rig's origin, perspective, and the rig
    // free of any parent.
    void Reset();
    // Puts `self` exactly where `target` is, turned the same way.
    void InteriorCam(Transform* self, Transform* target);
    // One frame of the chase views for the rig transform `rig`.
    void Tps(Transform* rig);
    // One frame of the view from above.
    void TopDown(Transform* rig);

    void Start() override;
    void LateUpdate() override;

  private:
    int view() const;
    // The view above the car and the target together; false when there is no target.
    bool FramedTopDown(Transform* rig, const Transform* car, float yaw);
    bool m_warnedNoCar = false;
    bool m_frameSought = false;
    Ref<Transform> m_frame;
};

}  // namespace oto
