// Routines and time as the game's timers use them.
#include <gtest/gtest.h>

#include "test_components.h"

namespace oto::test {
namespace {

// Timer's coroutines leave marks, often with the frame number, so the tests can tell exactly when
// each wait ended. RoutineFixture provides an engine with one Timer on an object; a test starts a
// routine on it, runs frames of 1/60 s by default and compares the marks. The stop tests use an
// endless routine and watch whether marks keep coming. The later tests leave Timer aside and check
// the engine's clocks, its fixed steps and its seeded random numbers.
class Timer : public Component {
  public:
    std::vector<std::string> marks;
    bool ready = false;
    Coroutine Seconds() {
        // Everything before the first co_await runs inside StartCoroutine, so this mark appears
        // without any frame.
        marks.push_back("start");
        co_await WaitForSeconds{1.0f};
        marks.push_back("after 1s at " + std::to_string(Time::frameCount()));
    }
    Coroutine Frames() {
        marks.push_back("f0@" + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        marks.push_back("f1@" + std::to_string(Time::frameCount()));
        co_await EndOfFrame{};
        marks.push_back("eof@" + std::to_string(Time::frameCount()));
    }
    Coroutine Until() {
        // The lambda holds this and not a copy of the flag, so a test can set ready later and the
        // wait will notice.
        co_await WaitUntil{[this] { return ready; }};
        marks.push_back("ready");
    }
    Coroutine Inner() {
        co_await WaitForSeconds{0.1f};
        marks.push_back("inner");
    }
    Coroutine Outer() {
        // The outer routine resumes only when the inner one has finished, so "inner" must come
        // before "outer".
        co_await Inner();
        marks.push_back("outer");
    }
    // A blinker: 0.4 s waits back to back, marking the frame of each wake.
    Coroutine Blink() {
        for (int i = 0; i < 5; ++i) {
            co_await WaitForSeconds{0.4f};
            marks.push_back(std::to_string(Time::frameCount()));
        }
    }
    Coroutine Forever() {
        // It never finishes by itself, so only a stop ends the ticks. The wait comes first, so
        // starting it leaves no mark and each frame adds one.
        for (;;) {
            co_await NextFrame{};
            marks.push_back("tick");
        }
    }
};

struct RoutineFixture : EngineFixture {
    // The base class is constructed before this initializer runs, so the engine already exists
    // when the object is created.
    Timer* timer = GameObject::Create("timer")->AddComponent<Timer>();
};

TEST(Routines, RunAtOnceToTheirFirstWaitThenWaitGameSeconds) {
    RoutineFixture f;
    f.timer->StartCoroutine(f.timer->Seconds());
    ASSERT_EQ(f.timer->marks, std::vector<std::string>{"start"});
    f.engine.runFrames(59);  // 0.983 s
    EXPECT_EQ(f.timer->marks.size(), 1u);
    f.engine.runFrames(1);  // 1.0 s
    ASSERT_EQ(f.timer->marks.size(), 2u);
    EXPECT_EQ(f.timer->marks[1], "after 1s at 60");
    // A finished routine must leave the engine's count, not just go quiet.
    EXPECT_EQ(f.engine.runningRoutineCount(), 0u);
}

// Frame steps summed in binary fall a hair short of round times; a wait must not lose a frame to it.
TEST(Routines, BackToBackWaitsKeepTheirPeriodOnFrameSteps) {
    RoutineFixture f;
    f.timer->StartCoroutine(f.timer->Blink());
    f.engine.runFrames(120);
    // 0.4 s is 24 frames. A single wake that came a frame late would push back all the later ones,
    // as each wait starts where the last one ended.
    EXPECT_EQ(f.timer->marks, (std::vector<std::string>{"24", "48", "72", "96", "120"}));
}

TEST(Routines, WaitForSecondsStandsStillAtTimeScaleZero) {
    RoutineFixture f;
    f.timer->StartCoroutine(f.timer->Seconds());
    Time::setTimeScale(0);
    // Ten seconds of real frames pass without any game time, so only the "start" mark is there.
    f.engine.runFrames(600);
    EXPECT_EQ(f.timer->marks.size(), 1u);
    Time::setTimeScale(1);
    // The wait still needs its full second of game time after the pause, which is 60 frames.
    f.engine.runFrames(60);
    EXPECT_EQ(f.timer->marks.size(), 2u);
}

TEST(Routines, NextFrameAndEndOfFrame) {
    RoutineFixture f;
    f.engine.frame();  // frame 1
    f.timer->StartCoroutine(f.timer->Frames());
    f.engine.frame();  // frame 2: next frame, then the end of that same frame
    EXPECT_EQ(f.timer->marks, (std::vector<std::string>{"f0@1", "f1@2", "eof@2"}));
}

TEST(Routines, WaitUntilAndNestedRoutines) {
    RoutineFixture f;
    f.timer->StartCoroutine(f.timer->Until());
    f.timer->StartCoroutine(f.timer->Outer());
    // Ten frames are 0.167 s, past the 0.1 s of the inner wait, while Until is still held by its
    // flag.
    f.engine.runFrames(10);
    EXPECT_EQ(f.timer->marks, (std::vector<std::string>{"inner", "outer"}));
    f.timer->ready = true;
    f.engine.frame();
    EXPECT_EQ(f.timer->marks.back(), "ready");
}

TEST(Routines, StopWithTheirComponentOnDeactivationAndOnRequest) {
    RoutineFixture f;
    f.timer->StartCoroutine(f.timer->Forever());
    f.engine.runFrames(3);
    EXPECT_EQ(f.timer->marks.size(), 3u);
    f.timer->gameObject()->SetActive(false);
    // Activating again must not revive the routine that deactivation stopped, so the count stays
    // at 3.
    f.timer->gameObject()->SetActive(true);
    f.engine.runFrames(3);
    EXPECT_EQ(f.timer->marks.size(), 3u) << "deactivation stops routines";

    f.timer->StartCoroutine(f.timer->Forever());
    f.timer->StartCoroutine(f.timer->Outer());
    f.timer->StopAllCoroutines();
    // Twenty frames are 0.33 s, long enough for Outer to have left its marks had it survived.
    f.engine.runFrames(20);
    EXPECT_EQ(f.timer->marks.size(), 3u);

    RoutineId id = f.timer->StartCoroutine(f.timer->Forever());
    f.engine.frame();
    f.timer->StopCoroutine(id);
    f.engine.runFrames(3);
    // The three old marks plus the one frame that ran before the stop.
    EXPECT_EQ(f.timer->marks.size(), 4u);

    f.timer->StartCoroutine(f.timer->Forever());
    Destroy(f.timer->gameObject());
    f.engine.runFrames(3);
    EXPECT_EQ(f.engine.runningRoutineCount(), 0u);
}

TEST(Routines, DisablingTheComponentAloneKeepsThemRunning) {
    RoutineFixture f;
    f.timer->StartCoroutine(f.timer->Forever());
    // Unlike deactivating the object, this leaves its routines running, so two frames still give
    // two ticks.
    f.timer->setEnabled(false);
    f.engine.runFrames(2);
    EXPECT_EQ(f.timer->marks.size(), 2u);
}

TEST(Routines, CannotStartOnAnInactiveObject) {
    RoutineFixture f;
    f.timer->gameObject()->SetActive(false);
    // An id of 0 means that nothing was started.
    EXPECT_EQ(f.timer->StartCoroutine(f.timer->Forever()), 0u);
    EXPECT_TRUE(Log::contains("inactive", LogLevel::Warning));
}

TEST(Time, ScaledUnscaledAndFixedSteps) {
    EngineFixture f;
    auto* r = GameObject::Create("r")->AddComponent<Recorder>();
    f.engine.frame(0.05);  // Start happens in this frame; FixedUpdate only once started
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_EQ(Time::frameCount(), 1);
    // The fixed step is 0.02 s. The first frame used two steps and left 0.01 s over, so from here
    // the counter shows only what later frames add.
    r->fixedUpdates = 0;
    f.engine.frame(0.05);  // 0.1 s of game time accumulated: 5 steps of 0.02 so far, 2 or 3 in this frame
    f.engine.frame(0.05);
    // All three frames make 0.15 s, room for seven whole steps; less the two already taken, five
    // remain.
    EXPECT_EQ(r->fixedUpdates, 5) << "0.15 s of game time is 7 steps; 2 ran before the first Start";
    Time::setTimeScale(0.5f);
    f.engine.frame(0.1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    // Game time is 0.15 s plus the halved 0.05 s, while the real clock below adds the full 0.1 s.
    EXPECT_NEAR(Time::time(), 0.2f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.25f, 1e-6);
    EXPECT_EQ(r->fixedUpdates, 8) << "0.01 s left over plus 0.05 s of scaled time is 3 more steps";
    Time::setTimeScale(-1);
    // A negative scale is refused with an error and the previous value stays in force.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    EXPECT_TRUE(Log::contains("time scale", LogLevel::Error));
}

TEST(Time, OneLongFrameIsCappedSoPhysicsDoesNotSpiral) {
    EngineFixture f;
    f.engine.frame(5.0);
    // Game time moves by a third of a second at most, about 16 fixed steps instead of 250, while
    // the real clock keeps all 5 seconds.
    EXPECT_NEAR(Time::time(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0f, 1e-6);
}

TEST(Random, SeededRangesRepeatAndStayInBounds) {
    std::vector<int> first;
    {
        // The block destroys the first engine before a second one is built with the same seed.
        EngineConfig c;
        c.seed = 42;
        Engine e(std::move(c));
        for (int i = 0; i < 1000; ++i) {
            int v = Random::Range(3, 7);
            ASSERT_GE(v, 3);
            // The upper bound is excluded for integers but allowed for floats.
            ASSERT_LT(v, 7);
            first.push_back(v);
            float x = Random::Range(-1.0f, 1.0f);
            ASSERT_GE(x, -1.0f);
            ASSERT_LE(x, 1.0f);
        }
        // An empty or reversed range gives back its first argument.
        EXPECT_EQ(Random::Range(5, 5), 5);
        EXPECT_EQ(Random::Range(5, 2), 5);
    }
    EngineConfig c;
    c.seed = 42;
    Engine e(std::move(c));
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(Random::Range(3, 7), first[size_t(i)]);
        // The value is ignored, but the call keeps the draws in the same order as in the first
        // run, so the integers can match.
        Random::Range(-1.0f, 1.0f);
    }
    // The bounds alone would accept a constant; this requires 3, 4, 5 and 6 each to turn up in the
    // 1000 draws.
    for (int v = 3; v < 7; ++v)
        EXPECT_NE(std::find(first.begin(), first.end(), v), first.end());
}

}  // namespace
}  // namespace oto::test
