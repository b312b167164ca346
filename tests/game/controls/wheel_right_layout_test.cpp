// "Steering wheel on the right": the wheel's square (drawing and touch area) is mirrored onto the
// right edge, and the pedal-side controls go to the left edge; with the wheel on the left nothing
// moves. A full-screen ad covers the wheel: it is not drawn over the ad and does not turn under it.
#include "controls_test_support.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect_transform.h"

namespace oto::controls_test {
namespace {

// A HUD with both wheels and two pedal-side controls: the gas pedal in the bottom right corner and
// the drag area between the wheel and the pedals.
const char* kHud = R"({"name": "Level", "objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"},
   "components": [{"type": "Canvas", "matchWidthOrHeight": 1},
                  {"type": "button_ic",
                   "steer_left": "Canvas/Control/SteerLeft", "steer_right": "Canvas/Control/SteerRight",
                   "control": "Canvas/Control",
                   "sideControls": ["Canvas/Control/Gas", "Canvas/Control/DragArea"]}],
   "children": [
     {"name": "Control", "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                       "sizeDelta": [0, 0]},
      "children": [
       {"name": "SteerLeft", "transform": {"type": "RectTransform"}, "components": [{"type": "steer"}]},
       {"name": "SteerRight", "transform": {"type": "RectTransform"},
        "components": [{"type": "steer", "rightLayout": true}]},
       {"name": "Gas", "transform": {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0],
                                     "pivot": [1, 0], "anchoredPosition": [-40, 40], "sizeDelta": [180, 270]}},
       {"name": "DragArea", "transform": {"type": "RectTransform", "anchorMin": [0.27, 0],
                                          "anchorMax": [0.66, 0.72], "sizeDelta": [0, 0]}}]}]}
]})";

class RightLayoutTest : public ControlsTest {
  protected:
    void load(int scheme, int w = 1920, int h = 1080) {
        engine->setScreenSize(w, h);
        engine->prefs().SetInt("control", scheme);
        ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(kHud), "hud.json"));
        engine->frame();
    }
    steer* wheel(const char* group) {
        return engine->find(std::string("Canvas/Control/") + group, true)->GetComponent<steer>();
    }
    Rect screenRect(const char* path) {
        auto* rt =
            dynamic_cast<RectTransform*>(engine->find(std::string("Canvas/Control/") + path)->transform());
        return rt->screenRect();
    }
};

TEST_F(RightLayoutTest, TheWheelsSquareIsMirroredOntoTheRightEdge) {
    struct Case {
        int w, h;
        float x;  // the right wheel's left edge, GUI pixels
    };
    // clang-format off
    for (Case c : {Case{1920, 1080, 1920 - 480 - 14.4f}, Case{2400, 1080, 2400 - 600 - 18.0f},
                   Case{1280, 960, 1280 - 320 - 9.6f}}) {
        // clang-format on
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        load(1, c.w, c.h);
        steer* s = wheel("SteerRight");
        EXPECT_NEAR(s->wheelPosition.x, c.x, 1e-3f);
        EXPECT_NEAR(s->wheelPosition.x + s->wheelPosition.width + (c.w - c.w / 4.0f) * 0.01f, float(c.w),
                    1e-3f)
            << "as far in from the right edge as the left wheel is from the left";
        EXPECT_NEAR(s->wheelCenter.x, c.x + c.w / 8.0f, 1e-3f);
        EXPECT_TRUE(s->isOnWheel(s->wheelCenter));
        EXPECT_FALSE(s->isOnWheel({c.w / 8.0f, s->wheelCenter.y})) << "the left corner is free";
    }
}

TEST_F(RightLayoutTest, AFingerOnTheRightWheelSteersAndTheLeftCornerDoesNot) {
    load(1);
    steer* s = wheel("SteerRight");
    touch(1, TouchPhase::Began, {254, 245});  // where the left layout's wheel would be
    engine->frame();
    EXPECT_FALSE(steer::wheelBeingHeld);
    touch(1, TouchPhase::Ended, {254, 245});
    engine->frame();
    const Vector2 threeOClock = s->wheelCenter + Vector2(200, 0);
    touch(2, TouchPhase::Began, threeOClock);
    engine->frame();
    EXPECT_TRUE(steer::wheelBeingHeld);
    touch(2, TouchPhase::Moved, s->wheelCenter + Vector2(1, -200));  // just right of six o'clock
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, -90, 0.5f) << "three to six o'clock on the right half turns right";
}

TEST_F(RightLayoutTest, ThePedalSideGoesLeftOnlyWithTheWheelOnTheRight) {
    load(0);
    const Rect gasLeftLayout = screenRect("Gas");
    const Rect dragLeftLayout = screenRect("DragArea");
    EXPECT_NEAR(gasLeftLayout.xMax(), 1920 - 40, 0.5f);

    load(1);
    const Rect gas = screenRect("Gas");
    const Rect drag = screenRect("DragArea");
    EXPECT_NEAR(gas.xMin(), 40, 0.5f) << "the gas pedal at the left edge";
    EXPECT_NEAR(gas.yMin(), gasLeftLayout.yMin(), 0.5f);
    EXPECT_NEAR(gas.width, gasLeftLayout.width, 0.5f);
    EXPECT_NEAR(drag.xMin(), 1920 - dragLeftLayout.xMax(), 0.5f);
    EXPECT_NEAR(drag.xMax(), 1920 - dragLeftLayout.xMin(), 0.5f);
    const Rect w = wheel("SteerRight")->wheelPosition;
    EXPECT_LE(drag.xMax(), w.x) << "the drag area keeps off the wheel";
}

TEST_F(RightLayoutTest, AFullScreenAdCoversTheWheel) {
    load(0);
    steer* s = wheel("SteerLeft");
    s->wheelTexture = Texture::Create(4, 4);
    engine->frame();
    EXPECT_EQ(GUI::commands().size(), 1u);

    engine->broadcastApplicationPause(true);  // what the ad does as it comes up
    engine->frame();
    EXPECT_TRUE(GUI::commands().empty()) << "nothing drawn over the ad";
    touch(1, TouchPhase::Began, s->wheelCenter + Vector2(200, 0));
    engine->frame();
    touch(1, TouchPhase::Moved, s->wheelCenter + Vector2(0, -200));
    engine->frame();
    EXPECT_FALSE(steer::wheelBeingHeld);
    EXPECT_EQ(steer::wheelAngle, 0.0f) << "a finger on the ad does not turn the wheel";
    touch(1, TouchPhase::Ended, s->wheelCenter);
    engine->frame();

    engine->broadcastApplicationPause(false);
    engine->frame();
    EXPECT_EQ(GUI::commands().size(), 1u);
}

}  // namespace
}  // namespace oto::controls_test
