// The desktop keys: each presses its on-screen control once when it goes down and releases it when
// it comes up; the steering keys steer under every scheme; R, C and Escape work the D/R buttons, the
// camera button and the pause.
#include <functional>
#include <string>

#include "controls_test_support.h"
#include "game/controls/keyboard_controls.h"
#include "game/controls/mobile_drag.h"
#include "platform/core/time.h"

namespace oto::controls_test {
namespace {

// The HUD as a level has it: the panel and the keys on the canvas, the steering groups with their
// writers, the D/R buttons, the pause panel and the drag area.
const char* kHud = R"({"name": "Level", "objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"},
   "components": [{"type": "Canvas"},
                  {"type": "button_ic",
                   "steer_left": "Canvas/Control/SteerLeft", "steer_right": "Canvas/Control/SteerRight",
                   "ok": "Canvas/Control/Arrows", "tilt": "Canvas/Control/Tilt",
                   "control": "Canvas/Control", "pauseObje": "Canvas/Pause"},
                  {"type": "KeyboardControls"}],
   "children": [
     {"name": "Control", "transform": {"type": "RectTransform"}, "children": [
       {"name": "SteerLeft", "transform": {"type": "RectTransform"}, "components": [{"type": "steer"}]},
       {"name": "SteerRight", "transform": {"type": "RectTransform"}, "components": [{"type": "steer"}]},
       {"name": "Arrows", "transform": {"type": "RectTransform"}, "components": [{"type": "ok_kontrol"}]},
       {"name": "Tilt", "transform": {"type": "RectTransform"}, "components": [{"type": "tilt"}]},
       {"name": "D", "tag": "vitesd", "transform": {"type": "RectTransform"}},
       {"name": "R", "tag": "vitesr", "transform": {"type": "RectTransform"}},
       {"name": "Lever", "tag": "manuelGear", "transform": {"type": "RectTransform"}},
       {"name": "DragArea", "transform": {"type": "RectTransform"},
        "components": [{"type": "Image"}, {"type": "MobileDrag"}]}]},
     {"name": "Pause", "active": false, "transform": {"type": "RectTransform"}}]},
  {"name": "Car",
   "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "VehicleController"},
                  {"type": "VehicleStandardInput"}]}
]})";

class KeysTest : public ControlsTest {
  protected:
    void load() {
        ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(kHud), "hud.json"));
        panel = engine->find("Canvas")->GetComponent<button_ic>();
        keys = engine->find("Canvas")->GetComponent<KeyboardControls>();
        engine->frame();
    }
    void press(KeyCode k) {
        key(k, true);
        engine->frame();
    }
    void release(KeyCode k) {
        key(k, false);
        engine->frame();
    }
    button_ic* panel = nullptr;
    KeyboardControls* keys = nullptr;
};

TEST_F(KeysTest, AHeldKeyPressesItsControlOnceAndLettingGoReleasesIt) {
    const struct {
        KeyCode key;
        const char* what;
        std::function<bool()> pressed;
        std::function<void()> undo;  // what a press would set again if the key repeated
        std::function<bool()> released;
    } cases[] = {
        {KeyCode::W, "gas", [] { return VehicleStandardInput::gaz == 1; },
         [] { VehicleStandardInput::gaz = 0; },
         [] { return VehicleStandardInput::gaz == 0 && VehicleStandardInput::fren == 0; }},
        {KeyCode::UpArrow, "gas", [] { return VehicleStandardInput::gaz == 1; },
         [] { VehicleStandardInput::gaz = 0; }, [] { return VehicleStandardInput::gaz == 0; }},
        {KeyCode::S, "brake", [] { return button_ic::frenDurumu; }, [] { button_ic::frenDurumu = false; },
         [] { return !button_ic::frenDurumu; }},
        {KeyCode::DownArrow, "brake", [] { return button_ic::frenDurumu; },
         [] { button_ic::frenDurumu = false; }, [] { return !button_ic::frenDurumu; }},
        {KeyCode::Space, "handbrake", [] { return VehicleStandardInput::elFreni == 1; },
         [] { VehicleStandardInput::elFreni = 0; }, [] { return VehicleStandardInput::elFreni == 0; }},
        {KeyCode::A, "left", [] { return ok_kontrol::sol_deger; }, [] { ok_kontrol::sol_deger = false; },
         [] { return !ok_kontrol::sol_deger && ok_kontrol::sol_deger2; }},
        {KeyCode::LeftArrow, "left", [] { return ok_kontrol::sol_deger; },
         [] { ok_kontrol::sol_deger = false; },
         [] { return !ok_kontrol::sol_deger && ok_kontrol::sol_deger2; }},
        {KeyCode::D, "right", [] { return ok_kontrol::sag_deger; }, [] { ok_kontrol::sag_deger = false; },
         [] { return !ok_kontrol::sag_deger && ok_kontrol::sag_deger2; }},
        {KeyCode::RightArrow, "right", [] { return ok_kontrol::sag_deger; },
         [] { ok_kontrol::sag_deger = false; },
         [] { return !ok_kontrol::sag_deger && ok_kontrol::sag_deger2; }},
    };
    load();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(keyName(c.key)) + " " + c.what);
        press(c.key);
        EXPECT_TRUE(c.pressed());
        c.undo();
        engine->runFrames(3);
        EXPECT_FALSE(c.pressed()) << "held: no second press";
        VehicleStandardInput::gaz = 1;  // the gas release clears both flags whatever they are
        release(c.key);
        if (std::string(c.what) != "gas")
            VehicleStandardInput::gaz = 0;
        EXPECT_TRUE(c.released());
        VehicleStandardInput::gaz = 0;
        ok_kontrol::sol_deger2 = ok_kontrol::sag_deger2 = false;
        steer::wheelAngle = 0;
        engine->runFrames(40);  // any steering winds back
    }
}

TEST_F(KeysTest, TwoKeysOfOneControlReleaseItWhenTheLastComesUp) {
    load();
    press(KeyCode::W);
    press(KeyCode::UpArrow);
    VehicleStandardInput::gaz = 0;
    engine->frame();
    EXPECT_EQ(VehicleStandardInput::gaz, 0) << "the second key does not press again";
    VehicleStandardInput::gaz = 1;
    release(KeyCode::W);
    EXPECT_EQ(VehicleStandardInput::gaz, 1) << "Up still holds it";
    release(KeyCode::UpArrow);
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
}

TEST_F(KeysTest, HoldingTheGasKeyDrivesTheCar) {
    load();
    VehicleController* car = engine->find("Car")->GetComponent<VehicleController>();
    press(KeyCode::W);
    engine->runFrames(3);
    EXPECT_EQ(car->throttleInput, 1.0f);
    release(KeyCode::W);
    engine->runFrames(3);
    EXPECT_EQ(car->throttleInput, 0.0f);
}

TEST_F(KeysTest, TheSteeringKeysTurnTheWheelLikeTheArrowsUnderEveryScheme) {
    const struct {
        int control;
        float restAngle;  // what the scheme's own writer holds once the keys let go
    } cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, -100.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        engine->prefs().SetInt("control", c.control);
        accel({0.2f, 0, -0.98f});  // the tilt scheme steers right on its own
        load();
        EXPECT_NEAR(steer::wheelAngle, c.restAngle, 1e-3f);

        key(KeyCode::A, true);
        engine->runFrames(18);  // 0.3 s at 900 degrees a second
        EXPECT_NEAR(steer::wheelAngle, 270.0f, 1e-2f);
        engine->runFrames(30);
        EXPECT_EQ(steer::wheelAngle, 500.0f) << "full lock";
        key(KeyCode::A, false);
        engine->runFrames(18);
        EXPECT_NEAR(steer::wheelAngle, 230.0f, 1e-2f) << "winds back at the same rate";
        engine->runFrames(30);
        EXPECT_NEAR(steer::wheelAngle, c.restAngle, 1e-3f) << "the scheme has the wheel again";

        key(KeyCode::D, true);
        engine->runFrames(60);
        EXPECT_EQ(steer::wheelAngle, -500.0f);
        key(KeyCode::D, false);
        engine->runFrames(60);
        EXPECT_NEAR(steer::wheelAngle, c.restAngle, 1e-3f);
        resetControlStatics();
        button_ic::instance = panel;  // still the level's panel until the next load replaces it
    }
}

TEST_F(KeysTest, RSwapsDriveAndReverseOnlyWithTheAutomaticGearbox) {
    load();
    press(KeyCode::R);
    EXPECT_TRUE(panel->vitesDurumu);
    EXPECT_FALSE(engine->find("Canvas/Control/D", true)->activeSelf());
    EXPECT_TRUE(engine->find("Canvas/Control/R", true)->activeSelf());
    engine->runFrames(5);
    EXPECT_TRUE(panel->vitesDurumu) << "held: one swap";
    release(KeyCode::R);
    press(KeyCode::R);
    EXPECT_FALSE(panel->vitesDurumu);
    EXPECT_TRUE(engine->find("Canvas/Control/D", true)->activeSelf());
    release(KeyCode::R);

    engine->prefs().SetInt("manuelGear", 1);
    load();
    press(KeyCode::R);
    EXPECT_FALSE(panel->vitesDurumu);
    EXPECT_FALSE(engine->find("Canvas/Control/R", true)->activeSelf()) << "no D/R in manual mode";
}

TEST_F(KeysTest, CIsTheCameraButton) {
    load();
    MobileDrag* drag = engine->find("Canvas/Control/DragArea")->GetComponent<MobileDrag>();
    EXPECT_EQ(keys->drag.get(), drag);
    press(KeyCode::C);
    EXPECT_EQ(drag->nextCamIndex, 1);
    engine->runFrames(5);
    EXPECT_EQ(drag->nextCamIndex, 1);
    release(KeyCode::C);
    press(KeyCode::C);
    release(KeyCode::C);
    press(KeyCode::C);
    EXPECT_EQ(drag->nextCamIndex, 0);
}

TEST_F(KeysTest, EscapePausesAndContinuesAndTheDrivingKeysRestWhilePaused) {
    load();
    press(KeyCode::W);  // held into the pause
    press(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine->find("Canvas/Pause", true)->activeSelf());
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FALSE(engine->find("Canvas/Control", true)->activeSelf());
    release(KeyCode::Escape);

    release(KeyCode::W);
    EXPECT_EQ(VehicleStandardInput::gaz, 0) << "a release always goes through";
    press(KeyCode::S);
    EXPECT_FALSE(button_ic::frenDurumu) << "the pedals are hidden";
    press(KeyCode::R);
    EXPECT_FALSE(panel->vitesDurumu);

    press(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine->find("Canvas/Pause", true)->activeSelf());
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_TRUE(engine->find("Canvas/Control", true)->activeSelf());
    EXPECT_FALSE(button_ic::frenDurumu) << "S was pressed while hidden: no late press";
    release(KeyCode::S);
    press(KeyCode::S);
    EXPECT_TRUE(button_ic::frenDurumu);
}

TEST_F(KeysTest, WithoutAPanelTheKeysDoNothing) {
    GameObject* go = GameObject::Create("Keys");
    go->AddComponent<KeyboardControls>();
    engine->frame();
    press(KeyCode::W);
    press(KeyCode::Escape);
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace oto::controls_test
