// Building the chosen level when a level scene starts, the car's start pose and the driver figure.
#include <gtest/gtest.h>

#include "game/level_flow/car_position.h"
#include "game/level_flow/driver_instantiate.h"
#include "game/level_flow/level_buttons.h"
#include "platform/core/engine.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Another component placing the car during the first frame, which the start pose must win over.
class MoveCarInStart : public Component {
  public:
    // Finds the car by name without a null check, so a scene with "Car_0 (1)" must be loaded
    // before this starts.
    void Start() override { GameObject::Find("Car_0 (1)")->transform()->setPosition({99, 0, 99}); }
};

// Does not load a scene itself: the level is built during the load, so a test must first set the
// chosen index or the stored driver.
struct LevelSceneFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    LevelSceneFixture() {
        registerLevelFlowTypes();
        Log::clear();
    }
};

TEST(LevelSetup, ParkingBuildsTheChosenLevelAtTheOriginBeforeAnyStart) {
    LevelSceneFixture f;
    Level_Park::selectedLeveL_park = 2;
    ASSERT_TRUE(f.engine.loadSceneNow("Parking"));
    GameObject* level = f.engine.find("park_level_2(Clone)");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->transform()->position(), Vector3(0, 0, 0));
    // The level sits at the origin, so the finish's world position equals its place inside the
    // template.
    EXPECT_EQ(f.engine.find("park_level_2(Clone)/finish")->transform()->position(), Vector3(4, 0, 10));
    EXPECT_EQ(FindObjectsOfType<CarPosition>().size(), 1u);
}

TEST(LevelSetup, NegativeParkingIndexBuildsNothingAndABadIndexIsReported) {
    {
        LevelSceneFixture f;
        // -1 means that no level is chosen. It is passed over without an error, whereas 7, past
        // the end of the list, is reported.
        Level_Park::selectedLeveL_park = -1;
        ASSERT_TRUE(f.engine.loadSceneNow("Parking"));
        EXPECT_TRUE(FindObjectsOfType<CarPosition>().empty());
        EXPECT_FALSE(Log::contains("level_secim_park", LogLevel::Error));
    }
    LevelSceneFixture f;
    Level_Park::selectedLeveL_park = 7;  // the fixture list holds three levels
    ASSERT_TRUE(f.engine.loadSceneNow("Parking"));
    EXPECT_TRUE(FindObjectsOfType<CarPosition>().empty());
    EXPECT_TRUE(Log::contains("level_secim_park: no level template for index 7", LogLevel::Error));
}

TEST(LevelSetup, StartPoseIsAppliedAtTheEndOfTheFirstFrameOverOtherPlacements) {
    LevelSceneFixture f;
    Level_Park::selectedLeveL_park = 1;
    ASSERT_TRUE(f.engine.loadSceneNow("Parking"));
    GameObject* car = f.engine.find("Car_0 (1)");
    // Added after the load but before the first frame, so its Start moves the car to (99, 0, 99)
    // within the frame that ends with the start pose.
    GameObject::Create("Mover")->AddComponent<MoveCarInStart>();
    f.engine.frame();
    EXPECT_EQ(car->transform()->position(), Vector3(1, 0.5f, -5));
    EXPECT_NEAR(car->transform()->eulerAngles().y, 90, 1e-3);
    EXPECT_NEAR(car->transform()->forward().x, 1, 1e-5) << "heading +90° about up faces +X";
    EXPECT_NEAR(car->transform()->eulerAngles().x, 0, 1e-3);
}

TEST(LevelSetup, TheChosenDriverSitsInTheSeat) {
    struct Case {
        int stored;
        const char* tag;
    };
    // 9 is not in the list: figure 0 is seated with a warning, while driverIndex keeps the stored
    // 9.
    for (Case c : {Case{3, "driver3"}, Case{0, "driver0"}, Case{9, "driver0"}}) {
        LevelSceneFixture f;
        Prefs::SetInt("driver", c.stored);
        // No level is needed for the figure, and -1 keeps one from being built.
        Level_Park::selectedLeveL_park = -1;
        ASSERT_TRUE(f.engine.loadSceneNow("Parking"));
        Transform* car = f.engine.find("Car_0 (1)")->transform();
        // Guards GetChild(0) below and shows that just one figure was added. No frame has run, so
        // it is seated during the load.
        ASSERT_EQ(car->childCount(), 1);
        Transform* figure = car->GetChild(0);
        EXPECT_EQ(figure->gameObject()->tag, c.tag);
        EXPECT_EQ(figure->localPosition(), Vector3(-0.175f, 0.375f, -1.08f));
        EXPECT_EQ(car->GetComponentInChildren<DriverInstantiate>()->driverIndex, c.stored);
        // An angle of 0 to the identity means the figure faces the same way as the car.
        EXPECT_NEAR(Quat::Angle(figure->localRotation(), Quat::identity()), 0, 1e-3);
        if (c.stored == 9) {
            EXPECT_TRUE(Log::contains("driver 9 is not in the drivers list", LogLevel::Warning));
        }
    }
}

}  // namespace
}  // namespace oto
