#include "game/controls/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace oto {

namespace {
// The orbit increments are per frame, not per second: a drag turns the view by this share of
// (pixels × speed) every frame, whatever the frame rate.
constexpr float kOrbitStep = 0.02f;
}  // namespace

void CameraController::Start() {
    m_camera = GetComponentInChildren<Camera>();
    m_drag = FindObjectOfType<MobileDrag>(true);
    playerRigid = playerCar ? playerCar->GetComponent<Rigidbody>() : nullptr;
    cam = m_camera;
    pivot = m_camera ? m_camera->gameObject() : nullptr;
}

int CameraController::view() const {
    const MobileDrag* drag = m_drag.get();
    return drag ? drag->nextCamIndex : 0;
}

void CameraController::LateUpdate() {
    // Nothing is drawn in a lean run and no rule of the game reads the camera: the rig stays put.
    if (Engine::get().lean())
        return;
    if (view() == 2)
        InteriorCam(transform(), attachTarget.get());
    else if (view() == MobileDrag::kTopView)
        TopDown(transform());
    else
        Tps(transform());
}

void CameraController::InteriorCam(Transform* self, Transform* target) {
    if (!self || !target)
        return;
    self->setPositionAndRotation(target->position(), target->rotation());
}

void CameraController::Tps(Transform* rig) {
    Transform* car = playerCarTransform.get();
    if (!rig || !car) {
        if (!m_warnedNoCar) {
            Log::warning("CameraController on \"" + name() +
                         "\": playerCarTransform is not set, so the chase camera has nothing to follow");
            m_warnedNoCar = true;
        }
        return;
    }
    const float dt = Time::deltaTime();
    const int v = view();
    const Rigidbody* body = playerRigid.get();
    const Vector3 velocity = body ? body->velocity() : Vec3::zero();
    const float speed = Vec3::Magnitude(velocity);
    Transform* camT = pivot ? pivot->transform() : nullptr;

    // 1-2. Where the view aims: the car's heading swung by the orbit; the front view turns round and
    // leaves out the vertical orbit.
    wantedRotation = car->rotation() * Quat::AngleAxis(orbitX, Vec3::up());
    if (lookBackWhenReversing && v == 0) {
        const VehicleController* vc = playerCar.get();
        const float along = vc ? vc->speed() : 0.0f;
        if (along < -lookBackSpeed)
            lookingBack = true;
        else if (along > 0.2f || (vc && vc->throttleInput > 0.0f))
            lookingBack = false;
        if (lookingBack)
            wantedRotation = wantedRotation * Quat::AngleAxis(180.0f, Vec3::up());
    } else {
        lookingBack = false;
    }
    if (v == 1)
        wantedRotation = wantedRotation * Quat::AngleAxis(180.0f, Vec3::up());
    else
        wantedRotation = wantedRotation * Quat::AngleAxis(orbitY, Vec3::right());

    // 3. Snap during the first second (the car is still being placed), ease afterwards.
    if (Time::time() <= 1.0f)
        currentRotation = wantedRotation;
    else
        currentRotation =
            Quat::Lerp(currentRotation, wantedRotation, Mathf::Clamp01(TPSRotationDamping * dt));

    // 4. Roll from sliding sideways, full at 50 m/s of side speed.
    const float side = car->InverseTransformDirection(velocity).x;
    TPSTiltAngle = TPSTiltMultiplier * TPSTiltMaximum * Mathf::Clamp(-side, -1.0f, 1.0f) *
                   std::min(std::fabs(side) / 50.0f, 1.0f);

    // 5. Behind and above the car, a quarter closer and lower at 83 m/s and beyond.
    const float closer = 1.0f - 0.25f * std::min(speed * 1.2f / 100.0f, 1.0f);
    const Quaternion behind = TPSFreeRotation ? rig->rotation() : currentRotation;
    targetPosition =
        car->position() - (behind * Vec3::forward()) * TPSDistance * closer + Vec3::up() * TPSHeight * closer;
    rig->setPosition(targetPosition);

    // 6. The camera sways out to the side the car slides from.
    if (camT)
        camT->setLocalPosition(Vec3::Lerp(camT->localPosition(), Vector3(TPSTiltAngle / 10.0f, 0.0f, 0.0f),
                                          Mathf::Clamp01(3.0f * dt)));

    // 7-8. Look at the car, then pitch from the smoothed rotation plus a little extra (less at
    // speed) and roll by the slide.
    rig->LookAt(car->position());
    const float pitchExtra = TPSPitchAngle * (1.0f - 0.25f * std::min(speed * 3.6f / 100.0f, 1.0f));
    rig->setEulerAngles({Quat::EulerAngles(currentRotation).x + pitchExtra, rig->eulerAngles().y,
                         TPSYawAngle - Mathf::Clamp(TPSTiltAngle, -TPSTiltMaximum, TPSTiltMaximum)});

    // 9. Ease the camera back towards the rig's origin.
    collisionPos = Vec3::Lerp(collisionPos, Vec3::zero(), Mathf::Clamp01(5.0f * Time::unscaledDeltaTime()));
    if (dt != 0.0f)
        collisionRot = Quat::Lerp(collisionRot, Quat::identity(), 5.0f * dt);
    if (camT) {
        camT->setLocalPosition(Vec3::Lerp(camT->localPosition(), collisionPos, Mathf::Clamp01(10.0f * dt)));
        camT->setLocalRotation(Quat::Lerp(camT->localRotation(), collisionRot, 10.0f * dt));
    }

    // 10. Keep obstacles out from between the car and the camera (nothing to see in a lean run).
    if (VehicleController* vc = Engine::get().lean() ? nullptr : playerCar.get()) {
        if (const Camera* c = m_camera.get()) {
            const Vector3 origin = car->position() + upVector;
            const Vector3 d = rig->position() - car->position();
            const float length = Vec3::Magnitude(d);
            const Vector3 direction = length > 0.00001f ? d / length : Vec3::zero();
            const float radius = c->nearClipPlane * std::tan(c->fieldOfView * 0.5f * Mathf::Deg2Rad) + 0.1f;
            const float hit =
                vc->SphereRaycastOthers(origin, direction, radius, length - c->nearClipPlane, collisionMask);
            rig->setPosition(origin + direction * hit);
        } else {
            rig->setPosition(vc->RaycastOthers(car->position(), rig->position(), collisionMask));
        }
    }

    // 11. Orbit from the drag. Clamped before the increment, so next frame's value can overshoot the
    // limits by one increment.
    orbitY = Mathf::Clamp(orbitY, minOrbitY, maxOrbitY);
    if (const MobileDrag* drag = m_drag.get()) {
        orbitX += drag->orbitX * orbitXSpeed * kOrbitStep;
        orbitY -= drag->orbitY * orbitYSpeed * kOrbitStep;
    }
}

void CameraController::TopDown(Transform* rig) {
    Transform* car = playerCarTransform.get();
    if (!rig || !car)
        return;
    const float yaw = car->eulerAngles().y;
    if (!FramedTopDown(rig, car, yaw)) {
        const Vector3 nose = Quat::Euler(0.0f, yaw, 0.0f) * Vec3::forward();
        const VehicleController* vc = playerCar.get();
        const float way = vc && (vc->speed() < -0.2f || vc->throttleInput < 0.0f) ? -1.0f : 1.0f;
        rig->setPositionAndRotation(car->position() + Vec3::up() * topDownHeight + nose * topDownAhead * way,
                                    Quat::Euler(90.0f, yaw, 0.0f));
    }
    lookingBack = false;
    if (pivot) {
        pivot->transform()->setLocalPosition(Vec3::zero());
        pivot->transform()->setLocalRotation(Quat::identity());
    }
}

bool CameraController::FramedTopDown(Transform* rig, const Transform* car, float yaw) {
    if (!m_frameSought && !topDownFrame.empty()) {
        m_frameSought = true;
        if (GameObject* go = GameObject::Find(topDownFrame))
            m_frame = go->transform();
    }
    const Transform* target = m_frame.get();
    const Camera* c = m_camera.get();
    if (!target || !c)
        return false;
    // On the ground, across the picture (right) and up it (the car's nose).
    const Vector3 nose = Quat::Euler(0.0f, yaw, 0.0f) * Vec3::forward();
    const Vector3 right = Vec3::Cross(Vec3::up(), nose);
    const Vector3 carPos = car->position();
    const Vector3 goal = target->position();
    float rMin = 1e9f, rMax = -1e9f, uMin = 1e9f, uMax = -1e9f;
    auto take = [&](const Vector3& p) {
        const Vector3 d = p - carPos;
        const float r = glm::dot(d, right), u = glm::dot(d, nose);
        rMin = std::min(rMin, r);
        rMax = std::max(rMax, r);
        uMin = std::min(uMin, u);
        uMax = std::max(uMax, u);
    };
    // The car's footprint with a little room round it, and the square round the target.
    constexpr float kCarHalfLength = 2.4f, kCarHalfWidth = 1.1f;  // metres
    for (float a : {-kCarHalfLength, kCarHalfLength})
        for (float b : {-kCarHalfWidth, kCarHalfWidth})
            take(carPos + nose * a + right * b);
    for (float a : {-topDownFrameRadius, topDownFrameRadius})
        for (float b : {-topDownFrameRadius, topDownFrameRadius})
            take(goal + nose * a + right * b);
    // The ground the car is heading for, as far ahead as it goes faster (none standing still).
    if (const VehicleController* vc = playerCar.get()) {
        const float along = vc->speed();
        take(carPos + nose * (topDownAhead * Mathf::Clamp(along / 2.0f, -1.0f, 1.0f)));
    }

    // Straight down through a perspective camera: from height h the picture is 2 h tan(fov/2) of
    // ground tall and `aspect` times that wide.
    const float tanHalf = std::tan(c->fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float aspect = std::max(c->aspect(), 0.1f);
    const float freeW = std::max(topDownFreeMax.x - topDownFreeMin.x, 0.05f);
    const float freeH = std::max(topDownFreeMax.y - topDownFreeMin.y, 0.05f);
    float h = std::max({topDownHeight, (rMax - rMin) / (freeW * 2.0f * tanHalf * aspect),
                        (uMax - uMin) / (freeH * 2.0f * tanHalf)});
    h = std::min(h, std::max(topDownMaxHeight, topDownHeight));
    // The middle of it all at the middle of the free part of the picture.
    const float groundH = 2.0f * h * tanHalf;
    const float cr =
        (rMin + rMax) * 0.5f - ((topDownFreeMin.x + topDownFreeMax.x) * 0.5f - 0.5f) * groundH * aspect;
    const float cu = (uMin + uMax) * 0.5f - ((topDownFreeMin.y + topDownFreeMax.y) * 0.5f - 0.5f) * groundH;
    Vector3 at = carPos + right * cr + nose * cu;
    at.y = goal.y + h;
    rig->setPositionAndRotation(at, Quat::Euler(90.0f, yaw, 0.0f));
    return true;
}

void CameraController::Reset() {
    TPSTiltAngle = 0.0f;
    collisionPos = Vec3::zero();
    collisionRot = Quat::identity();
    for (GameObject* go : {cam ? cam->gameObject() : nullptr, pivot.get()}) {
        if (!go)
            continue;
        go->transform()->setLocalPosition(Vec3::zero());
        go->transform()->setLocalRotation(Quat::identity());
    }
    orbitX = orbitY = 0.0f;
    if (Camera* c = cam.get())
        c->orthographic = false;
    transform()->SetParent(nullptr, true);
}

}  // namespace oto
