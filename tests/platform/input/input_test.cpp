// The per-frame input state as game code polls it: touches with their phases, the mouse, keys and
// tilt, built from the raw events a backend (the window, the runner's script) pushes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

// Drives the input state through a real engine, frame by frame. Small builders make raw events,
// push() queues them on the shared input system, and engine.frame() turns what is queued into the
// state that the static Input calls then report. Checks on new state therefore come after a
// frame() call, and two pushes with no frame between them land in the same frame. Edges such as
// key down or touch ended last for one frame, while held keys, resting fingers and the last tilt
// reading carry over. The fixture builds a fresh engine for each test and clears the log first.
class InputTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::clear(); }

    static InputEvent touch(int id, TouchPhase phase, float x, float y) {
        InputEvent e;
        e.kind = InputEvent::Kind::Touch;
        e.id = id;
        e.phase = phase;
        e.position = {x, y};
        return e;
    }
    static InputEvent key(KeyCode k, bool down) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.key = k;
        e.down = down;
        return e;
    }
    static InputEvent mouse(int button, bool down, float x, float y) {
        InputEvent e;
        e.kind = InputEvent::Kind::Mouse;
        e.id = button;
        e.down = down;
        e.position = {x, y};
        return e;
    }
    // Only queues the event: Input shows nothing of it until the next engine.frame().
    void push(const InputEvent& e) { inputSystem().push(e); }

    // Runs while the engine member is still being initialised, so it must not read engine or
    // systems.
    EngineConfig config() {
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        return cfg;
    }
    // Declared before systems, which takes a reference to it: members are built in this order and
    // destroyed in reverse, so the engine outlives systems.
    Engine engine{config()};
    test::InstalledSystems systems{engine};
};

TEST_F(InputTest, ATouchGoesThroughItsPhasesFrameByFrame) {
    push(touch(3, TouchPhase::Began, 100, 200));
    engine.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(100, 200));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // Two moves in one frame: one Moved touch at the last place with the summed movement.
    push(touch(3, TouchPhase::Moved, 110, 205));
    // The movement sums to (10 + 20, 5 - 15) = (30, -10), measured from the place reported last
    // frame, (100, 200), and not from the first move.
    push(touch(3, TouchPhase::Moved, 130, 190));
    engine.frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(130, 190));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));

    engine.frame();  // nothing happened: the finger rests
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));

    // The lift carries its own position, so the last step from 130 to 131 still shows up as
    // movement in the Ended frame.
    push(touch(3, TouchPhase::Ended, 131, 190));
    engine.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(1, 0));

    engine.frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The finger used here was 3, so an id of 0 shows that no stale touch is returned. As 0 is
    // also a valid finger id, callers have to check touchCount() first.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "out of range gives a default touch";
}

TEST_F(InputTest, TwoFingersAreTrackedApartInTheOrderTheyCameDown) {
    push(touch(0, TouchPhase::Began, 10, 10));
    push(touch(1, TouchPhase::Began, 900, 50));
    engine.frame();
    push(touch(1, TouchPhase::Moved, 880, 60));
    engine.frame();
    // Stops the test here on a wrong count, because touches()[1] below indexes the list directly.
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::touches()[1].deltaPosition, Vector2(-20, 10));

    push(touch(0, TouchPhase::Canceled, 10, 10));
    engine.frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    engine.frame();
    // A cancelled touch is reported for one frame and then dropped, like an ended one. Finger 1
    // moves up to index 0, so an index does not identify a finger across frames; fingerId does.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
}

TEST_F(InputTest, ATapWithinOneFrameIsSeenBeganThenEnded) {
    push(touch(5, TouchPhase::Began, 40, 60));
    push(touch(5, TouchPhase::Moved, 42, 61));
    push(touch(5, TouchPhase::Ended, 44, 62));
    // One frame shows one phase per finger, so the lift is held back a frame. The move is folded
    // into the Began touch, which gives (42, 61), and the lift's (44, 62) appears only with Ended.
    engine.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(42, 61));
    engine.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(44, 62));
    engine.frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, AFingerThatComesDownAgainStartsANewTouch) {
    // Tap, then down again in the same frame: the second touch replaces the first and is not ended
    // by the first one's lift.
    push(touch(2, TouchPhase::Began, 10, 10));
    push(touch(2, TouchPhase::Ended, 10, 10));
    push(touch(2, TouchPhase::Began, 300, 300));
    engine.frame();
    // The second frame is the one that matters: a lift left over from the first tap would show
    // here as Ended instead of Stationary.
    engine.frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(300, 300));

    // A move for a finger never seen going down still shows up.
    push(touch(7, TouchPhase::Moved, 5, 5));
    engine.frame();
    // Finger 2 is still resting, so the unknown finger 7 makes two.
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, MouseButtonsGoDownAreHeldAndComeUp) {
    push(mouse(0, true, 50, 60));
    engine.frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mousePosition(), Vector2(50, 60));

    InputEvent move;
    move.kind = InputEvent::Kind::MouseMove;
    move.position = {70, 80};
    // A move event names no button and must leave the held one down.
    push(move);
    engine.frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), Vector2(70, 80));
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse is not a touch";

    push(mouse(0, false, 71, 80));
    engine.frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // With nothing pushed, the release edge goes away after its single frame.
    engine.frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Button numbers outside the tracked range answer false.
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(3));
}

TEST_F(InputTest, KeysGoDownAreHeldAndComeUpIncludingTheBackKey) {
    push(key(KeyCode::Escape, true));
    push(key(KeyCode::Escape, true));  // key repeat of a held key
    engine.frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_TRUE(Input::anyKeyDown());
    // The key is still held but no new press came, so only the down edge clears.
    engine.frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKeyDown());
    push(key(KeyCode::Escape, false));
    engine.frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, AKeyPressedAndReleasedWithinAFrameStillCountsAsDown) {
    // The reset key is checked with GetKeyDown once a frame: a quick press must not be lost.
    push(key(KeyCode::Return, true));
    push(key(KeyCode::Return, false));
    // Both edges are kept for the frame although the key ends it released, so GetKeyDown and
    // GetKeyUp are true together while GetKey is false.
    engine.frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    engine.frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
}

TEST_F(InputTest, KeyNamesAsScriptsWriteThem) {
    struct Case {
        const char* name;
        KeyCode key;
    };
    // Several names may lead to one key, single letters work in either case, and unknown or empty
    // names give None.
    const Case cases[] = {
        {"Escape", KeyCode::Escape},
        {"Back", KeyCode::Escape},
        {"Esc", KeyCode::Escape},
        {"Return", KeyCode::Return},
        {"Enter", KeyCode::Return},
        {"Space", KeyCode::Space},
        {"a", KeyCode::A},
        {"Z", KeyCode::Z},
        {"7", KeyCode::Alpha7},
        {"Left", KeyCode::LeftArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"LeftControl", KeyCode::LeftControl},
        {"F12", KeyCode::F12},
        {"Nonsense", KeyCode::None},
        {"", KeyCode::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    // Walks the key codes by number, so each value from 1 to F12 needs a name that reads back as
    // the same key. A key added after F12 is not covered until this bound moves.
    for (int k = 1; k <= int(KeyCode::F12); ++k)
        EXPECT_EQ(keyFromName(keyName(KeyCode(k))), KeyCode(k)) << "round trip of " << keyName(KeyCode(k));
}

TEST_F(InputTest, TiltAndTypedTextAndFrameEvents) {
    engine.frame();
    EXPECT_EQ(Input::acceleration(), Vector3(0, 0, -1)) << "lying flat, screen up";
    InputEvent accel;
    accel.kind = InputEvent::Kind::Accel;
    accel.acceleration = {0.2f, -0.9f, -0.3f};
    push(accel);
    InputEvent text;
    text.kind = InputEvent::Kind::Text;
    text.text = "ş";
    push(text);
    // The same event object is changed and pushed again, which works only if push() keeps its own
    // copy; the first text is still expected below.
    text.text = "1";
    push(text);
    engine.frame();
    EXPECT_EQ(Input::acceleration(), Vector3(0.2f, -0.9f, -0.3f));
    EXPECT_EQ(Input::inputString(), "ş1");
    // Events stay listed in push order: the tilt at 0, then the two texts at 1 and 2. The count is
    // asserted first because the next lines index the list.
    ASSERT_EQ(inputSystem().frameEvents().size(), 3u);
    EXPECT_EQ(inputSystem().frameEvents()[0].kind, InputEvent::Kind::Accel);
    EXPECT_EQ(inputSystem().frameEvents()[2].text, "1");
    engine.frame();
    EXPECT_EQ(Input::inputString(), "");
    EXPECT_TRUE(inputSystem().frameEvents().empty());
    EXPECT_EQ(Input::acceleration(), Vector3(0.2f, -0.9f, -0.3f)) << "the last reading stays";
}

TEST_F(InputTest, AResizeEventChangesTheScreenAtTheInputStep) {
    InputEvent e;
    e.kind = InputEvent::Kind::Resize;
    e.width = 1280;
    e.height = 720;
    push(e);
    // The resize is still queued, so the old width holds until the frame runs.
    EXPECT_EQ(Screen::width(), 1920);
    engine.frame();
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);

    // Only the width changes and the height stays 720, so one zero side is enough to have the
    // resize refused with a warning.
    e.width = 0;
    push(e);
    engine.frame();
    EXPECT_EQ(Screen::width(), 1280) << "a size without pixels is refused";
    EXPECT_TRUE(Log::contains("resize", LogLevel::Warning));
}

}  // namespace
}  // namespace oto
