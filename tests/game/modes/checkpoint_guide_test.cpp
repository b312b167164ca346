// The checkpoint run's guide: the gates passed of all on the HUD, the needle and the metres towards
// the gate the marker stands on, and the opening line that names the run, its gates and, where the
// run has one, the time pickup (and a showcase's title before it).
#include <gtest/gtest.h>

#include <optional>

#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/localization/localization_types.h"
#include "game/missions/add_time.h"
#include "game/missions/checkpoint.h"
#include "game/missions/checkpoint_showcase.h"
#include "game/modes/checkpoint_guide.h"
#include "game/modes/checkpoint_menu.h"
#include "platform/device/device.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

struct GuideFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_ASSETS_DIR;  // the game's own texts
        return c;
    }()};
    test::InstalledSystems systems{engine};
    CheckpointGuide* guide = nullptr;
    GameObject *car, *marker, *needle;
    Text *count, *distance, *line;

    explicit GuideFixture(bool withPickup = false, const char* showcase = nullptr) {
        registerUiTypes();
        registerLocalizationTypes();
        registerCheckpointMenuTypes();
        Application::setSystemLanguageOverride("English");
        LocalizationService::Instance();
        engine.loadSceneFromJson(Json{{"name", "Free_1"}, {"objects", Json::array()}}, "free_1.json");
        Level_Cp::selectedLeveL_cp = 2;
        Checkpoint::cp_total = 6;
        Checkpoint::cp_point = 0;
        car = GameObject::Create("Car_0 (1)");
        marker = GameObject::Create("cp_icon");
        marker->tag = "cp";
        marker->transform()->setPosition({0, 0, 40});
        if (withPickup)
            GameObject::Create("TimePickup")->AddComponent<AddTime>();
        if (showcase)
            GameObject::Create("course")->AddComponent<CheckpointShowcase>()->title = showcase;
        needle = GameObject::Create("Needle");
        count = GameObject::Create("Count")->AddComponent<Text>();
        distance = GameObject::Create("Distance")->AddComponent<Text>();
        line = GameObject::Create("Line")->AddComponent<Text>();
        GameObject* group = GameObject::Create("Objective");
        group->SetActive(false);
        guide = GameObject::Create("Guide")->AddComponent<CheckpointGuide>();
        guide->car = car;
        guide->pointer = needle;
        guide->countLabel = count;
        guide->distanceLabel = distance;
        guide->openingLabel = line;
        guide->openingGroup = group;
        engine.frame();
    }
    ~GuideFixture() { Application::setSystemLanguageOverride(std::nullopt); }
};

TEST(CheckpointGuide, TheOpeningLineNamesTheRunItsGatesAndAPickupWhereThereIsOne) {
    {
        GuideFixture f;
        EXPECT_EQ(f.line->text, "Run 3 — drive through all 6 gates");
        EXPECT_TRUE(f.guide->openingGroup->activeSelf());
    }
    {
        GuideFixture f(true);
        EXPECT_EQ(f.line->text, "Run 3 — 6 gates. Green pillars add time.");
    }
    GuideFixture f(true, "cp.show_tour");
    EXPECT_EQ(f.line->text, "Town tour: Run 3 — 6 gates. Green pillars add time.")
        << "a showcase's title first";
}

TEST(CheckpointGuide, TheCountAndTheWayFollowTheMarker) {
    GuideFixture f;
    EXPECT_EQ(f.count->text, "0 / 6");
    EXPECT_EQ(f.distance->text, "40 m");
    EXPECT_NEAR(f.needle->transform()->localEulerAngles().z, 90, 0.5) << "the gate dead ahead: up the screen";
    // The gate passed, the marker moves on to the right of the car.
    Checkpoint::cp_point = 1;
    f.marker->transform()->setPosition({25, 0, 0});
    f.engine.frame();
    EXPECT_EQ(f.count->text, "1 / 6");
    EXPECT_EQ(f.distance->text, "25 m");
    EXPECT_NEAR(f.needle->transform()->localEulerAngles().z, 0, 0.5) << "to the right";
    // The last gate passed puts the marker back on the first: the count never reads past the total.
    Checkpoint::cp_point = 7;
    f.engine.frame();
    EXPECT_EQ(f.count->text, "6 / 6");
}

}  // namespace
}  // namespace oto
