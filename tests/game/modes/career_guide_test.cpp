// The lesson's guide: the compass needle on the HUD turns towards the spot whichever way the car
// faces, and the metres left follow the car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/level_flow/level_buttons.h"
#include "game/localization/localization_service.h"
#include "game/localization/localization_types.h"
#include "game/modes/career_lesson.h"
#include "game/modes/game_manager.h"
#include "platform/device/device.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Builds a small scene for the guide: a car at the origin, the spot 40 m ahead on +Z, a lesson
// info object and bare HUD parts. The constructor wires the guide and runs one frame, so a test
// can read the results at once, or move the car and run another frame to see them follow.
struct GuideFixture {
    Engine engine{[] {
        EngineConfig c;
        c.assetsDir = OTOPARK_ASSETS_DIR;  // the game's own texts
        return c;
    }()};
    // Built from the engine, so it has to be declared after it.
    test::InstalledSystems systems{engine};
    CareerGuide* guide = nullptr;
    GameObject *car, *needle, *group;
    Text *distance, *goal;

    GuideFixture() {
        registerUiTypes();
        registerModeTypes();
        registerLocalizationTypes();
        // The goal line is compared with English text, so the language is fixed before the
        // localization service is asked for.
        Application::setSystemLanguageOverride("English");
        LocalizationService::Instance();
        engine.loadSceneFromJson(Json{{"name", "Free_1"}, {"objects", Json::array()}}, "free_1.json");
        // Counted from zero: 9 appears in the goal line as lesson 10.
        Level_Career::selectedLeveL_career = 9;
        car = GameObject::Create("Car_0 (1)");
        GameObject::Create("finish")->transform()->setPosition({0, 0, 40});
        GameObject::Create("info")->AddComponent<CareerLesson>()->goal = "career.goal_route";
        needle = GameObject::Create("Needle");
        group = GameObject::Create("Objective");
        // Starts hidden, so finding it active later proves that the guide switched it on.
        group->SetActive(false);
        distance = GameObject::Create("Distance")->AddComponent<Text>();
        goal = GameObject::Create("Line")->AddComponent<Text>();
        guide = GameObject::Create("Guide")->AddComponent<CareerGuide>();
        guide->car = car;
        guide->pointer = needle;
        guide->distanceLabel = distance;
        guide->goalLabel = goal;
        guide->goalGroup = group;
        engine.frame();
    }
    // The override is static and would otherwise carry over into the tests that follow.
    ~GuideFixture() { Application::setSystemLanguageOverride(std::nullopt); }
    float needleAngle() const { return needle->transform()->localEulerAngles().z; }
};

TEST(CareerGuide, TheNeedlePointsAtTheSpotWhicheverWayTheCarFaces) {
    struct Case {
        const char* what;
        float carHeading;  // degrees
        Vector3 carAt;
        float needle;  // degrees on the screen: 90 up, 0 right, 180 left, 270 down
    };
    // clang-format off
    for (Case c : {Case{"spot dead ahead",          0,   {0, 0, 0},   90},
                   Case{"spot on the right",        270, {0, 0, 0},   0},
                   Case{"spot on the left",         90,  {0, 0, 0},   180},
                   Case{"spot behind",              180, {0, 0, 0},   270},
                   Case{"spot ahead, car past it",  0,   {0, 0, 80},  270}}) {
        // clang-format on
        GuideFixture f;
        f.car->transform()->setPosition(c.carAt);
        f.car->transform()->setRotation(Quat::Euler(0, c.carHeading, 0));
        f.engine.frame();
        float a = f.needleAngle();
        // Measures the shorter way round the circle, so a needle just below 360 still matches 0:
        // 359.8 against 0 gives d = 359.8, and 360 - d leaves 0.2 degrees. Adding 720 keeps the
        // fmod argument positive.
        float d = std::fmod(a - c.needle + 720.0f, 360.0f);
        EXPECT_LT(std::min(d, 360.0f - d), 0.5f) << c.what << ": needle at " << a;
    }
}

TEST(CareerGuide, TheGoalLineNamesTheLessonAndTheMetresFollowTheCar) {
    GuideFixture f;
    EXPECT_TRUE(f.group->activeSelf()) << "the goal line comes up at the start";
    EXPECT_EQ(f.goal->text, "Lesson 10 — follow the arrows to the blue spot");
    EXPECT_EQ(f.distance->text, "40 m");
    f.car->transform()->setPosition({0, 0, 28});
    f.engine.frame();
    EXPECT_EQ(f.distance->text, "12 m");
    // Turns the showing and fading times into frames at 60 per second, with five to spare.
    f.engine.runFrames(int((f.guide->seconds + f.guide->fadeSeconds) * 60) + 5);
    EXPECT_FALSE(f.group->activeSelf()) << "and fades away";
}

}  // namespace
}  // namespace oto
