// The camera rig and the drag area: rotation smoothing, the orbit from drags through the UI, its
// limits, the front view, the slide roll and sway, walls between car and camera, the interior view
// and the camera button's view cycle.
#include <cmath>

#include "controls_test_support.h"
#include "game/controls/camera_controller.h"
#include "game/controls/mobile_drag.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"

namespace oto::controls_test {
namespace {

// Checks the chase camera against values worked out by hand or recomputed from the formulas it
// should follow. Drags reach the drag area through the UI, and the rig reads them there, adds them
// to its orbit and derives a wanted rotation, a smoothed one and a position cast from the car. The
// drag area also holds the view index: 0 is the chase view, 1 the front view and 2 the interior.
// Tests call load() first, then set the state and run a frame. Time matters, because the rotation
// snaps during the first second and eases after it.
float angleBetween(const Quaternion& a, const Quaternion& b) {
    return Quat::Angle(a, b);
}

// A full-screen drag area, the rig with its camera and a car (given by the test).
Json cameraScene(const Json& car) {
    // The drag area's anchors span the whole canvas with no extra size, so a touch anywhere on the
    // screen lands on it. The rig's references are given by object name, so the car passed in must
    // be called Car.
    return {
        {"name", "CameraLevel"},
        {"objects",
         Json::array(
             {car,
              {{"name", "Anchor"}, {"transform", {{"position", {0.35, 1.2, 0.3}}, {"rotation", {5, 20, 0}}}}},
              {{"name", "CameraRig"},
               {"components", Json::array({{{"type", "CameraController"},
                                            {"playerCar", "Car"},
                                            {"playerCarTransform", "Car"},
                                            {"attachTarget", "Anchor"}}})},
               {"children", Json::array({{{"name", "Main Camera"},
                                          {"components", Json::array({{{"type", "Camera"}}})}}})}},
              {{"name", "Canvas"},
               {"transform", {{"type", "RectTransform"}}},
               {"components", Json::array({{{"type", "Canvas"}, {"referenceResolution", {1920, 1080}}}})},
               {"children", Json::array({{{"name", "DragArea"},
                                          {"transform",
                                           {{"type", "RectTransform"},
                                            {"anchorMin", {0, 0}},
                                            {"anchorMax", {1, 1}},
                                            {"sizeDelta", {0, 0}}}},
                                          {"components", Json::array({{{"type", "Image"}},
                                                                      {{"type", "MobileDrag"}}})}}})}}})}};
}

// A bare body that nothing drives: its controller has no wheels and switches itself off, so the
// velocity a test gives it stays.
Json bareCar() {
    // Without gravity the body also keeps its height, so expected positions can be worked out from
    // where it stands.
    return {{"name", "Car"},
            {"components",
             Json::array({{{"type", "Rigidbody"}, {"useGravity", false}}, {{"type", "VehicleController"}}})}};
}

class CameraTest : public ControlsTest {
  protected:
    // Called by the tests rather than from SetUp, because the wall test brings a different car.
    void load(const Json& car = bareCar()) {
        ASSERT_TRUE(engine->loadSceneFromJson(cameraScene(car), "camera.json"));
        rig = engine->find("CameraRig")->GetComponent<CameraController>();
        drag = engine->find("Canvas/DragArea")->GetComponent<MobileDrag>();
        carT = engine->find("Car")->transform();
        camT = engine->find("CameraRig/Main Camera")->transform();
        // The rig and the drag area find each other and the camera when they start, which takes
        // this first frame.
        engine->frame();
    }
    CameraController* rig = nullptr;
    MobileDrag* drag = nullptr;
    Transform* carT = nullptr;
    Transform* camT = nullptr;
};

// The scene names just the car, its transform and the anchor. The camera, its object, the car's
// body and the link between rig and drag area in both directions must be found at start.
TEST_F(CameraTest, StartFindsTheCameraTheDragAreaAndTheCarsBody) {
    load();
    EXPECT_EQ(rig->m_camera.get(), camT->gameObject()->GetComponent<Camera>());
    EXPECT_EQ(rig->cam.get(), rig->m_camera.get());
    EXPECT_EQ(rig->pivot.get(), camT->gameObject());
    EXPECT_EQ(rig->m_drag.get(), drag);
    EXPECT_EQ(rig->playerRigid.get(), engine->find("Car")->GetComponent<Rigidbody>());
    EXPECT_EQ(drag->camController.get(), rig);
}

TEST_F(CameraTest, TheRotationSnapsInTheFirstSecondAndEasesAtFivePerSecondAfter) {
    load();
    carT->setRotation(Quat::Euler(0, 40, 0));
    engine->frame();
    EXPECT_LT(angleBetween(rig->currentRotation, Quat::Euler(0, 40, 0)), 1e-3f) << "snapped";

    carT->setRotation(Quat::identity());
    // Waits a little past the one-second mark with the car facing forward, so easing starts from a
    // known rotation.
    while (Time::time() <= 1.05f)
        engine->frame();
    EXPECT_LT(angleBetween(rig->currentRotation, Quat::identity()), 1e-3f);

    const Quaternion turned = Quat::Euler(0, 90, 0);
    carT->setRotation(turned);
    engine->frame();
    // At 60 frames a second the factor is 5/60, a twelfth. Of a 90 degree turn the normalised lerp
    // covers 6.91 degrees, where an even share of the angle would be 7.5.
    const Quaternion expected = Quat::Lerp(Quat::identity(), turned, 5.0f * Time::deltaTime());
    EXPECT_LT(angleBetween(rig->currentRotation, expected), 1e-2f);
    // A twelfth of the way by a normalised lerp, which falls a little short of a twelfth of the angle.
    EXPECT_NEAR(angleBetween(rig->currentRotation, Quat::identity()), 6.91f, 0.02f);
    EXPECT_LT(angleBetween(rig->wantedRotation, turned), 1e-3f) << "the aim is the car at once";

    // Each frame leaves about 11/12 of the gap; after 120 frames that is some 0.003 of the 90
    // degrees.
    engine->runFrames(120);
    EXPECT_LT(angleBetween(rig->currentRotation, turned), 0.01f) << "caught up after two seconds";
}

// The drag area stores the last movement and the rig adds it again in each frame, so 10 pixels
// turn the orbit by 1.5 degrees a frame. One moving frame and three resting ones make 6.
TEST_F(CameraTest, ADragOfTenPixelsTurnsTheOrbitOneAndAHalfDegreesEveryFrameUntilTheFingerLifts) {
    load();
    const Vector2 press(960, 540);
    touch(4, TouchPhase::Began, press);
    engine->frame();
    touch(4, TouchPhase::Moved, press + Vector2(10, 0));
    engine->frame();
    EXPECT_EQ(drag->orbitX, 10.0f);
    EXPECT_EQ(drag->orbitY, 0.0f);
    EXPECT_NEAR(rig->orbitX, 1.5f, 1e-5f);
    engine->runFrames(3);  // the finger rests: no new drag event, the last one keeps turning
    EXPECT_NEAR(rig->orbitX, 6.0f, 1e-4f);
    EXPECT_EQ(rig->orbitY, 0.0f);

    touch(4, TouchPhase::Ended, press + Vector2(10, 0));
    // The drag ends before the rig's update in the same frame, so no further 1.5 degrees are
    // added.
    engine->frame();
    EXPECT_EQ(drag->orbitX, 0.0f) << "end of drag";
    EXPECT_NEAR(rig->orbitX, 6.0f, 1e-4f);
    engine->runFrames(3);
    EXPECT_NEAR(rig->orbitX, 6.0f, 1e-4f);
    EXPECT_LT(angleBetween(rig->wantedRotation, Quat::Euler(0, 6, 0)), 1e-3f) << "the view swung round";
}

// A frame takes the view from the orbit as it stands, then clamps the orbit, then adds the drag.
// So -19.5 passes the clamp and becomes -20.5, the next frame shows -20.5 while pulling the value
// back to -20, and the one after shows -20.
TEST_F(CameraTest, OrbitYIsClampedBeforeTheIncrementSoItOvershootsForOneFrame) {
    load();
    rig->orbitY = -19.5f;
    PointerEventData up;
    up.delta = {0, 10};  // dragging up lowers the view: -1 degree a frame
    drag->OnDrag(up);
    engine->frame();
    EXPECT_NEAR(rig->orbitY, -20.5f, 1e-4f);
    drag->OnEndDrag(up);
    engine->frame();
    EXPECT_LT(angleBetween(rig->wantedRotation, Quat::AngleAxis(-20.5f, Vec3::right())), 1e-3f)
        << "the overshoot was used for one frame";
    EXPECT_EQ(rig->orbitY, -20.0f) << "pulled back at the next update";
    engine->frame();
    EXPECT_LT(angleBetween(rig->wantedRotation, Quat::AngleAxis(-20.0f, Vec3::right())), 1e-3f);

    // The upper limit, with no drag to add after the clamp.
    rig->orbitY = 95.0f;
    engine->frame();
    EXPECT_EQ(rig->orbitY, 80.0f);
}

TEST_F(CameraTest, TheFrontViewIgnoresTheVerticalOrbitButKeepsTheHorizontalOne) {
    load();
    rig->orbitX = 30;
    rig->orbitY = 40;
    engine->frame();
    EXPECT_LT(angleBetween(rig->wantedRotation, Quat::Euler(0, 30, 0) * Quat::Euler(40, 0, 0)), 1e-3f);

    drag->nextCamIndex = 1;
    engine->frame();
    // 210 is the orbit's 30 plus half a turn. The 40 degrees of pitch are left out of the view but
    // stay stored.
    EXPECT_LT(angleBetween(rig->wantedRotation, Quat::Euler(0, 210, 0)), 1e-3f);
    EXPECT_EQ(rig->orbitX, 30.0f);
    EXPECT_EQ(rig->orbitY, 40.0f);
    // Still in the first second: the rig stands where the snapped view puts it, in front of the car.
    EXPECT_GT(rig->transform()->position().z, 3.0f);
    EXPECT_LT(rig->transform()->forward().z, 0.0f) << "looking back at the car";
}

// 25 m/s to the side is 90 km/h, enough for the full tilt of 15 degrees. The yaw angle of 3 is set
// so that the roll shows both parts, 3 + 15 = 18.
TEST_F(CameraTest, SlidingSidewaysRollsTheViewAndSwaysTheCamera) {
    load();
    rig->TPSYawAngle = 3.0f;
    engine->find("Car")->GetComponent<Rigidbody>()->setVelocity({25, 0, 0});  // to the car's right
    // The sway builds on the camera's current local position, so it has to start from zero for the
    // one-frame figure below.
    camT->setLocalPosition(Vec3::zero());
    engine->frame();
    EXPECT_NEAR(rig->TPSTiltAngle, -15.0f, 1e-4f);
    const Vector3 e = rig->transform()->eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.z), 3.0f + 15.0f, 1e-2f) << "roll = yaw angle + 15";
    EXPECT_NEAR(e.x, 7.0f * (1.0f - 0.25f * 0.9f), 1e-2f) << "pitch: 90 km/h takes 22.5 % off the extra";
    // Sway: a twentieth of the way to -1.5 (3 per second), then a sixth back towards the origin.
    const float dt = 1.0f / 60.0f;
    // In numbers, a twentieth of -1.5 is -0.075, and taking a sixth off leaves -0.0625.
    EXPECT_NEAR(camT->localPosition().x, -1.5f * 3 * dt * (1 - 10 * dt), 1e-5f);

    // The position settles where one frame changes nothing: x = (0.95x - 0.075) * 5/6, which gives
    // x = -0.3.
    engine->runFrames(600);
    // The sway and the pull back balance a little way out.
    EXPECT_NEAR(camT->localPosition().x, -0.3f, 0.01f);
}

// The chase position is 6 m behind and 2 m above the car, 6.32 m away. The rig stands on a
// parallel line that starts 0.2 m higher, 6.02 m along it.
TEST_F(CameraTest, TheRigKeepsToTheCastLineWithoutAnObstacle) {
    load();
    engine->runFrames(3);
    const Vector3 car = carT->position();
    const Vector3 origin = car + Vector3(0, 0.2f, 0);
    const Vector3 d = rig->targetPosition - car;
    const float length = Vec3::Magnitude(d);
    EXPECT_NEAR(length, std::sqrt(36.0f + 4.0f), 1e-3f);
    const Vector3 expected = origin + d / length * (length - 0.3f);
    EXPECT_LT(Vec3::Distance(rig->transform()->position(), expected), 1e-3f)
        << "0.2 m higher and a near-plane distance closer than the chase position";
}

// The car keeps its own colliders here, and the cast starts inside its outline, so a cast that hit
// them would pull the rig in far too close.
TEST_F(CameraTest, AWallBetweenCarAndCameraPullsTheRigToTheWall) {
    // The reference car (its own colliders must not stop the cast), floating so it stays put.
    Json car = {{"prefab", "vehicle/reference_car.json"},
                {"name", "Car"},
                {"components", Json::array({{{"type", "Rigidbody"}, {"useGravity", false}}})}};
    load(car);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->setPosition({0, 1.5f, -3.0f});
    wall->AddComponent<BoxCollider>()->setSize({10, 6, 0.2f});
    engine->runFrames(3);

    const Vector3 carPos = carT->position();
    const Vector3 origin = carPos + Vector3(0, 0.2f, 0);
    const Vector3 d = rig->targetPosition - carPos;
    const float length = Vec3::Magnitude(d);
    const Vector3 dir = d / length;
    // The sphere covers the near plane's half height at 0.3 m for a 30 degree half angle, plus 0.1
    // m of margin: 0.173 + 0.1 = 0.273.
    const float radius = 0.3f * std::tan(30.0f * Mathf::Deg2Rad) + 0.1f;
    // The swept sphere touches the wall's face z = -2.9.
    const float t = (origin.z - (-2.9f + radius)) / -dir.z;
    // Makes sure the wall really cuts the line short; otherwise the check below would prove
    // nothing about it.
    ASSERT_LT(t, length - 0.3f);
    EXPECT_LT(Vec3::Distance(rig->transform()->position(), origin + dir * t), 0.02f);
    EXPECT_GT(rig->transform()->position().z, -2.9f) << "on the car's side of the wall";

    Destroy(wall);
    engine->runFrames(3);
    // The free position is about z = -5.7, so -5 tells it apart from one still held at the wall.
    EXPECT_LT(rig->transform()->position().z, -5.0f) << "back out once the wall is gone";
}

TEST_F(CameraTest, TheInteriorViewSitsExactlyOnTheAnchor) {
    load();
    Transform* anchor = engine->find("Anchor")->transform();
    // Keeps the anchor's world pose while tying it to the car, so it moves along at 5 m/s in the
    // frames below.
    anchor->SetParent(carT, true);
    drag->nextCamIndex = 2;
    PointerEventData swipe;
    swipe.delta = {25, 12};
    drag->OnDrag(swipe);
    engine->find("Car")->GetComponent<Rigidbody>()->setVelocity({0, 0, 5});
    for (int i = 0; i < 30; ++i) {
        engine->frame();
        // Compared exactly: smoothing, or a position taken before the car moved, would leave the
        // rig trailing the anchor.
        EXPECT_EQ(rig->transform()->position(), anchor->position());
        EXPECT_LT(angleBetween(rig->transform()->rotation(), anchor->rotation()), 1e-4f);
    }
    EXPECT_EQ(rig->orbitX, 0.0f) << "no orbit";
    EXPECT_EQ(rig->orbitY, 0.0f);
}

// State is spoiled by hand before each press, so a value the reset forgets shows up. No frame runs
// after NextCam, which means the reset has to be complete when the call returns.
TEST_F(CameraTest, TheCameraButtonCyclesTheViewsAndResetsTheCameraEachTime) {
    load();
    Camera* camera = camT->gameObject()->GetComponent<Camera>();
    // Indices outside 0 to 2 behave like 0 and lead to the front view, so 7 and -1 both become 1.
    const struct { int from, to; } steps[] = {{0, 1}, {1, 2}, {2, 0}, {7, 1}, {-1, 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        drag->nextCamIndex = s.from;
        rig->orbitX = 12;
        rig->orbitY = -7;
        rig->TPSTiltAngle = 4;
        rig->collisionPos = {1, 2, 3};
        rig->collisionRot = Quat::Euler(10, 0, 0);
        camT->setLocalPosition({0.5f, 0.2f, -1});
        camT->setLocalRotation(Quat::Euler(0, 0, 9));
        camera->orthographic = true;
        // Hangs the rig on the car without moving it; the reset must detach it again and keep the
        // same world position.
        rig->transform()->SetParent(carT, true);
        const Vector3 before = rig->transform()->position();

        drag->NextCam();
        EXPECT_EQ(drag->nextCamIndex, s.to);
        EXPECT_EQ(rig->orbitX, 0.0f);
        EXPECT_EQ(rig->orbitY, 0.0f);
        EXPECT_EQ(rig->TPSTiltAngle, 0.0f);
        EXPECT_EQ(rig->collisionPos, Vec3::zero());
        EXPECT_LT(angleBetween(rig->collisionRot, Quat::identity()), 1e-4f);
        EXPECT_EQ(camT->localPosition(), Vec3::zero());
        EXPECT_LT(angleBetween(camT->localRotation(), Quat::identity()), 1e-4f);
        EXPECT_FALSE(camera->orthographic);
        EXPECT_EQ(rig->transform()->parent(), nullptr);
        EXPECT_LT(Vec3::Distance(rig->transform()->position(), before), 1e-4f) << "detached where it stood";
    }
}

// Buttons and scene data reach methods and fields by name through the registry, so renaming or
// dropping one breaks a level without a compile error. The names listed here are the ones that
// must stay.
TEST_F(CameraTest, TheCameraButtonIsWiredThroughTheRegistry) {
    load();
    EXPECT_TRUE(Registry::get().invoke(*drag, "NextCam", nullptr));
    EXPECT_EQ(drag->nextCamIndex, 1);
    EXPECT_TRUE(Registry::get().invoke(*rig, "Reset", nullptr));
    const TypeInfo* type = Registry::get().find("CameraController");
    for (const char* f : {"playerCar",
                          "playerCarTransform",
                          "attachTarget",
                          "playerRigid",
                          "m_camera",
                          "cam",
                          "pivot",
                          "collisionMask",
                          "orbitX",
                          "orbitY",
                          "minOrbitY",
                          "maxOrbitY",
                          "orbitXSpeed",
                          "orbitYSpeed",
                          "wantedRotation",
                          "currentRotation",
                          "TPSDistance",
                          "TPSHeight",
                          "TPSRotationDamping",
                          "TPSTiltMaximum",
                          "TPSTiltMultiplier",
                          "TPSTiltAngle",
                          "TPSYawAngle",
                          "TPSPitchAngle",
                          "TPSFreeRotation",
                          "targetPosition",
                          "collisionPos",
                          "collisionRot",
                          "upVector",
                          "m_drag"})
        EXPECT_NE(type->findField(f), nullptr) << f;
    const TypeInfo* dragType = Registry::get().find("MobileDrag");
    for (const char* f : {"orbitX", "orbitY", "nextCamIndex", "camController"})
        EXPECT_NE(dragType->findField(f), nullptr) << f;
    // The mask has every bit set except bit 2, so objects on layer 2 don't stop the camera's cast.
    EXPECT_EQ(rig->collisionMask, ~(1 << 2)) << "every layer but 'ignore ray casts'";
}

}  // namespace
}  // namespace oto::controls_test
