// The on-screen steering wheel: where it sits, what grabs it, how a finger turns it, how it springs
// back, and how it is drawn.
#include <cmath>

#include "controls_test_support.h"

namespace oto::controls_test {
namespace {

class WheelTest : public ControlsTest {
  protected:
    // Makes the wheel on a screen of w × h pixels and lets it start.
    steer* makeWheel(int w = 1920, int h = 1080) {
        engine->setScreenSize(w, h);
        GameObject* go = GameObject::Create("Wheel");
        steer* s = go->AddComponent<steer>();
        engine->frame();
        return s;
    }
    // A point on the circle of `radius` round the centre, `clockFromTop` degrees clockwise from 12
    // o'clock, in screen pixels.
    static Vector2 onCircle(const steer& s, float clockFromTop, float radius = 200.0f) {
        const float r = clockFromTop * Mathf::Deg2Rad;
        return s.wheelCenter + Vector2(std::sin(r), std::cos(r)) * radius;
    }
};

struct GeometryCase {
    int w, h;
    Rect position;
    Vector2 centre;
};

TEST_F(WheelTest, TheWheelIsAQuarterOfTheScreenWideInTheBottomLeftCorner) {
    const GeometryCase cases[] = {
        {1920, 1080, Rect(14.4f, 595, 480, 480), {254.4f, 245}},
        {1280, 720, Rect(9.6f, 395, 320, 320), {169.6f, 165}},
        {2400, 1080, Rect(18.0f, 475, 600, 600), {318.0f, 305}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        steer* s = makeWheel(c.w, c.h);
        EXPECT_NEAR(s->wheelPosition.x, c.position.x, 1e-4f);
        EXPECT_NEAR(s->wheelPosition.y, c.position.y, 1e-4f);
        EXPECT_FLOAT_EQ(s->wheelPosition.width, c.position.width);
        EXPECT_FLOAT_EQ(s->wheelPosition.height, c.position.height);
        EXPECT_NEAR(s->wheelCenter.x, c.centre.x, 1e-4f);
        EXPECT_NEAR(s->wheelCenter.y, c.centre.y, 1e-4f);
        Destroy(s->gameObject());
    }
}

TEST_F(WheelTest, HitTestCoversTheSquareWithItsFarEdgesOpen) {
    steer* s = makeWheel();
    struct {
        Vector2 p;
        bool on;
    } cases[] = {
        {{254.4f, 245}, true},     {{14.4f, 245}, true},   {{14.3f, 245}, false}, {{494.3f, 245}, true},
        {{494.4f, 245}, false},  // right edge x + width is outside
        {{254.4f, 485}, true},   // top edge: GUI y = 595 is inside
        {{254.4f, 485.1f}, false}, {{254.4f, 5.1f}, true}, {{254.4f, 5}, false},  // bottom: GUI y 1075
                                                                                  // outside
        {{1700, 200}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s->isOnWheel(c.p), c.on) << c.p.x << ", " << c.p.y;
}

TEST_F(WheelTest, FingerAngleIsMeasuredFromStraightUpEitherWay) {
    steer* s = makeWheel();
    const Vector2 c = s->wheelCenter;
    EXPECT_NEAR(s->fingerAngle(c + Vector2(0, 100)), 0.0f, 1e-3f);
    EXPECT_NEAR(s->fingerAngle(c + Vector2(100, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(s->fingerAngle(c + Vector2(-100, 0)), 90.0f, 1e-3f) << "unsigned";
    EXPECT_NEAR(s->fingerAngle(c + Vector2(100, -100)), 135.0f, 1e-3f);
    EXPECT_NEAR(s->fingerAngle(c + Vector2(0, -100)), 180.0f, 1e-3f);
    EXPECT_EQ(s->fingerAngle(c), 0.0f) << "at the centre itself";
}

TEST_F(WheelTest, DraggingFromThreeToSixOClockOnTheRightTurnsRightByNinety) {
    steer* s = makeWheel();
    touch(1, TouchPhase::Began, onCircle(*s, 90));
    engine->frame();
    EXPECT_TRUE(steer::wheelBeingHeld);
    EXPECT_FLOAT_EQ(s->wheelTempAngle, 90.0f);
    for (float clock = 100; clock <= 179.99f; clock += 10) {
        touch(1, TouchPhase::Moved, onCircle(*s, clock));
        engine->frame();
    }
    touch(1, TouchPhase::Moved, s->wheelCenter + Vector2(0.01f, -200));  // 6 o'clock, a hair right
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, -90.0f, 0.01f) << "clockwise, to the right";
    EXPECT_NEAR(s->GetAngle(), steer::wheelAngle, 0.0f);

    // Holding still keeps the angle: the held wheel does not spring back.
    engine->runFrames(30);
    EXPECT_NEAR(steer::wheelAngle, -90.0f, 0.01f);

    // On across the bottom and up the left half to 9 o'clock: still clockwise, no jump at 6.
    touch(1, TouchPhase::Moved, s->wheelCenter + Vector2(-0.01f, -200));
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, -90.0f, 0.02f);
    touch(1, TouchPhase::Moved, onCircle(*s, 270));
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, -180.0f, 0.02f);
}

TEST_F(WheelTest, WithinTwentyPixelsOfTheCentreTheWheelStaysButTheReferenceMoves) {
    steer* s = makeWheel();
    touch(1, TouchPhase::Began, onCircle(*s, 90));
    engine->frame();
    touch(1, TouchPhase::Moved, s->wheelCenter + Vector2(12, 12));  // 17 px out, at 45 degrees
    engine->frame();
    EXPECT_EQ(steer::wheelAngle, 0.0f);
    EXPECT_NEAR(s->wheelTempAngle, 45.0f, 1e-3f);
    // Out again at 45 degrees: no turn, since the reference already followed the finger.
    touch(1, TouchPhase::Moved, s->wheelCenter + Vector2(150, 150));
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, 0.0f, 1e-3f);
    // Just outside the zone the wheel turns.
    touch(1, TouchPhase::Moved, s->wheelCenter + Vector2(21, 0));
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, -45.0f, 1e-3f);
}

TEST_F(WheelTest, DraggingRoundAndRoundStopsAtTheLimit) {
    steer* s = makeWheel();
    touch(1, TouchPhase::Began, onCircle(*s, 15));
    engine->frame();
    for (int i = 1; i <= 36; ++i) {  // three turns clockwise in 30-degree steps
        touch(1, TouchPhase::Moved, onCircle(*s, 15.0f + 30.0f * float(i)));
        engine->frame();
        EXPECT_GE(steer::wheelAngle, -500.0f);
    }
    EXPECT_FLOAT_EQ(steer::wheelAngle, -500.0f);

    s->maximumAngle = 200;
    for (int i = 36; i >= 0; --i) {  // and back anticlockwise
        touch(1, TouchPhase::Moved, onCircle(*s, 15.0f + 30.0f * float(i)));
        engine->frame();
    }
    EXPECT_FLOAT_EQ(steer::wheelAngle, 200.0f);
}

TEST_F(WheelTest, ReleasedAtFullLockTheWheelIsBackInTheMiddleInExactlyOneSecond) {
    makeWheel();
    for (float start : {500.0f, -500.0f}) {
        steer::wheelAngle = start;
        engine->runFrames(59);
        EXPECT_NE(steer::wheelAngle, 0.0f) << start;
        EXPECT_NEAR(std::fabs(steer::wheelAngle), 500.0f / 60.0f, 1e-3f) << start;
        engine->frame();  // the 60th frame of 1/60 s
        EXPECT_EQ(steer::wheelAngle, 0.0f) << start;
        engine->frame();
        EXPECT_EQ(steer::wheelAngle, 0.0f) << "stays";
    }
}

TEST_F(WheelTest, LiftingTheFingerLetsTheWheelSpringBack) {
    steer* s = makeWheel();
    touch(1, TouchPhase::Began, onCircle(*s, 90));
    engine->frame();
    touch(1, TouchPhase::Moved, onCircle(*s, 10));
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, 80.0f, 1e-3f);
    touch(1, TouchPhase::Ended, onCircle(*s, 10));
    engine->frame();
    EXPECT_FALSE(steer::wheelBeingHeld);
    EXPECT_NEAR(steer::wheelAngle, 80.0f - 500.0f / 60.0f, 1e-3f) << "returning from the frame it was let go";
    engine->runFrames(10);
    EXPECT_EQ(steer::wheelAngle, 0.0f);

    // A cancelled touch lets go too.
    touch(2, TouchPhase::Began, onCircle(*s, 90));
    engine->frame();
    EXPECT_TRUE(steer::wheelBeingHeld);
    touch(2, TouchPhase::Canceled, onCircle(*s, 90));
    engine->frame();
    EXPECT_FALSE(steer::wheelBeingHeld);
}

TEST_F(WheelTest, AFingerThatComesDownOffTheWheelDoesNotGrabIt) {
    steer* s = makeWheel();
    touch(1, TouchPhase::Began, {1700, 200});
    engine->frame();
    EXPECT_FALSE(steer::wheelBeingHeld);
    touch(1, TouchPhase::Moved, onCircle(*s, 90));  // sliding onto the wheel does not grab it either
    engine->frame();
    touch(1, TouchPhase::Moved, onCircle(*s, 180));
    engine->frame();
    EXPECT_FALSE(steer::wheelBeingHeld);
    EXPECT_EQ(steer::wheelAngle, 0.0f);
}

TEST_F(WheelTest, ASecondFingerOnTheWheelTakesItOver) {
    steer* s = makeWheel();
    touch(1, TouchPhase::Began, onCircle(*s, 90));
    engine->frame();
    touch(2, TouchPhase::Began, onCircle(*s, 270));  // 9 o'clock
    engine->frame();
    EXPECT_EQ(s->touchId, 2);
    EXPECT_FLOAT_EQ(s->wheelTempAngle, 90.0f);

    touch(1, TouchPhase::Moved, onCircle(*s, 150));  // the first finger no longer steers
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, 0.0f, 1e-3f);
    touch(2, TouchPhase::Moved, onCircle(*s, 225));  // the second one does: anticlockwise
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, 45.0f, 1e-3f);

    touch(1, TouchPhase::Ended, onCircle(*s, 150));  // lifting the first finger changes nothing
    engine->frame();
    EXPECT_TRUE(steer::wheelBeingHeld);
    EXPECT_NEAR(steer::wheelAngle, 45.0f, 1e-3f);
}

// Pressing the gas while steering is the game's everyday case: the pedal finger must not lend its
// position to the wheel (which would turn it by the angle between the two fingers and back again).
TEST_F(WheelTest, APedalFingerComingDownWhileSteeringLeavesTheWheelAlone) {
    steer* s = makeWheel();
    touch(1, TouchPhase::Began, onCircle(*s, 270));
    engine->frame();
    touch(1, TouchPhase::Moved, onCircle(*s, 300));
    engine->frame();
    const float before = steer::wheelAngle;
    EXPECT_NEAR(before, -30.0f, 1e-3f);

    touch(5, TouchPhase::Began, {1700, 200});  // later in the touch list than the steering finger
    engine->frame();
    EXPECT_FLOAT_EQ(steer::wheelAngle, before);
    engine->frame();
    EXPECT_FLOAT_EQ(steer::wheelAngle, before);
    EXPECT_EQ(s->touchId, 1);
    touch(1, TouchPhase::Moved, onCircle(*s, 330));
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, -60.0f, 1e-3f) << "the steering finger still steers";
}

TEST_F(WheelTest, TheMouseSteersLikeAFinger) {
    steer* s = makeWheel();
    mouse(true, onCircle(*s, 90));
    engine->frame();
    EXPECT_TRUE(steer::wheelBeingHeld);
    mouseMove(onCircle(*s, 135));
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, -45.0f, 1e-3f);
    mouse(false, onCircle(*s, 135));
    engine->frame();
    EXPECT_FALSE(steer::wheelBeingHeld);
    EXPECT_NEAR(steer::wheelAngle, -45.0f + 500.0f / 60.0f, 1e-3f);

    mouse(true, {1700, 200});  // pressed off the wheel
    engine->frame();
    EXPECT_FALSE(steer::wheelBeingHeld);
}

TEST_F(WheelTest, TheWheelIsDrawnTurnedAboutItsPivotAndTheGuiMatrixIsRestored) {
    steer* s = makeWheel();
    s->wheelTexture = Texture::Create(4, 4);
    s->deltaPivot = {10, -20};
    for (float angle : {0.0f, 90.0f, -200.0f}) {
        steer::wheelAngle = angle;
        steer::wheelFreeSpeed = 0;  // keep the angle for the drawing
        engine->frame();
        const auto& commands = GUI::commands();
        ASSERT_EQ(commands.size(), 1u) << angle;
        const GuiCommand& cmd = commands[0];
        EXPECT_EQ(cmd.rect, s->wheelPosition);
        EXPECT_EQ(cmd.texture.get(), s->wheelTexture.get());
        // Positive wheel angles are anticlockwise on screen; the GUI counts clockwise.
        EXPECT_NEAR(Mathf::DeltaAngle(cmd.rotationDegrees(), -angle), 0.0f, 1e-3f) << angle;
        const Vector2 pivot = s->wheelPosition.center() + s->deltaPivot;
        const Vector4 moved = cmd.matrix * Vector4(pivot, 0, 1);
        EXPECT_NEAR(moved.x, pivot.x, 1e-3f);
        EXPECT_NEAR(moved.y, pivot.y, 1e-3f);
        EXPECT_EQ(GUI::matrix(), Matrix4x4(1.0f)) << "restored after drawing";
    }
    s->wheelTexture = nullptr;
    engine->frame();
    EXPECT_TRUE(GUI::commands().empty()) << "no picture, nothing drawn";
}

TEST_F(WheelTest, TheWheelsFieldsAndStaticsAreRegistered) {
    const TypeInfo* info = Registry::get().find("steer");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"maximumAngle", "deltaPivot", "wheelTexture", "wheelPosition", "wheelCenter",
                          "wheelTempAngle", "touchId"})
        EXPECT_NE(info->findField(f), nullptr) << f;
    struct NoRefs : SaveContext {
        Json refTo(const Object*) override { return nullptr; }
    } ctx;
    steer::wheelAngle = 123;
    const Json statics = Registry::get().dumpStatics(ctx);
    EXPECT_EQ(statics["steer.wheelAngle"], 123.0f);
    EXPECT_EQ(statics["steer.wheelBeingHeld"], false);
    EXPECT_EQ(statics["steer.wheelFreeSpeed"], 500.0f);
}

}  // namespace
}  // namespace oto::controls_test
