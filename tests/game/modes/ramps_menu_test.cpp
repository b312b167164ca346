// The ramp manager: touching the pad at any speed finishes, falling into a "fail" volume fails,
// knocks do not count, and the ways out.
#include <gtest/gtest.h>

#include "game/controls/steer.h"
#include "game/controls/vehicle_standard_input.h"
#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_money.h"
#include "game/missions/collision_detect.h"
#include "game/missions/mission_failed.h"
#include "game/modes/ramps_menu.h"
#include "platform/core/prefs.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// A ramp level built in code: a car body floating still (no gravity) that the test moves frame by
// frame, the pad at (10, 3, 20), an optional reward, and the panels the manager shows.
struct RampFixture {
    // The config is built in a lambda called on the spot because the engine needs assetsDir at
    // construction. The engine is declared before systems, which takes it by reference, so it is
    // built first and destroyed last.
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    Ramps_Menu* rm = nullptr;
    GameObject* car = nullptr;
    Rigidbody* body = nullptr;
    GameObject *finishPanel, *failPanel, *controls, *mirror;

    // A negative reward means no "reward" object at all, while 0 would still create one that pays
    // nothing. The objects the manager works with are made and wired before the closing frame runs
    // its Start.
    explicit RampFixture(int reward = -1) {
        registerPhysicsTypes();
        registerUiTypes();
        registerRampsMenuType();
        registerLevelFlowTypes();
        Log::clear();
        // Named as the ramp scene, so Restart reloads the fixture's "Ramp".
        engine.loadSceneFromJson(Json{{"name", "Ramp"}, {"objects", Json::array()}}, "ramp.json");
        // This index is static and outlives a fixture, so it is set each time. It also gives the
        // key "ramps_6" that the tests look up in Prefs.
        Level_Ramps::selectedLeveL_ramps = 6;
        mission_failed::m_failed = false;
        CollisionDetect::gameOver = false;
        car = GameObject::Create("Car_0 (1)");
        body = car->AddComponent<Rigidbody>();
        // Without gravity the car stays at the height a test gives it. The fall test switches
        // gravity on again.
        body->setUseGravity(false);
        car->AddComponent<BoxCollider>();
        GameObject::Create("finish")->transform()->setPosition({10, 3, 20});
        if (reward >= 0)
            GameObject::Create("reward")->AddComponent<LevelMoney>()->levelMoney = reward;
        // Panels start hidden, so a visible one later shows that the manager opened it.
        auto panel = [](const char* name) {
            GameObject* go = GameObject::Create(name);
            go->SetActive(false);
            return go;
        };
        finishPanel = panel("Levelfinish");
        failPanel = panel("Gameover");
        controls = GameObject::Create("Control");
        mirror = GameObject::Create("image_Mirror");
        rm = GameObject::Create("Ramps_Menu")->AddComponent<Ramps_Menu>();
        rm->car = car;
        rm->Levelfinish = finishPanel;
        rm->Gameover = failPanel;
        rm->Control = controls;
        rm->image_Mirror = mirror;
        rm->giveMoney = GameObject::Create("money")->AddComponent<Text>();
        placeCar(0, 0);
        engine.frame();  // Start
    }
    ~RampFixture() {
        mission_failed::m_failed = false;
        CollisionDetect::gameOver = false;
    }
    // Height comes last because most paths stay at 0, so the order is x, z, y. The velocity is
    // cleared so that physics does not carry the car on from where it was put.
    void placeCar(float x, float z, float y = 0) {
        car->transform()->setPosition({x, y, z});
        body->setVelocity({0, 0, 0});
    }
    // One frame with the car at (x, z), as a moving car is seen from frame to frame.
    void frameAt(float x, float z, float y = 0) {
        placeCar(x, z, y);
        engine.frame();
    }
};

TEST(Ramps_Menu, StartTakesTheLevelsRewardOrPays100) {
    {
        // The inner scope destroys this fixture, with its engine and its static flags, before the
        // second one is built.
        RampFixture f(700);
        EXPECT_EQ(f.rm->levelMoney, 700);
        EXPECT_TRUE(f.rm->boolCheck);
        EXPECT_EQ(f.rm->finish.get(), GameObject::Find("finish"));
        // This is the tolerance the path cases below are laid around: 0.05 off the pad lies inside
        // it, 0.2 off lies outside.
        EXPECT_FLOAT_EQ(f.rm->degree, 0.1f);
    }
    RampFixture f;
    EXPECT_EQ(f.rm->levelMoney, 100);
}

// Each case is the car's path over two or three frames, heading for the pad at (10, 20); at 60
// frames a second, 0.34 m between frames is 20 m/s. Height never matters: the car flies over the
// pad 2 m up or rolls over it on the deck alike.
TEST(Ramps_Menu, ThePadFinishesAtAnySpeedWithinATenthOfAMetre) {
    // The order x, z, y matches frameAt.
    struct Pos {
        float x, z, y;
    };
    struct Case {
        const char* what;
        // A position test on each frame is not enough. Going from z 19.83 to 20.17, both ends are
        // 0.17 from the pad, yet the path between them passes it 0.05 off in x. The jump from z 17
        // to 23 also runs over the pad, but 6 m in one frame counts as being put down there.
        std::vector<Pos> path;
        // The diagonal miss from (9.75, 19.95) to (10.05, 19.65) overlaps the pad's range on x and
        // on z taken separately, but at x 9.9 it is already at z 19.8, outside the corner.
        // Checking each axis on its own would finish here.
        bool finishes;
    };
    // clang-format off
    const Case cases[] = {
        {"stands 0.05 off on both axes",                 {{10.05f, 19.95f, 0}},                                  true},
        {"passes 0.05 off at 20 m/s, a frame lands on it", {{10.05f, 19.70f, 0}, {10.05f, 20.04f, 0}},           true},
        {"crosses at 20 m/s between two frames",         {{10.05f, 19.83f, 0}, {10.05f, 20.17f, 0}},             true},
        {"flies across 2 m above it",                    {{9.83f, 20.04f, 5}, {10.17f, 20.04f, 5}},              true},
        {"crosses diagonally between two frames",        {{9.8f, 19.8f, 0}, {10.2f, 20.2f, 0}},                  true},
        {"stands 0.2 off in x",                          {{10.2f, 20.0f, 0}},                                    false},
        {"stands 0.2 off in z",                          {{10.0f, 19.8f, 0}},                                    false},
        {"passes 0.2 off in x at 20 m/s",                {{10.2f, 19.83f, 0}, {10.2f, 20.17f, 0}, {10.2f, 20.51f, 0}}, false},
        {"passes 0.2 off in z across x at 20 m/s",       {{9.83f, 20.2f, 0}, {10.17f, 20.2f, 0}},                false},
        {"passes the corner diagonally, outside",        {{9.75f, 19.95f, 0}, {10.05f, 19.65f, 0}},              false},
        {"is put down beyond it, not driven",            {{10.0f, 17.0f, 0}, {10.0f, 23.0f, 0}},                 false},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case needs a fresh level and empty Prefs, as a finish stores money and progress
        // that the failing cases expect to be absent.
        RampFixture f(700);
        // Pedal and wheel start away from zero so that the checks for 0 below prove they were
        // released.
        VehicleStandardInput::gaz = 1;
        steer::wheelAngle = 120;
        for (const Pos& p : c.path)
            f.frameAt(p.x, p.z, p.y);
        EXPECT_EQ(f.finishPanel->activeSelf(), c.finishes) << c.what;
        EXPECT_EQ(Prefs::GetInt("ramps_6", 0), c.finishes ? 1 : 0) << c.what;
        // With no money stored, the reward is added to the default balance of 17500, giving 18200.
        // Without a finish the key is not written, so the lookup returns its fallback of 0.
        EXPECT_EQ(Prefs::GetInt("money", 0), c.finishes ? 17500 + 700 : 0) << c.what;
        EXPECT_EQ(f.rm->boolCheck, !c.finishes) << c.what;
        if (c.finishes) {
            EXPECT_EQ(f.rm->giveMoney->text, "700");
            EXPECT_EQ(VehicleStandardInput::gaz, 0) << "the level's end lets go of the pedals";
            EXPECT_EQ(steer::wheelAngle, 0);
            EXPECT_FALSE(f.controls->activeSelf());
            EXPECT_FALSE(f.mirror->activeSelf());
            f.engine.runFrames(10);
            EXPECT_EQ(Prefs::GetInt("money", 0), 17500 + 700) << "paid once";
        }
        // These statics outlive the fixture and its destructor leaves them alone. A case that does
        // not finish would otherwise pass a pressed pedal and a turned wheel on to later tests.
        VehicleStandardInput::gaz = 0;
        steer::wheelAngle = 0;
    }
}

TEST(Ramps_Menu, OnlyAFailVolumeEndsTheLevelNotKnocks) {
    RampFixture f;
    CollisionDetect::gameOver = true;  // a cone, a rail, a parked car: none of them counts
    f.engine.runFrames(30);
    EXPECT_FALSE(f.failPanel->activeSelf());
    EXPECT_TRUE(f.rm->boolCheck);
    EXPECT_TRUE(f.controls->activeSelf());
    mission_failed::m_failed = true;
    f.engine.frame();
    EXPECT_TRUE(f.failPanel->activeSelf());
    EXPECT_FALSE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.rm->boolCheck);
    EXPECT_FALSE(f.controls->activeSelf());
    // HasKey is stricter than reading the value: a stored 0 would also be caught.
    EXPECT_FALSE(Prefs::HasKey("ramps_6")) << "nothing is stored on failure";
    EXPECT_FALSE(Prefs::HasKey("money"));
    // Once failed, the pad no longer finishes.
    f.frameAt(10, 20);
    // The failure flag and the car on the pad are the same as in the next test. Here the failure
    // was handled in an earlier frame, so the finish can't win any more.
    EXPECT_FALSE(f.finishPanel->activeSelf());
}

TEST(Ramps_Menu, APadAndAFallInOneFrameShowOnlyTheFinish) {
    RampFixture f;
    // Both endings are due in the same frame, and the finish takes precedence.
    mission_failed::m_failed = true;
    f.frameAt(10, 20);
    EXPECT_TRUE(f.finishPanel->activeSelf());
    EXPECT_FALSE(f.failPanel->activeSelf());
}

TEST(Ramps_Menu, TheCarDrivenIntoARealFailVolumeFailsTheLevel) {
    RampFixture f;
    // Here the flag is raised by the component on the car through a real trigger contact, not set
    // by hand.
    f.car->AddComponent<mission_failed>();
    GameObject* water = GameObject::Create("Fall");
    water->tag = "fail";
    water->transform()->setPosition({0, -10, 0});
    auto* box = water->AddComponent<BoxCollider>();
    // Centred at y -10 and 10 m high, the volume has its top at -5. At normal gravity the car
    // needs about one second to fall that far, so the 120 frames below leave ample time.
    box->setSize({40, 10, 40});
    // As a trigger the box reports the contact without holding the car up.
    box->setIsTrigger(true);
    f.engine.runFrames(2);  // the car's failure detector starts
    f.body->setUseGravity(true);
    f.engine.runFrames(120);
    EXPECT_TRUE(mission_failed::m_failed) << "the car fell into the volume";
    EXPECT_TRUE(f.failPanel->activeSelf());
}

TEST(Ramps_Menu, NextLevelAndTheOtherWaysOut) {
    struct Case {
        int index;
        const char* scene;
        int after;
    };
    // Index 39 is the last level: NextLevel opens the menu and leaves the index alone. From 5 it
    // moves on to 6 and loads the ramp scene again.
    for (Case c : {Case{39, "Menu", 39}, Case{5, "Ramp", 6}}) {
        RampFixture f;
        // Set after the fixture is built, because its constructor selects level 6.
        Level_Ramps::selectedLeveL_ramps = c.index;
        f.rm->NextLevel();
        f.engine.frame();
        EXPECT_EQ(f.engine.activeScene().name, c.scene) << c.index;
        EXPECT_FALSE(Log::contains("content error")) << "the next scene loads whole";
        EXPECT_EQ(Level_Ramps::selectedLeveL_ramps, c.after);
    }
    {
        RampFixture f;
        f.rm->LevelSelect();
        f.engine.frame();
        EXPECT_EQ(f.engine.activeScene().buildIndex, 4);
    }
    {
        RampFixture f;
        f.rm->Restart();
        f.engine.frame();
        EXPECT_EQ(f.engine.activeScene().name, "Ramp");
        // Restart keeps the selected level, where NextLevel would have moved it on to 7.
        EXPECT_EQ(Level_Ramps::selectedLeveL_ramps, 6);
    }
    RampFixture f;
    f.rm->Menu();
    f.engine.frame();
    EXPECT_EQ(f.engine.activeScene().buildIndex, 0);
}

}  // namespace
}  // namespace oto
