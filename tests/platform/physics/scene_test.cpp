// Physics components in scene files: loading, materials from assets, clones, and a fresh world per
// scene.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "physics_test_support.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"

namespace oto::test {
namespace {

// An assets folder of its own with two material files.
class PhysicsSceneTest : public PhysicsTest {
  protected:
    // The lambda fills a function-local static, so the folder is made and the files are written on
    // the first call only; later calls in the same process return the same path without touching
    // the disk.
    std::string assetsDir() const override {
        static const std::string dir = [] {
            // One folder per process: ctest runs the cases side by side, and a file another case is
            // rewriting at that moment would read as broken.
            std::filesystem::path d = std::filesystem::path(::testing::TempDir()) /
                                      ("otopark_physics_assets_" + std::to_string(::getpid()));
            // Opening an ofstream does not create missing folders, so this comes before the
            // writes. It also accepts a folder left by an earlier run.
            std::filesystem::create_directories(d / "physics");
            // The temporary stream closes at the end of the statement, so the text is on disk
            // before a loader can open the file.
            std::ofstream(d / "physics" / "asphalt.json") << R"({"friction": 0.9, "bounciness": 0.05})";
            std::ofstream(d / "physics" / "ice.json")
                << R"({"friction": 0.05, "frictionCombine": "Minimum"})";
            // Well-formed JSON with a string where a number belongs: the load has to fail on the
            // field, not on parsing.
            std::ofstream(d / "physics" / "broken.json") << R"({"friction": "high"})";
            return d.string();
        }();
        return dir;
    }

    // The road box is 1 m high and centred at y = -0.5, which puts its top at y = 0. The wheels
    // sit level with the car's origin, so the car's resting height can be read off a wheel. The
    // one Rigidbody is on Car; its children carry colliders only. W0 alone spells out its spring
    // and friction, which lets a test compare set fields with defaults.
    static Json carScene() {
        return Json::parse(R"({"name": "Track", "objects": [
          {"name": "Road", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [100, 1, 100], "sharedMaterial": "physics/asphalt.json"}]},
          {"name": "Kerb", "transform": {"position": [30, 0, 0]},
           "components": [{"type": "BoxCollider", "size": [1, 0.2, 10], "sharedMaterial": "physics/asphalt.json"}]},
          {"name": "Car", "tag": "Player", "layer": 8, "transform": {"position": [0, 0.6, 0]},
           "components": [{"type": "Rigidbody", "mass": 1200, "angularDrag": 0.1, "centerOfMass": [0, 0.5, 0.1],
                           "interpolation": "Interpolate"}],
           "children": [
             {"name": "Shell", "layer": 8, "transform": {"position": [0, 0.6, 0]},
              "components": [{"type": "BoxCollider", "size": [1.8, 0.8, 4]}]},
             {"name": "Finish", "transform": {"position": [0, 5, 0]},
              "components": [{"type": "SphereCollider", "radius": 1, "isTrigger": true}]},
             {"name": "W0", "transform": {"position": [-0.8, 0, 1.3]}, "components": [{"type": "WheelCollider",
               "radius": 0.35, "suspensionDistance": 0.2,
               "suspensionSpring": {"spring": 30000, "damper": 5000, "targetPosition": 0.5},
               "forwardFriction": {"stiffness": 0}, "sidewaysFriction": {"stiffness": 0}}]},
             {"name": "W1", "transform": {"position": [0.8, 0, 1.3]}, "components": [{"type": "WheelCollider",
               "radius": 0.35, "suspensionDistance": 0.2}]},
             {"name": "W2", "transform": {"position": [-0.8, 0, -1.3]}, "components": [{"type": "WheelCollider",
               "radius": 0.35, "suspensionDistance": 0.2}]},
             {"name": "W3", "transform": {"position": [0.8, 0, -1.3]}, "components": [{"type": "WheelCollider",
               "radius": 0.35, "suspensionDistance": 0.2}]}
           ]}
        ]})");
    }
};

TEST_F(PhysicsSceneTest, ACarSceneLoadsWithEveryFieldAndDrives) {
    ASSERT_TRUE(engine->loadSceneFromJson(carScene(), "scenes/track.json"));
    GameObject* carObj = GameObject::Find("Car");
    auto* rb = carObj->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(rb->mass(), 1200);
    EXPECT_FLOAT_EQ(rb->angularDrag(), 0.1f);
    EXPECT_EQ(rb->interpolation(), RigidbodyInterpolation::Interpolate);
    // The scene gives a centerOfMass, and that must switch off the automatic one, or it would be
    // computed over.
    EXPECT_FALSE(rb->automaticCenterOfMass());
    EXPECT_EQ(rb->centerOfMass(), Vector3(0, 0.5f, 0.1f));
    auto* w0 = GameObject::Find("Car/W0")->GetComponent<WheelCollider>();
    EXPECT_FLOAT_EQ(w0->suspensionSpring.spring, 30000);
    EXPECT_FLOAT_EQ(w0->forwardFriction.stiffness, 0);
    EXPECT_FLOAT_EQ(w0->forwardFriction.extremumSlip, 0.4f) << "unset record fields keep their defaults";
    EXPECT_TRUE(GameObject::Find("Car/Finish")->GetComponent<SphereCollider>()->isTrigger());

    auto road = GameObject::Find("Road")->GetComponent<BoxCollider>()->sharedMaterial();
    auto kerb = GameObject::Find("Kerb")->GetComponent<BoxCollider>()->sharedMaterial();
    ASSERT_TRUE(road);
    EXPECT_EQ(road, kerb) << "one asset, one material";
    EXPECT_FLOAT_EQ(road->friction, 0.9f);
    EXPECT_FLOAT_EQ(road->bounciness, 0.05f);
    // The path stays as the scene wrote it, relative to the assets folder; the name is the file
    // name without folder or extension.
    EXPECT_EQ(road->assetPath(), "physics/asphalt.json");
    EXPECT_EQ(road->name, "asphalt");

    engine->runSeconds(3);
    WheelHit hit;
    ASSERT_TRUE(w0->GetGroundHit(hit));
    EXPECT_EQ(hit.collider->sharedMaterial(), road);
    // Wheel radius 0.35 plus the 0.1 m of the 0.2 m travel left at target position 0.5 gives 0.45
    // above the road.
    EXPECT_NEAR(carObj->transform()->position().y, 0.45f, 0.01f);
}

TEST_F(PhysicsSceneTest, ACloneKeepsFieldsAndTheSameMaterials) {
    ASSERT_TRUE(engine->loadSceneFromJson(carScene(), "scenes/track.json"));
    // Made in code and given no file, so a clone that looked its materials up again by asset path
    // would lose it. The copy has to share this very object.
    auto handMade = std::make_shared<PhysicMaterial>("rubber");
    GameObject::Find("Car/Shell")->GetComponent<BoxCollider>()->setSharedMaterial(handMade);
    // Ten metres along X keeps the two cars apart: the shells are 1.8 m wide, so one ends at x =
    // 0.9 and the other starts at 9.1.
    GameObject* copy = Instantiate(GameObject::Find("Car"), Vector3(10, 0.6f, 0), Quat::identity());
    ASSERT_TRUE(copy);
    // Searched from the copy's own transform, since the original has children with the same names.
    auto* shell = copy->transform()->Find("Shell")->gameObject()->GetComponent<BoxCollider>();
    EXPECT_EQ(shell->sharedMaterial(), handMade);
    EXPECT_EQ(shell->size(), Vector3(1.8f, 0.8f, 4));
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody>()->mass(), 1200);
    EXPECT_EQ(copy->GetComponent<Rigidbody>()->centerOfMass(), Vector3(0, 0.5f, 0.1f));
    engine->runSeconds(2);
    // One body for each car. The child colliders belong to the Rigidbody above them, and the road
    // and kerb have none.
    EXPECT_EQ(world->bodyCount(), 2);
    EXPECT_TRUE(copy->transform()->Find("W2")->gameObject()->GetComponent<WheelCollider>()->isGrounded());
}

TEST_F(PhysicsSceneTest, EachSceneLoadStartsAFreshWorld) {
    ASSERT_TRUE(engine->loadSceneFromJson(carScene(), "scenes/track.json"));
    engine->runSeconds(1);
    EXPECT_EQ(world->bodyCount(), 1);
    // Road, Kerb, Shell, the Finish trigger and four wheels make eight.
    EXPECT_EQ(world->colliderCount(), 8);
    Json empty = Json::parse(R"({"name": "Empty", "objects": [{"name": "Floor", "components": [
        {"type": "BoxCollider", "size": [10, 1, 10]}]}]})");
    ASSERT_TRUE(engine->loadSceneFromJson(empty, "scenes/empty.json"));
    // No step runs between the load and these counts, so the load itself must have emptied the old
    // world, including the contact pairs the car built up in its second of running.
    EXPECT_EQ(world->bodyCount(), 0);
    EXPECT_EQ(world->colliderCount(), 1);
    EXPECT_EQ(world->contactPairCount(), 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name, "Floor");
}

TEST_F(PhysicsSceneTest, ABodyThatSurvivesASceneLoadKeepsItsVelocityAndMeetsTheNewScene) {
    Rigidbody* ball = bodySphere("Ball", {0, 3, 0}, 0.5f, 1);
    // Without gravity the speed stays at 2 m/s, so a change seen after the load could come only
    // from the load. Gravity goes back on once that is checked.
    ball->setUseGravity(false);
    ball->setVelocity({0, -2, 0});
    // Has to come before the load, or the ball would go with its scene, and the log on it too.
    DontDestroyOnLoad(ball->gameObject());
    auto* log = ball->gameObject()->AddComponent<ContactLog>();
    // Five steps of 0.02 s lower the ball by 0.2 m to y = 2.8, still well clear of where the new
    // floor will be.
    steps(5);
    Json next =
        Json::parse(R"({"name": "Next", "objects": [{"name": "Floor", "transform": {"position": [0, -0.5, 0]},
        "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]}]})");
    ASSERT_TRUE(engine->loadSceneFromJson(next, "scenes/next.json"));
    EXPECT_NEAR(ball->velocity().y, -2.0f, 1e-4f);
    ball->setUseGravity(true);
    // Two seconds: the fall takes about half of one, and the rest lets the ball settle with its
    // centre one radius, 0.5 m, above the floor's top at y = 0.
    steps(100);
    EXPECT_EQ(log->count("CollisionEnter"), 1);
    EXPECT_EQ(log->last("CollisionEnter")->gameObject->name, "Floor");
    EXPECT_NEAR(ball->position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsSceneTest, ABrokenMaterialAssetNamesTheFileAndTheField) {
    // A bad field gives no material at all, rather than one with the remaining fields filled in.
    EXPECT_EQ(Resources::Load<PhysicMaterial>("physics/broken.json"), nullptr);
    EXPECT_TRUE(Log::contains("broken.json", LogLevel::Error));
    // The quotes are part of the searched text, so a mention of "frictionCombine" would not pass
    // for this field.
    EXPECT_TRUE(Log::contains("\"friction\"", LogLevel::Error));
}

TEST_F(PhysicsSceneTest, TheDumpShowsWheelOutputs) {
    ASSERT_TRUE(engine->loadSceneFromJson(carScene(), "scenes/track.json"));
    engine->runSeconds(2);
    auto* w = GameObject::Find("Car/W1")->GetComponent<WheelCollider>();
    const TypeInfo* info = Registry::get().typeOf(*w);
    ASSERT_TRUE(info);
    // Looks for the names in the type's registered fields, not for values. The first three are
    // results the wheel works out; the last two are settings.
    for (const char* f : {"sprungMass", "rpm", "isGrounded", "motorTorque", "suspensionSpring"})
        EXPECT_TRUE(info->findField(f)) << f;
}

}  // namespace
}  // namespace oto::test
