// Tweens inside a running engine: values over game time, loops, callbacks, cancelling, replacing,
// pausing and objects that go away under a running tween.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Runs tweens through a live engine and checks the transforms, callbacks and counts that come out.
// The fixture owns the engine and its installed systems, so the tests start tweens through the
// static Tween calls, step the engine with quarters, frame or runFrames, and read the object back.
// A tween advances only while frames run, so a check placed straight after a Tween call sees what
// that call did by itself. Expected values are worked out from start + (target − start) ·
// curve(t), with the curve usually set to Linear so that t can be read off directly.
EngineConfig testConfig() {
    EngineConfig cfg;
    cfg.assetsDir = OTOPARK_FIXTURES_DIR;
    return cfg;
}

class TweenTest : public ::testing::Test {
  protected:
    // The body runs after both members are built, so the tween types are registered with the
    // engine and its systems already in place.
    TweenTest() : engine(testConfig()) { registerTweenTypes(); }

    // The default position is the origin, which makes the expected position simply the target
    // times the curve value.
    GameObject* make(const char* name, Vector3 position = {0, 0, 0}) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setLocalPosition(position);
        return go;
    }
    // Frames of a quarter second, so game time lands on exact binary fractions.
    void quarters(int n) {
        // Four steps of 0.25 add up to 1.0 without rounding, so a one-second tween ends exactly on
        // the fourth and its end can be compared with EXPECT_EQ.
        for (int i = 0; i < n; ++i)
            engine.frame(0.25);
    }
    // A failure is reported at these lines and not at the caller's, so a loop over several cases
    // needs SCOPED_TRACE to tell which one failed.
    static void expectVec(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
        EXPECT_NEAR(got.x, want.x, tol);
        EXPECT_NEAR(got.y, want.y, tol);
        EXPECT_NEAR(got.z, want.z, tol);
    }
    // Angles compared the short way round (read-back angles live in 0..360).
    static void expectAngle(float got, float want, float tol = 1e-3f) {
        // The signed difference wraps at a full turn: an angle set to −32 and read back as 328
        // gives 0 here, where plain subtraction would give 360.
        EXPECT_NEAR(Mathf::DeltaAngle(want, got), 0.0f, tol) << "got " << got << ", want " << want;
    }

    Engine engine;
    // Declared after engine because it is built from a reference to it; members are destroyed in
    // reverse, so it also goes before the engine does.
    test::InstalledSystems systems{engine};
};

// One curve with its values at the three quarter marks; the start at 0 and the end at 1 are the
// same for all curves and are not listed.
struct EaseCase {
    Ease ease;
    float at25, at50, at75;  // the curve by hand at t = 0.25, 0.5, 0.75
};

TEST_F(TweenTest, MoveLocalFollowsItsCurveOverGameTime) {
    const std::vector<EaseCase> cases = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::EaseOutExpo, 1 - 0.17677670f, 0.96875f, 1 - 0.00552427f},  // 1 − 2^(−10t)
        {Ease::EaseInOutExpo, 0.015625f, 0.5f, 0.984375f},
        {Ease::EaseInQuad, 0.0625f, 0.25f, 0.5625f},
        {Ease::EaseOutBounce, 0.47265625f, 0.765625f, 0.97265625f},
    };
    // The axes differ in sign and size, so a swapped or shared axis shows. EaseInQuad at a quarter
    // gives 0.0625 · (8, −4, 2) = (0.5, −0.25, 0.125).
    const Vector3 to{8, -4, 2};
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(Easing::name(c.ease));
        GameObject* go = make("panel");
        Tween::moveLocal(go, to, 1.0f).setEase(c.ease);
        quarters(1);
        expectVec(go->transform()->localPosition(), to * c.at25);
        quarters(1);
        expectVec(go->transform()->localPosition(), to * c.at50);
        quarters(1);
        expectVec(go->transform()->localPosition(), to * c.at75);
        quarters(1);
        // Exact on purpose: the last step has to land on the target itself, not on a rounded curve
        // value close to it.
        EXPECT_EQ(go->transform()->localPosition(), to);
        EXPECT_FALSE(Tween::isTweening(go));
        DestroyImmediate(go);
    }
}

// No setEase here. One of two seconds gives t = 0.5, and 1 − 2⁻⁵ = 0.96875 of the way to 10 is
// 9.6875; a linear default would give 5.
TEST_F(TweenTest, DefaultEasingIsExponentialEaseOut) {
    GameObject* go = make("box", {0, 0, 0});
    Tween::moveLocal(go, {10, 0, 0}, 2.0f);
    quarters(4);  // t = 0.5 of the way in time
    EXPECT_NEAR(go->transform()->localPosition().x, 9.6875f, 1e-4f);
}

// Halfway from (100, 50, 7) to (−20, 10, 0) is (40, 30, 3.5). The tolerance is wider because 1/60
// has no exact binary form.
TEST_F(TweenTest, StartsFromWhereTheObjectStandsAndEndsOnTheFrameItsTimeIsUp) {
    GameObject* go = make("kutu_", {100, 50, 7});
    int completions = 0;
    Tween::moveLocal(go, {-20, 10, 0}, 1.0f).setEase(Ease::Linear).setOnComplete([&] { ++completions; });
    engine.runFrames(30);  // 1/60 s frames
    expectVec(go->transform()->localPosition(), {40, 30, 3.5f}, 1e-3f);
    engine.runFrames(29);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(Tween::isTweening(go));
    // The sum of sixty rounded steps must still count as a full second; if it fell short, the
    // tween would complete one frame late.
    engine.frame();  // the 60th frame: one second of game time
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(-20, 10, 0));
    EXPECT_FALSE(Tween::isTweening(go));
    EXPECT_FALSE(Tween::isTweening());
    // Further frames show that a completed tween does not call back a second time.
    engine.runFrames(10);
    EXPECT_EQ(completions, 1);
}

// With no setRepeat the sweep has no end. Each direction takes the full second, so z goes 0 to 80
// in four quarters and back to 0 in the next four. Start and target agree in x and y, which
// therefore have to hold still all the while.
TEST_F(TweenTest, PingPongSweepsThereAndBackForever) {
    GameObject* blade = make("wiper");
    blade->transform()->setLocalEulerAngles({-32, -10, 0});
    Tween::rotateLocal(blade, {-32, -10, 80}, 1.0f).setEase(Ease::Linear).setLoopPingPong();
    const float expected[] = {20, 40, 60, 80, 60, 40, 20, 0, 20, 40};
    for (float z : expected) {
        quarters(1);
        Vector3 e = blade->transform()->localEulerAngles();
        expectAngle(e.z, z);
        expectAngle(e.x, -32);
        expectAngle(e.y, -10);
    }
    // Ten more seconds are five whole there-and-back cycles, and the tween must still be alive
    // after them.
    quarters(40);
    EXPECT_TRUE(Tween::isTweening(blade));
}

// A repeat of a ping-pong is one trip there and back, so two repeats of a one-second tween last
// four seconds and finish at the start value, not at the target. The callback waits for the last
// cycle.
TEST_F(TweenTest, PingPongWithRepeatsEndsBackAtTheStart) {
    GameObject* go = make("sign", {0, 0, 0});
    int completions = 0;
    Tween::moveLocal(go, {0, 4, 0}, 1.0f)
        .setEase(Ease::Linear)
        .setLoopPingPong()
        .setRepeat(2)
        .setOnComplete([&] { ++completions; });
    quarters(6);  // 1.5 s: on the way back of the first cycle
    expectVec(go->transform()->localPosition(), {0, 2, 0});
    // Fifteen quarters in all: the second return began at 3 s from y = 4, and three quarters of it
    // leave y = 1.
    quarters(9);  // 3.75 s: second cycle, coming back
    expectVec(go->transform()->localPosition(), {0, 1, 0});
    EXPECT_EQ(completions, 0);
    quarters(1);  // 4 s: two cycles done
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_FALSE(Tween::isTweening(go));
}

// setRepeat without a ping-pong jumps back to the start value for each run. With
// setOnCompleteOnRepeat the callback runs at 1, 2 and 3 s, and the last run must be reported once,
// not once as a repeat and again as the end.
TEST_F(TweenTest, ClampLoopRestartsAndCanReportEveryCycle) {
    GameObject* go = make("arrow", {0, 0, 0});
    int calls = 0;
    Tween::moveLocal(go, {4, 0, 0}, 1.0f)
        .setEase(Ease::Linear)
        .setRepeat(3)
        .setOnComplete([&] { ++calls; })
        .setOnCompleteOnRepeat(true);
    quarters(5);  // 1.25 s: a quarter into the second run
    expectVec(go->transform()->localPosition(), {1, 0, 0});
    EXPECT_EQ(calls, 1);
    quarters(4);
    EXPECT_EQ(calls, 2);
    quarters(3);  // 3 s: all three runs done, standing at the end
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 0, 0));
    EXPECT_FALSE(Tween::isTweening());
}

// Cancelling by object drops both of a's tweens and leaves b's alone. After half a second a stands
// at x = 2 with scale 1.5, halfway from 1 to 2, and must keep those values while b runs on to its
// end.
TEST_F(TweenTest, CancelStopsWhereItIsWithoutCallbackUnlessAsked) {
    GameObject* a = make("a");
    GameObject* b = make("b");
    int aDone = 0, bDone = 0;
    Tween::moveLocal(a, {4, 0, 0}, 1.0f).setEase(Ease::Linear).setOnComplete([&] { ++aDone; });
    Tween::scale(a, {2, 2, 2}, 1.0f).setEase(Ease::Linear);
    Tween::moveLocal(b, {0, 4, 0}, 1.0f).setEase(Ease::Linear).setOnComplete([&] { ++bDone; });
    quarters(2);
    Tween::cancel(a);
    EXPECT_FALSE(Tween::isTweening(a));
    EXPECT_TRUE(Tween::isTweening(b));
    EXPECT_TRUE(Tween::isTweening());
    quarters(4);
    expectVec(a->transform()->localPosition(), {2, 0, 0});
    expectVec(a->transform()->localScale(), {1.5f, 1.5f, 1.5f});
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bDone, 1);

    int cDone = 0;
    Tween::moveLocal(a, {9, 9, 9}, 1.0f).setOnComplete([&] { ++cDone; });
    // The flag makes the callback run inside cancel itself, before another frame, and the
    // following frame must not run it again.
    Tween::cancel(a, true);
    EXPECT_EQ(cDone, 1);
    quarters(1);
    EXPECT_EQ(cDone, 1);
}

// A handle may be kept after its tween has ended; it then reports that nothing is running, and its
// setters still chain.
TEST_F(TweenTest, CancelByHandleAndHandlesOutliveTheirTween) {
    GameObject* go = make("go");
    TweenDescr d = Tween::moveLocal(go, {1, 0, 0}, 0.5f);
    EXPECT_NE(d.id(), 0u);
    EXPECT_TRUE(d.isTweening());
    quarters(2);
    EXPECT_FALSE(d.isTweening());
    // Setters on a finished tween change nothing and do not bring it back.
    d.setEase(Ease::Linear).setRepeat(5).setDelay(1).cancel();
    EXPECT_FALSE(Tween::isTweening());

    // Cancelled before any frame has run, so the object stays at (1, 0, 0), where the first tween
    // left it.
    TweenDescr e = Tween::moveLocal(go, {5, 0, 0}, 1.0f);
    Tween::cancel(e.id());
    quarters(4);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 0, 0));
}

// At scale 0 the scaled tween keeps its progress and stays registered, while the unscaled one uses
// real time and ends after four quarters. Once the scale is back at 1, the held tween goes on from
// x = 2 to 3; the paused seconds are not made up.
TEST_F(TweenTest, TimeScaleZeroHoldsTweensAndUnscaledOnesKeepGoing) {
    GameObject* go = make("platform");
    GameObject* menu = make("menu");
    int done = 0;
    Tween::moveLocal(go, {4, 0, 0}, 1.0f).setEase(Ease::Linear).setOnComplete([&] { ++done; });
    Tween::moveLocal(menu, {4, 0, 0}, 1.0f).setEase(Ease::Linear).setIgnoreTimeScale(true);
    quarters(2);
    Time::setTimeScale(0);
    quarters(2);
    expectVec(go->transform()->localPosition(), {2, 0, 0});
    EXPECT_TRUE(Tween::isTweening(go));
    EXPECT_EQ(menu->transform()->localPosition(), Vector3(4, 0, 0));
    quarters(20);
    expectVec(go->transform()->localPosition(), {2, 0, 0});
    EXPECT_EQ(done, 0);
    Time::setTimeScale(1);
    quarters(1);
    expectVec(go->transform()->localPosition(), {3, 0, 0});
    quarters(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, HalfSpeedTimeScaleStretchesTheTween) {
    GameObject* go = make("go");
    Tween::moveLocal(go, {4, 0, 0}, 1.0f).setEase(Ease::Linear);
    // Set after the tween has started: the scale counts frame by frame and is not taken over once
    // at the start.
    Time::setTimeScale(0.5f);
    quarters(2);  // half a second of real time is a quarter of game time
    expectVec(go->transform()->localPosition(), {1, 0, 0});
}

TEST_F(TweenTest, NewTweenOfTheSameValueReplacesTheRunningOne) {
    // The wipers: a sweep running back and forth, then a move to rest.
    GameObject* blade = make("wiper");
    Tween::rotateLocal(blade, {0, 0, 80}, 1.0f).setEase(Ease::Linear).setLoopPingPong();
    quarters(2);
    expectAngle(blade->transform()->localEulerAngles().z, 40);
    Tween::rotateLocal(blade, {0, 0, 0}, 1.0f).setEase(Ease::Linear);
    // Checked before any frame runs, so the old sweep is dropped by the rotateLocal call itself.
    // The new tween starts from 40, the angle reached, and is therefore at 20 halfway.
    EXPECT_EQ(tweenSystem().count(), 1u);
    quarters(2);
    expectAngle(blade->transform()->localEulerAngles().z, 20);
    quarters(12);
    expectAngle(blade->transform()->localEulerAngles().z, 0);
    // A surviving ping-pong would keep this true for ever, even if the angle happened to read 0 at
    // this moment.
    EXPECT_FALSE(Tween::isTweening());
}

// The way back starts at −500 and takes its own full second, so half of it leaves −250. Replacing
// counts as cancelling without the callback, so passive stays 0 although more than a second
// passes.
TEST_F(TweenTest, PanelSentBackMidSlideTurnsRoundAndTheAbandonedSlideNeverCompletes) {
    GameObject* panel = make("confirmation", {0, 0, 0});
    int passive = 0;
    Tween::moveLocal(panel, {-1000, 0, 0}, 1.0f).setEase(Ease::Linear).setOnComplete([&] { ++passive; });
    quarters(2);
    expectVec(panel->transform()->localPosition(), {-500, 0, 0});
    Tween::moveLocal(panel, {0, 0, 0}, 1.0f).setEase(Ease::Linear);
    quarters(2);
    expectVec(panel->transform()->localPosition(), {-250, 0, 0});
    quarters(4);
    EXPECT_EQ(panel->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(passive, 0);
}

// Tweens of single axes do not replace each other, nor do position, rotation and scale. At 0.5 s
// the x tween is half done (2 of 4) and the slower y tween a quarter done (2 of 8).
TEST_F(TweenTest, DifferentValuesAndDifferentAxesRunTogether) {
    GameObject* go = make("go", {0, 0, 0});
    Tween::moveLocalX(go, 4, 1.0f).setEase(Ease::Linear);
    Tween::moveLocalY(go, 8, 2.0f).setEase(Ease::Linear);
    Tween::rotateLocal(go, {0, 90, 0}, 1.0f).setEase(Ease::Linear);
    Tween::scale(go, {3, 3, 1}, 1.0f).setEase(Ease::Linear);
    EXPECT_EQ(tweenSystem().count(), 4u);
    quarters(2);
    expectVec(go->transform()->localPosition(), {2, 2, 0});
    expectAngle(go->transform()->localEulerAngles().y, 45);
    expectVec(go->transform()->localScale(), {2, 2, 1});
    quarters(2);
    expectVec(go->transform()->localPosition(), {4, 4, 0});
    quarters(4);
    expectVec(go->transform()->localPosition(), {4, 8, 0});
    // A full move drives x too, so it replaces the x tween but leaves rotation and scale alone.
    Tween::moveLocalX(go, 0, 1.0f);
    Tween::rotateLocal(go, {0, 0, 0}, 1.0f);
    Tween::moveLocal(go, {1, 1, 1}, 1.0f);
    // Left are the rotation and the full move. A count of 3 would mean that two tweens write x in
    // the same frame.
    EXPECT_EQ(tweenSystem().count(), 2u);
}

// World targets have to be converted through the parent's turn of 90°: a world angle of 135 is a
// local 45. Writing 135 as the local angle would give 225 in the world.
TEST_F(TweenTest, WorldMovesAndTurnsUnderARotatedParent) {
    GameObject* parent = make("parent", {10, 0, 0});
    parent->transform()->setEulerAngles({0, 90, 0});
    GameObject* child = make("child");
    child->transform()->SetParent(parent->transform(), false);
    Tween::move(child, {10, 5, 3}, 1.0f).setEase(Ease::Linear);
    Tween::rotate(child, {0, 135, 0}, 1.0f).setEase(Ease::Linear);
    quarters(4);
    expectVec(child->transform()->position(), {10, 5, 3});
    expectAngle(child->transform()->eulerAngles().y, 135);
    expectAngle(child->transform()->localEulerAngles().y, 45);
}

TEST_F(TweenTest, RotationTakesTheShortWayRound) {
    GameObject* platform = make("platform");
    platform->transform()->setEulerAngles({0, 20, 0});
    Tween::rotate(platform, {0, -90, 0}, 1.0f).setEase(Ease::Linear);  // 110° to the left, not 250° right
    // From 20 the way to −90 is −110, and half of it gives 20 − 55 = −35. The second turn replaces
    // this one here, halfway, and its end at −35 − 155 = −190 is the same angle as 170.
    quarters(2);
    expectAngle(platform->transform()->eulerAngles().y, -35);
    Tween::rotate(platform, {0, 170, 0}, 1.0f).setEase(Ease::Linear);  // from −35: 155° to the left
    quarters(2);
    expectAngle(platform->transform()->eulerAngles().y, -35 - 77.5f);
    quarters(2);
    expectAngle(platform->transform()->eulerAngles().y, 170);
}

// The start value is read when the delay ends, not when the tween is made. From x = 2, half of the
// remaining 8 gives 6; a start value of 0 would give 5 and make the object jump.
TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
    GameObject* go = make("go", {0, 0, 0});
    int done = 0;
    Tween::moveLocal(go, {10, 0, 0}, 1.0f).setEase(Ease::Linear).setDelay(0.5f).setOnComplete([&] {
        ++done;
    });
    quarters(1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    go->transform()->setLocalPosition({2, 0, 0});  // moved by someone else while the tween waits
    quarters(1);
    expectVec(go->transform()->localPosition(), {2, 0, 0});
    quarters(2);
    expectVec(go->transform()->localPosition(), {6, 0, 0});
    quarters(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(10, 0, 0));
}

// The given start wins over the object's own position: a quarter of the way from 0 to 4 is 1,
// while starting from 50 would give 38.5.
TEST_F(TweenTest, SetFromGivesTheStart) {
    GameObject* go = make("go", {50, 50, 50});
    Tween::moveLocal(go, {4, 0, 0}, 1.0f).setEase(Ease::Linear).setFrom({0, 0, 0});
    quarters(1);
    expectVec(go->transform()->localPosition(), {1, 0, 0});
}

// With no duration there is no curve to follow: one ordinary frame has to bring the exact target
// and a single callback.
TEST_F(TweenTest, ZeroTimeFinishesAtTheFirstStep) {
    GameObject* go = make("go");
    int done = 0;
    Tween::moveLocal(go, {3, 0, 0}, 0.0f).setOnComplete([&] { ++done; });
    engine.frame();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 0, 0));
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, DestroyedObjectDropsItsTweensQuietly) {
    GameObject* go = make("go");
    int done = 0;
    Tween::moveLocal(go, {3, 0, 0}, 1.0f).setOnComplete([&] { ++done; });
    Tween::rotateLocal(go, {0, 0, 90}, 1.0f).setLoopPingPong();
    quarters(1);
    Destroy(go);
    quarters(1);  // the destroy happens at the end of this frame
    // This takes the clock past the move's one second, when its callback would have run. The
    // endless rotation would never leave by itself, so the count of 0 shows that it went with the
    // object.
    quarters(6);
    EXPECT_FALSE(Tween::isTweening());
    EXPECT_EQ(tweenSystem().count(), 0u);
    EXPECT_EQ(done, 0);
}

// The callbacks below write to this through a raw pointer, which dangles once the component is
// destroyed.
class Counter : public Component {
  public:
    int calls = 0;
};

// The second argument of setOnComplete ties the callback to a component. The first tween ends at 1
// s with the counter alive; the second ends at 2 s without it, and must finish normally but skip
// its call. The count is read before Destroy because the pointer is unusable afterwards.
TEST_F(TweenTest, GuardedCallbackIsSkippedOnceItsComponentIsGone) {
    GameObject* owner = make("menu");
    Counter* counter = owner->AddComponent<Counter>();
    GameObject* panel = make("panel");
    GameObject* other = make("other");
    Tween::moveLocal(panel, {1, 0, 0}, 1.0f).setOnComplete([counter] { ++counter->calls; }, counter);
    Tween::moveLocal(other, {1, 0, 0}, 2.0f).setOnComplete([counter] { ++counter->calls; }, counter);
    quarters(4);
    EXPECT_EQ(counter->calls, 1);
    Destroy(counter);
    quarters(8);  // the second callback would touch a destroyed component
    EXPECT_FALSE(Tween::isTweening());
}

// The callback adds one tween and destroys the object of another while the engine is in the middle
// of a frame, so the running tweens must tolerate both. The chained move gets no share of the
// frame that starts it: two quarters later y is 2, not 3.
TEST_F(TweenTest, CallbacksMayChainTweensAndDestroyObjects) {
    GameObject* go = make("go", {0, 0, 0});
    GameObject* doomed = make("doomed");
    Tween::moveLocal(go, {4, 0, 0}, 1.0f).setEase(Ease::Linear).setOnComplete([go, doomed] {
        Tween::moveLocal(go, {4, 4, 0}, 1.0f).setEase(Ease::Linear);
        Destroy(doomed);
    });
    Tween::scale(doomed, {2, 2, 2}, 5.0f);
    quarters(4);
    EXPECT_TRUE(Tween::isTweening(go));
    quarters(2);
    expectVec(go->transform()->localPosition(), {4, 2, 0});
    quarters(2);
    expectVec(go->transform()->localPosition(), {4, 4, 0});
    // The scale on doomed had three seconds left, so this holds only if it was dropped along with
    // its object.
    EXPECT_FALSE(Tween::isTweening());
}

// A null object still returns a handle, with id 0, so the chained setters need no check by the
// caller. The log is cleared first so that the warning can only come from this call.
TEST_F(TweenTest, NoObjectGivesAnEmptyHandleAndAWarning) {
    Log::clear();
    TweenDescr d = Tween::moveLocal(nullptr, {1, 1, 1}, 1.0f).setEase(Ease::Linear).setOnComplete([] {});
    EXPECT_EQ(d.id(), 0u);
    EXPECT_FALSE(d.isTweening());
    EXPECT_TRUE(Log::contains("tween", LogLevel::Warning));
    EXPECT_FALSE(Tween::isTweening());
}

}  // namespace
}  // namespace oto
