// The open-map managers: free drive's spawn points, the drift pad's traction control and its
// indicator, and the ways out of the free map, the drift pad and the stunt park.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/modes/drift_menu.h"
#include "game/modes/free_menu.h"
#include "game/modes/free_mode_line.h"
#include "game/modes/stunt_menu.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// An open-map scene built in code, named as the shipped one so that Restart reloads it from the
// fixtures' build list (where "Drift", "FreeMap" and "Stunt" are empty scenes).
struct OpenMapFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};

    explicit OpenMapFixture(const char* scene) {
        registerPhysicsTypes();
        registerUiTypes();
        registerOpenMapModeTypes();
        Log::clear();
        engine.loadSceneFromJson(Json{{"name", scene}, {"objects", Json::array()}}, "open_map.json");
    }
    ~OpenMapFixture() {
        Time::setTimeScale(1);
        AudioListener::pause = false;
    }
};

float yawOf(const GameObject* o) {
    return o->transform()->eulerAngles().y;
}

TEST(FreeMenu, ManyStartsReachEverySpawnPointAndOnlyTheLastTurnsTheCar) {
    std::set<int> seen;
    for (int seed = 1; seed <= 60; ++seed) {
        OpenMapFixture f("FreeMap");
        Random::InitState(uint64_t(seed));
        GameObject* car = GameObject::Create("Car_0 (1)");
        // The heading the car has in the scene: kept by every spawn point but the turned one.
        car->transform()->setPositionAndRotation({1, 2, 3}, Quat::Euler(0, 30, 0));
        Free_menu* fm = GameObject::Create("Free_menu")->AddComponent<Free_menu>();
        fm->car = car;
        f.engine.frame();  // Start
        ASSERT_GE(fm->ran, 0);
        ASSERT_LT(fm->ran, Free_menu::spawnCount);
        seen.insert(fm->ran);
        const Vector3 p = car->transform()->position();
        const Vector3 want = Free_menu::spawnPoints[fm->ran];
        EXPECT_NEAR(p.x, want.x, 1e-3f) << "spawn " << fm->ran;
        EXPECT_NEAR(p.y, want.y, 1e-3f) << "spawn " << fm->ran;
        EXPECT_NEAR(p.z, want.z, 1e-3f) << "spawn " << fm->ran;
        const float yaw = yawOf(car);
        const float wantYaw = fm->ran == 3 ? 270.0f : 30.0f;  // spawn 3 faces -90 degrees
        EXPECT_NEAR(yaw, wantYaw, 1e-2f) << "spawn " << fm->ran;
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST(FreeMenu, TheSpawnPointsAreTheMapsOwn) {
    // clang-format off
    const struct { float x, z; } want[] = {{-85, 190}, {65, 115}, {440, 280}, {295, 290}};
    // clang-format on
    for (int i = 0; i < Free_menu::spawnCount; ++i) {
        EXPECT_EQ(Free_menu::spawnPoints[i].x, want[i].x) << i;
        EXPECT_EQ(Free_menu::spawnPoints[i].y, 0.0f) << i;
        EXPECT_EQ(Free_menu::spawnPoints[i].z, want[i].z) << i;
    }
    OpenMapFixture f("FreeMap");
    Free_menu* fm = GameObject::Create("Free_menu")->AddComponent<Free_menu>();
    fm->PlaceAt(2);  // no car in the scene: nothing to place, nothing breaks
    GameObject* car = GameObject::Create("Car_0 (1)");
    car->transform()->setPosition({7, 0, 7});
    fm->car = car;
    for (int bad : {-1, 4, 99})
        fm->PlaceAt(bad);
    EXPECT_EQ(car->transform()->position(), (Vector3{7, 0, 7})) << "an index outside 0..3 leaves the car";
}

struct DriftFixture : OpenMapFixture {
    GameObject *on, *off, *car;
    VehicleController* vc;
    Drift_Menu* dm;
    DriftFixture() : OpenMapFixture("Drift") {
        on = GameObject::Create("TCSon");
        off = GameObject::Create("TCSoff");
        off->SetActive(false);  // the scene could show either: the start decides
        car = GameObject::Create("Car_0 (1)");
        car->AddComponent<Rigidbody>();
        vc = car->AddComponent<VehicleController>();
        vc->tractionControl = true;
        dm = GameObject::Create("Drift_Menu")->AddComponent<Drift_Menu>();
        dm->TCSon = on;
        dm->TCSoff = off;
        f().engine.frame();  // Start
    }
    OpenMapFixture& f() { return *this; }
};

TEST(DriftMenu, StartsWithTractionControlOffAndTheIndicatorSaysSo) {
    DriftFixture d;
    EXPECT_EQ(d.dm->vehicleController.get(), d.vc) << "the scene's car is found";
    EXPECT_FALSE(d.vc->tractionControl);
    EXPECT_TRUE(d.off->activeSelf());
    EXPECT_FALSE(d.on->activeSelf());
    // The HUD's TCS button: the panel switches the assist, the manager the picture.
    d.dm->ShowTCS(true);
    EXPECT_TRUE(d.on->activeSelf());
    EXPECT_FALSE(d.off->activeSelf());
    d.dm->ShowTCS(false);
    EXPECT_FALSE(d.on->activeSelf());
    EXPECT_TRUE(d.off->activeSelf());
}

TEST(DriftMenu, WithoutACarOrIndicatorTheStartDoesNothingElse) {
    OpenMapFixture f("Drift");
    Drift_Menu* dm = GameObject::Create("Drift_Menu")->AddComponent<Drift_Menu>();
    f.engine.frame();
    EXPECT_EQ(dm->vehicleController.get(), nullptr);
    dm->ShowTCS(true);
    EXPECT_FALSE(Log::contains("error"));
}

// Each manager's buttons, pressed while driving and on the pause panel (game time stopped, sound
// paused): the scene they open, and time and sound running again there.
TEST(OpenMapManagers, TheWaysOutOpenTheirScenesAndLeaveTimeRunning) {
    enum What { kMenu, kLevelSelect, kRestart };
    // clang-format off
    const struct { const char* scene; What what; int buildIndex; const char* name; } cases[] = {
        {"FreeMap", kMenu,        0, "Menu"},
        {"FreeMap", kRestart,    -1, "FreeMap"},
        {"Drift",   kMenu,        0, "Menu"},
        {"Drift",   kLevelSelect, 3, "CareerSelect"},
        {"Drift",   kRestart,    -1, "Drift"},
        {"Stunt",   kMenu,        0, "Menu"},
        {"Stunt",   kLevelSelect, 3, "CareerSelect"},
        {"Stunt",   kRestart,    -1, "Stunt"},
    };
    // clang-format on
    for (bool paused : {false, true}) {
        for (const auto& c : cases) {
            OpenMapFixture f(c.scene);
            GameObject* go = GameObject::Create("manager");
            Free_menu* fm = std::string(c.scene) == "FreeMap" ? go->AddComponent<Free_menu>() : nullptr;
            Drift_Menu* dm = std::string(c.scene) == "Drift" ? go->AddComponent<Drift_Menu>() : nullptr;
            Stunt_Menu* sm = std::string(c.scene) == "Stunt" ? go->AddComponent<Stunt_Menu>() : nullptr;
            f.engine.frame();
            if (paused) {
                Time::setTimeScale(0);
                AudioListener::pause = true;
            }
            switch (c.what) {
                case kMenu:
                    fm ? fm->Menu() : dm ? dm->Menu() : sm->Menu();
                    break;
                case kLevelSelect:
                    dm ? dm->LevelSelect() : sm->LevelSelect();
                    break;
                case kRestart:
                    fm ? fm->Restart() : dm ? dm->Restart() : sm->Restart();
                    break;
            }
            f.engine.frame();
            const std::string where =
                std::string(c.scene) + " " + std::to_string(c.what) + (paused ? " paused" : "");
            EXPECT_EQ(f.engine.activeScene().name, c.name) << where;
            if (c.buildIndex >= 0) {
                EXPECT_EQ(f.engine.activeScene().buildIndex, c.buildIndex) << where;
            }
            EXPECT_EQ(Time::timeScale(), 1.0f) << where;
            EXPECT_FALSE(AudioListener::pause) << where;
        }
    }
}

TEST(FreeModeLine, ShowsTheLineThenFadesItAndHidesItsGroup) {
    OpenMapFixture f("FreeMap");
    GameObject* group = GameObject::Create("Opening");
    GameObject* lineObj = GameObject::Create("Line");
    lineObj->transform()->SetParent(group->transform());
    Text* line = lineObj->AddComponent<Text>();
    FreeModeLine* fl = GameObject::Create("Cues")->AddComponent<FreeModeLine>();
    fl->label = line;
    fl->group = group;
    fl->seconds = 1.0f;
    fl->fadeSeconds = 0.5f;
    f.engine.runFrames(30);  // half a second
    EXPECT_TRUE(group->activeSelf());
    EXPECT_FLOAT_EQ(line->color.a, 1.0f);
    f.engine.runFrames(48);  // 1.3 s: fading
    EXPECT_TRUE(group->activeSelf());
    EXPECT_GT(line->color.a, 0.0f);
    EXPECT_LT(line->color.a, 1.0f);
    f.engine.runFrames(30);  // past 1.5 s
    EXPECT_FALSE(group->activeSelf());
}

}  // namespace
}  // namespace oto
