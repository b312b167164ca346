// The shared career/checkpoint scenes build the level of the mode the menu chose.
#include <gtest/gtest.h>

#include "game/level_flow/level_buttons.h"
#include "game/level_flow/level_secimi.h"
#include "game/level_flow/mode_table.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/render/render.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Wakes a level_secimi component under different mode flags and checks which level, manager,
// marker and camera range it leaves. A test sets the static flags and the chosen index first and
// then calls setUp(), which fills the component while its object is inactive. Switching the object
// on makes it build, so results can be checked without running a frame. Both managers start active
// and the spawner inactive, which makes hiding the one and starting the other visible.
struct SharedSceneFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_FIXTURES_DIR "/level_flow";
        return c;
    }()};
    test::InstalledSystems systems{engine};
    Camera* camera;
    GameObject *cpManager, *careerManager, *spawner;

    SharedSceneFixture() {
        registerRenderTypes();
        registerLevelFlowTypes();
        Log::clear();
        camera = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cpManager = GameObject::Create("GameManager_cp");
        careerManager = GameObject::Create("GameManager_career");
        spawner = GameObject::Create("spawner");
        spawner->SetActive(false);
    }
    // Fields are set before the component wakes, as a scene file does.
    void setUp() {
        GameObject* go = GameObject::Create("level_secimi");
        go->SetActive(false);
        auto* s = go->AddComponent<level_secimi>();
        // Three templates serve both modes, so the valid indices are 0 to 2 and the created
        // level's name tells which one was picked.
        for (int i = 0; i < 3; ++i) {
            GameObject* t = Resources::LoadPrefab("prefabs/levels/park_" + std::to_string(i) + ".json");
            s->lvl_checkpoint.push_back(t);
            s->lvl_career.push_back(t);
        }
        s->cp_icon = Resources::LoadPrefab("prefabs/cp_icon.json");
        s->spawner = spawner;
        s->gameManager_cp = cpManager;
        s->gameManager_career = careerManager;
        s->cam = camera;
        // Everything the component needs must be assigned before this line, because it wakes here.
        go->SetActive(true);
    }
};

TEST(LevelSecimi, CheckpointPlayShowsTheMarkerAndTheCheckpointManager) {
    SharedSceneFixture f;
    ModeFlags::checkpoint = true;
    ModeFlags::career = false;
    // Index 2 selects the third template, whose instance is found as park_level_2(Clone).
    Level_Cp::selectedLeveL_cp = 2;
    f.setUp();
    EXPECT_FLOAT_EQ(f.camera->farClipPlane, 198);
    EXPECT_FALSE(f.careerManager->activeSelf());
    EXPECT_TRUE(f.cpManager->activeSelf());
    EXPECT_NE(f.engine.find("park_level_2(Clone)"), nullptr);
    EXPECT_NE(GameObject::FindWithTag("cp"), nullptr);
    EXPECT_FALSE(f.spawner->activeSelf());
}

TEST(LevelSecimi, CareerPlayActivatesTheCareerManagerAndTraffic) {
    SharedSceneFixture f;
    ModeFlags::checkpoint = false;
    ModeFlags::career = true;
    Level_Career::selectedLeveL_career = 1;
    f.setUp();
    EXPECT_FLOAT_EQ(f.camera->farClipPlane, 210);
    EXPECT_TRUE(f.careerManager->activeSelf());
    EXPECT_FALSE(f.cpManager->activeSelf());
    EXPECT_TRUE(f.spawner->activeSelf());
    EXPECT_NE(f.engine.find("park_level_1(Clone)"), nullptr);
    // The marker belongs to checkpoint play, so no object with the tag "cp" may exist in career
    // play.
    EXPECT_EQ(GameObject::FindWithTag("cp"), nullptr);
}

TEST(LevelSecimi, WithNeitherFlagNothingIsBuiltAndABadIndexIsReported) {
    {
        SharedSceneFixture f;
        ModeFlags::checkpoint = ModeFlags::career = false;
        // Read before setUp() so the test can show that the camera's range stays as it was,
        // whatever the default is.
        float farClip = f.camera->farClipPlane;
        f.setUp();
        EXPECT_FLOAT_EQ(f.camera->farClipPlane, farClip);
        EXPECT_TRUE(f.cpManager->activeSelf());
        EXPECT_TRUE(f.careerManager->activeSelf());
        EXPECT_FALSE(f.spawner->activeSelf());
    }
    SharedSceneFixture f;
    // The block above has left the checkpoint flag down, so career alone is up here.
    ModeFlags::career = true;
    Level_Career::selectedLeveL_career = 12;
    f.setUp();
    EXPECT_TRUE(Log::contains("level_secimi (career): no level template for index 12", LogLevel::Error));
    // The flag is static and would otherwise stay up for tests that run later in the same process.
    ModeFlags::career = false;
}

}  // namespace
}  // namespace oto
