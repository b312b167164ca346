// The showroom's ornaments: the camera background's colour cycle, the scale pulse, the spinner with
// its bobbing companion, and the random heading at start.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "game/garage/cam_backgraund.h"
#include "game/garage/modifiye.h"
#include "game/garage/ping_pong.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;

// Fixture for scenes of a few decorative objects. The component types are registered through
// prepareEngine, because the JSON passed to load() names them by type; each test then runs frames
// and reads the transforms or the camera.
class Ornaments : public test::EngineTest {
  protected:
    void prepareEngine() override {
        registerPhysicsTypes();
        registerUiTypes();
        registerRenderTypes();
        registerGarageTypes();
    }
    void load(const Json& objects) {
        ASSERT_TRUE(engine->loadSceneFromJson({{"name", "Showroom"}, {"objects", objects}}, "showroom.json"));
    }
    GameObject* object(const std::string& path) const { return engine->find(path, true); }
    // Game time after the frames run so far (the fixture steps 1/60 s).
    double now() const { return engine->timeState().time; }
};

// fmod keeps the sign of its argument, so a negative angle needs a full turn added: -10 becomes
// 350.
float wrap360(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

// The effect is a triangle wave, with a period of twice the distance from min to max, here 0.4. At
// t = -0.3 the offset from 1 is -1.3, which is 0.3 into a period, so the value is on its way down
// at 1.1. Times before the start must wrap in the same way as later ones.
TEST(PingPongEffect, SwingsBetweenMinAndMaxAndBack) {
    struct Case {
        float t, want;
    };
    // With min 1 and max 1.2 the swing starts at t = 1 (r = 0): up to 1.2 at t = 1.2, down to 1 at 1.4.
    // clang-format off
    const Case cases[] = {
        {1.0f, 1.0f}, {1.1f, 1.1f}, {1.2f, 1.2f}, {1.3f, 1.1f}, {1.4f, 1.0f}, {1.5f, 1.1f},
        {0.0f, 1.2f}, {0.1f, 1.1f}, {-0.3f, 1.1f}, {101.2f, 1.2f},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_NEAR(PingPong::effect(c.t, 1.2f, 1.0f), c.want, 1e-4) << "t = " << c.t;
    // An empty swing stays at min instead of dividing by zero.
    EXPECT_FLOAT_EQ(PingPong::effect(3.0f, 2.0f, 2.0f), 2.0f);
}

TEST_F(Ornaments, PingPongScalesXAndYOnTheGameClock) {
    load({{{"name", "Badge"}, {"components", {{{"type", "PingPong"}}}}}});
    // Both start outside the swing, so the first sample replaces them.
    float lo = 10, hi = 0;
    // Eight seconds at 60 frames a second. The clock is divided by 4, so a full swing of 0.4 takes
    // 1.6 s and the run covers five of them, enough to meet both ends.
    for (int i = 0; i < 60 * 8; ++i) {
        engine->frame();
        const Vector3 s = object("Badge")->transform()->localScale();
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_FLOAT_EQ(s.z, 1.0f);
        EXPECT_NEAR(s.x, PingPong::effect(float(now()) / 4.0f, 1.2f, 1.0f), 1e-4);
        lo = std::min(lo, s.x);
        hi = std::max(hi, s.x);
    }
    EXPECT_NEAR(lo, 1.0f, 0.01f);
    EXPECT_NEAR(hi, 1.2f, 0.01f);
}

TEST_F(Ornaments, CamBackgraundBlendsFromColourToColourAndStepsOn) {
    // Three colours in pure channels, so each blend lowers one channel as it raises another, and
    // the third pair has to wrap back to the first colour.
    const Json colours = {"#FF0000FF", "#00FF00FF", "#0000FFFF"};
    load({{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"components",
            {{{"type", "Camera"}}, {{"type", "CamBackgraund"}, {"m_Colors", colours}, {"speed", 2}}}}}});
    auto* cycle = object("Main Camera")->GetComponent<CamBackgraund>();
    engine->frame();  // the first blend, colour 0 to colour 1, runs from game time 0
    EXPECT_EQ(cycle->index, 0);
    EXPECT_EQ(cycle->nextIndex, 1);
    engine->runSeconds(1.0);
    // Halfway through a blend that lasts 2 s at speed 2. Red must have fallen by exactly the
    // progress that green has gained.
    const Color mid = Camera::main()->backgroundColor;
    EXPECT_NEAR(mid.r, 1.0f - cycle->progress, 1e-4);
    EXPECT_NEAR(mid.g, cycle->progress, 1e-4);
    EXPECT_NEAR(cycle->progress, 0.5f, 0.02f);
    engine->runSeconds(1.05);  // past the end: the next pair is 1 -> 2
    EXPECT_EQ(cycle->index, 1);
    EXPECT_EQ(cycle->nextIndex, 2);
    engine->runSeconds(2.0);
    EXPECT_EQ(cycle->index, 2);
    EXPECT_EQ(cycle->nextIndex, 0) << "wraps round the list";
    // About halfway from blue to red, where both channels are near 0.5; the bound of 0.3 leaves
    // room for frame timing.
    engine->runSeconds(1.0);
    const Color back = Camera::main()->backgroundColor;
    EXPECT_GT(back.r, 0.3f) << "blending from blue back to red";
    EXPECT_GT(back.b, 0.3f);
}

TEST_F(Ornaments, CamBackgraundWithNoColoursLeavesTheCameraAlone) {
    load({{{"name", "Main Camera"},
           {"tag", "MainCamera"},
           {"components",
            {{{"type", "Camera"}, {"backgroundColor", "#123456FF"}}, {{"type", "CamBackgraund"}}}}}});
    engine->runSeconds(3.0);
    // With no list to step through, the camera must keep the colour from its own JSON, here 0x12
    // and 0x56 out of 255.
    const Color c = Camera::main()->backgroundColor;
    EXPECT_NEAR(c.r, 0x12 / 255.0f, 1e-3);
    EXPECT_NEAR(c.b, 0x56 / 255.0f, 1e-3);
}

TEST_F(Ornaments, RotateSpinsHalfATurnASecondAndBobsItsCompanion) {
    load({{{"name", "Spinner"},
           {"transform", {{"rotation", {0, 30, 0}}}},
           {"components", {{{"type", "Rotate"}, {"alt", "Marker"}}}}},
          {{"name", "Marker"}, {"transform", {{"position", {0, 2, 0}}}}}});
    // One frame to start the component before the timed part begins.
    engine->frame();
    engine->runSeconds(0.5);
    // Half a second at 180 degrees a second adds 90 to the starting 30. One frame is 3 degrees, so
    // a tolerance of 4 allows for being a single frame off.
    EXPECT_NEAR(wrap360(object("Spinner")->transform()->localEulerAngles().y), 120, 4);
    EXPECT_NEAR(object("Marker")->transform()->localPosition().y, 1.6f, 0.05f);
    engine->runSeconds(0.5);
    EXPECT_NEAR(object("Marker")->transform()->localPosition().y, 1.2f, 0.05f) << "0.8 m down after 1 s";
    engine->runSeconds(0.25);
    // A new cycle starts again from the starting orientation: 30 + a quarter of the half turn.
    EXPECT_NEAR(wrap360(object("Spinner")->transform()->localEulerAngles().y), 75, 4);
    // This makes 2 s in all. The companion takes twice as long as the spinner's cycle: one second
    // down from 2.0 to 1.2 and one second back.
    engine->runSeconds(0.75);
    EXPECT_NEAR(object("Marker")->transform()->localPosition().y, 2.0f, 0.05f) << "and back up";
}

// Only the heading about y may change; the x and z tilt from the scene must survive.
TEST_F(Ornaments, RotateOnStartPicksAHeadingAndKeepsTheTilt) {
    Json props = Json::array();
    for (int i = 0; i < 12; ++i)
        props.push_back({{"name", "Cone" + std::to_string(i)},
                         {"transform", {{"rotation", {10, 0, 5}}}},
                         {"components", {{{"type", "RotateOnStart"}}}}});
    load(props);
    engine->frame();
    // Headings are never negative, so -1 marks that none has been recorded yet.
    float first = -1;
    bool differ = false;
    for (int i = 0; i < 12; ++i) {
        const Vector3 e = object("Cone" + std::to_string(i))->transform()->eulerAngles();
        EXPECT_NEAR(e.x, 10, 0.01);
        EXPECT_NEAR(e.z, 5, 0.01);
        EXPECT_GE(e.y, 0);
        EXPECT_LT(e.y, 360);
        if (first < 0)
            first = e.y;
        // One heading more than a degree from the first is enough. The first cone is compared with
        // itself and adds nothing.
        differ |= std::fabs(e.y - first) > 1;
    }
    EXPECT_TRUE(differ) << "twelve props, one heading";
}

}  // namespace
}  // namespace oto
