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

// Drives the HUD through queued key events. The panel, the pedals and the steering keep much of
// their state in statics, so tests plant values there to see whether a key writes them again.
class KeysTest : public ControlsTest {
  protected:
    void load() {
        // The scene is built afresh from kHud each time, so a test may call load() again after
        // changing a pref that the panel reads at start.
        ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(kHud), "hud.json"));
        panel = engine->find("Canvas")->GetComponent<button_ic>();
        keys = engine->find("Canvas")->GetComponent<KeyboardControls>();
        // Lets the components start, and also takes in events queued before load(), such as the
        // acceleration in the steering test.
        engine->frame();
    }
    // Runs one frame itself, so a press followed by runFrames(3) has held the key for four frames.
    // Tests that need an exact hold time queue the event with key() instead.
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
    // pressed and released read the static that the key's control writes, and undo clears it
    // behind the key's back. A control that pressed again while held would set it once more and be
    // caught.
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
    };
    load();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(keyName(c.key)) + " " + c.what);
        press(c.key);
        EXPECT_TRUE(c.pressed());
        c.undo();
        engine->runFrames(3);
        EXPECT_FALSE(c.pressed()) << "held: no second press";
        // Undo has already cleared the flag, so without this a gas release would have nothing to
        // clear and its check would pass whatever it did.
        VehicleStandardInput::gaz = 1;  // the gas release clears both flags whatever they are
        release(c.key);
        // The other keys don't release the gas, so the 1 planted above has to be taken back by
        // hand.
        if (std::string(c.what) != "gas")
            VehicleStandardInput::gaz = 0;
        EXPECT_TRUE(c.released());
        VehicleStandardInput::gaz = 0;
        ok_kontrol::sol_deger2 = ok_kontrol::sag_deger2 = false;
        steer::wheelAngle = 0;
        engine->runFrames(40);  // any steering winds back
    }
    // The steering keys turn the keys' own wheel (no arrow button is pressed for them): held while
    // the key is, let go when it comes up.
    const struct {
        // The sign turns both directions into one check: a left turn makes wheelAngle positive and
        // a right turn makes it negative, so the product is above zero for either.
        KeyCode key;
        bool KeyboardControls::*held;
        float sign;
    } steering[] = {{KeyCode::A, &KeyboardControls::leftHeld, 1.0f},
                    {KeyCode::LeftArrow, &KeyboardControls::leftHeld, 1.0f},
                    {KeyCode::D, &KeyboardControls::rightHeld, -1.0f},
                    {KeyCode::RightArrow, &KeyboardControls::rightHeld, -1.0f}};
    for (const auto& c : steering) {
        SCOPED_TRACE(keyName(c.key));
        press(c.key);
        engine->runFrames(3);
        EXPECT_TRUE(keys->*c.held);
        EXPECT_GT(steer::wheelAngle * c.sign, 0.0f);
        EXPECT_FALSE(ok_kontrol::sol_deger || ok_kontrol::sag_deger) << "the arrows are not pressed";
        release(c.key);
        EXPECT_FALSE(keys->*c.held);
        // 40 frames are 0.67 s, and winding back at 900 degrees a second covers 600 degrees in
        // that time, more than the full lock of 500. The exact zero below means that it stops at
        // the centre and doesn't swing past it.
        engine->runFrames(40);
        EXPECT_EQ(steer::wheelAngle, 0.0f) << "wound back";
    }
}

// W and Up work the same gas pedal, so the pedal has to follow the pair and not each key by
// itself.
TEST_F(KeysTest, TwoKeysOfOneControlReleaseItWhenTheLastComesUp) {
    load();
    press(KeyCode::W);
    press(KeyCode::UpArrow);
    // Cleared while both keys are down: a second press by either one would show as a 1 after the
    // next frame.
    VehicleStandardInput::gaz = 0;
    engine->frame();
    EXPECT_EQ(VehicleStandardInput::gaz, 0) << "the second key does not press again";
    // Put back to 1 so that a release sent too early, when W comes up with Up still down, would
    // show as a 0.
    VehicleStandardInput::gaz = 1;
    release(KeyCode::W);
    EXPECT_EQ(VehicleStandardInput::gaz, 1) << "Up still holds it";
    release(KeyCode::UpArrow);
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
}

// Follows the gas the whole way: the key sets the static pedal state, VehicleStandardInput turns
// that into the car's input, and the test reads throttleInput on the controller.
TEST_F(KeysTest, HoldingTheGasKeyDrivesTheCar) {
    load();
    VehicleController* car = engine->find("Car")->GetComponent<VehicleController>();
    press(KeyCode::W);
    // Frames last 1/60 s here, shorter than the 0.02 s physics step, so a single frame may run no
    // step at all. Three frames span 0.05 s and contain at least two.
    engine->runFrames(3);
    EXPECT_GT(car->throttleInput, 0.4f) << "gas at once, lightly";
    engine->runFrames(60);
    EXPECT_EQ(car->throttleInput, 1.0f);
    release(KeyCode::W);
    engine->runFrames(3);
    EXPECT_EQ(car->throttleInput, 0.0f);
}

TEST_F(KeysTest, TheSteeringKeysTurnTheWheelLikeAThumbUnderEveryScheme) {
    const struct {
        int control;
        float restAngle;  // what the scheme's own writer holds once the keys let go
    } cases[] = {{0, 0.0f}, {1, 0.0f}, {2, 0.0f}, {3, -100.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        engine->prefs().SetInt("control", c.control);
        // Queued for all four schemes before the load, but it moves the wheel under scheme 3
        // alone: 0.2 on x comes out as a rest angle of -100, while the others stay at 0.
        accel({0.2f, 0, -0.98f});  // the tilt scheme steers right on its own
        load();
        EXPECT_NEAR(steer::wheelAngle, c.restAngle, 1e-3f);

        // Queued with key() and not press(), so that no extra frame slips in and the frame counts
        // below are exact hold times.
        key(KeyCode::A, true);
        engine->runFrames(6);  // 0.1 s: a small correction, far less than the arrows' 90 degrees
        // The rate starts at about 270 degrees a second and grows, so 0.1 s gives a little over 27
        // degrees. The arrows' constant 900 would give 90.
        EXPECT_GT(steer::wheelAngle, 20.0f);
        EXPECT_LT(steer::wheelAngle, 40.0f);
        engine->runFrames(12);  // 0.3 s: faster now
        EXPECT_GT(steer::wheelAngle, 120.0f);
        EXPECT_LT(steer::wheelAngle, 200.0f);
        engine->runFrames(42);  // 1 s in all
        // An exact comparison, because the angle is held at the limit once it gets there, however
        // long the key stays down.
        EXPECT_EQ(steer::wheelAngle, 500.0f) << "full lock";
        key(KeyCode::A, false);
        engine->runFrames(18);
        // 18 frames are 0.3 s, and 0.3 * 900 = 270 degrees taken off 500 leaves 230.
        EXPECT_NEAR(steer::wheelAngle, 230.0f, 1e-2f) << "winds back at the arrows' rate";
        // Another 0.5 s is worth 450 degrees, enough to get from 230 down to any of the rest
        // angles, -100 included.
        engine->runFrames(30);
        EXPECT_NEAR(steer::wheelAngle, c.restAngle, 1e-3f) << "the scheme has the wheel again";

        key(KeyCode::D, true);
        engine->runFrames(60);
        EXPECT_EQ(steer::wheelAngle, -500.0f);
        key(KeyCode::D, false);
        engine->runFrames(60);
        EXPECT_NEAR(steer::wheelAngle, c.restAngle, 1e-3f);
        // Statics outlive a scene load, so without this the angle and pedal state of one row would
        // leak into the next.
        Registry::get().resetStatics();  // the next row starts from the game's start values
        // The reset also clears this pointer while the old scene is still alive, so it is pointed
        // back at the panel by hand.
        button_ic::instance = panel;     // still the level's panel until the next load replaces it
    }
}

// Calls the static curve functions directly with a hold time in seconds, so no scene is loaded.
// Where a row's low and high bounds are equal the value must be exact: after 0.5 s the brake is at
// 1 and the steering at 900, while the gas is still short of the floor.
TEST_F(KeysTest, TheThumbsRatesAndPedalTravelGrowWithTheHold) {
    const struct {
        float held;
        float gasLo, gasHi, brakeLo, brakeHi, rateLo, rateHi;
    } cases[] = {
        {0.0f, 0.44f, 0.46f, 0.59f, 0.61f, 269.0f, 271.0f},  // a first touch
        {0.2f, 0.50f, 0.65f, 0.80f, 0.95f, 500.0f, 600.0f},
        {0.5f, 0.80f, 0.98f, 1.0f, 1.0f, 900.0f, 900.0f},
        {2.0f, 1.0f, 1.0f, 1.0f, 1.0f, 900.0f, 900.0f},  // floored, full rate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        EXPECT_GE(KeyboardControls::GasTravel(c.held), c.gasLo);
        EXPECT_LE(KeyboardControls::GasTravel(c.held), c.gasHi);
        EXPECT_GE(KeyboardControls::BrakeTravel(c.held), c.brakeLo);
        EXPECT_LE(KeyboardControls::BrakeTravel(c.held), c.brakeHi);
        EXPECT_GE(KeyboardControls::SteerRate(c.held), c.rateLo);
        EXPECT_LE(KeyboardControls::SteerRate(c.held), c.rateHi);
    }
}

TEST_F(KeysTest, HeldPedalKeysRollThePedalsDownAndLettingGoGivesTheTouchPedalsBack) {
    load();
    VehicleController* car = engine->find("Car")->GetComponent<VehicleController>();
    press(KeyCode::W);
    // With the frame inside press() this is 0.05 s of holding, early enough for the travel to be
    // near its starting 0.45.
    engine->runFrames(2);
    EXPECT_GT(car->throttleInput, 0.4f);
    EXPECT_LT(car->throttleInput, 0.6f) << "a key just pressed is a light touch";
    engine->runFrames(60);
    EXPECT_EQ(car->throttleInput, 1.0f) << "held, it floors the pedal";
    release(KeyCode::W);
    // gasTravel is a static shared by the key and the on-screen pedal. If the release left it at a
    // light touch, the next finger on the pedal would start from there.
    EXPECT_EQ(VehicleStandardInput::gasTravel, 1.0f) << "the on-screen pedal floors at once again";

    press(KeyCode::S);
    engine->runFrames(2);
    EXPECT_GT(car->brakeInput, 0.55f);
    EXPECT_LT(car->brakeInput, 0.8f);
    // Half as many frames as the gas was given, because the brake's travel reaches the floor
    // sooner.
    engine->runFrames(30);
    EXPECT_EQ(car->brakeInput, 1.0f);
    release(KeyCode::S);
    EXPECT_EQ(VehicleStandardInput::brakeTravel, 1.0f);

    // The on-screen pedal is not a thumb: pressed, it is floored from the first step.
    panel->Gaz();
    // The same short time that left the W key below 0.6, so reaching 1 shows that the button skips
    // the gradual travel.
    engine->runFrames(2);
    EXPECT_EQ(car->throttleInput, 1.0f);
    panel->Gaz_Cek();
}

TEST_F(KeysTest, RSwapsDriveAndReverseOnlyWithTheAutomaticGearbox) {
    load();
    press(KeyCode::R);
    // True stands for reverse: the D button goes away and the R button takes its place.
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

    // The pref is written first and the level loaded again, because the panel takes its gearbox
    // mode from it while loading.
    engine->prefs().SetInt("manuelGear", 1);
    load();
    press(KeyCode::R);
    EXPECT_FALSE(panel->vitesDurumu);
    EXPECT_FALSE(engine->find("Canvas/Control/R", true)->activeSelf()) << "no D/R in manual mode";
}

TEST_F(KeysTest, TIsTheTopViewButtonOutsideTheCameraCycle) {
    load();
    MobileDrag* drag = engine->find("Canvas/Control/DragArea")->GetComponent<MobileDrag>();
    press(KeyCode::C);
    release(KeyCode::C);
    // Moves off view 0 first. Otherwise, coming back from the top view to the player's own view
    // would look the same as falling back to the first one.
    ASSERT_EQ(drag->nextCamIndex, 1);
    press(KeyCode::T);
    EXPECT_EQ(drag->nextCamIndex, MobileDrag::kTopView);
    engine->runFrames(5);
    EXPECT_EQ(drag->nextCamIndex, MobileDrag::kTopView) << "held: one press";
    release(KeyCode::T);
    press(KeyCode::T);
    release(KeyCode::T);
    EXPECT_EQ(drag->nextCamIndex, 1) << "again: back to the view the player had";
    press(KeyCode::T);
    release(KeyCode::T);
    // From view 1 the camera button would normally go on to the next view. Pressed from above it
    // gives 1, so it spends that press on returning.
    press(KeyCode::C);
    release(KeyCode::C);
    EXPECT_EQ(drag->nextCamIndex, 1) << "the camera button also leaves the view from above";
}

TEST_F(KeysTest, CIsTheCameraButton) {
    load();
    MobileDrag* drag = engine->find("Canvas/Control/DragArea")->GetComponent<MobileDrag>();
    // The scene sets no reference for this component, so it must have found the drag area itself.
    EXPECT_EQ(keys->drag.get(), drag);
    press(KeyCode::C);
    EXPECT_EQ(drag->nextCamIndex, 1);
    engine->runFrames(5);
    EXPECT_EQ(drag->nextCamIndex, 1);
    release(KeyCode::C);
    press(KeyCode::C);
    release(KeyCode::C);
    press(KeyCode::C);
    // The third press wraps round to 0, so the cycle holds three views, with the top view not
    // among them.
    EXPECT_EQ(drag->nextCamIndex, 0);
}

TEST_F(KeysTest, EscapePausesAndContinuesAndTheDrivingKeysRestWhilePaused) {
    load();
    // Kept down across the pause, to check that a key pressed before it can still be let go during
    // it.
    press(KeyCode::W);  // held into the pause
    press(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine->find("Canvas/Pause", true)->activeSelf());
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FALSE(engine->find("Canvas/Control", true)->activeSelf());
    release(KeyCode::Escape);

    // If the release were dropped along with the presses, the gas would still be on when the game
    // continues, with no key held.
    release(KeyCode::W);
    EXPECT_EQ(VehicleStandardInput::gaz, 0) << "a release always goes through";
    // Not released until after the game continues, so the same hold also tests that a press
    // ignored during the pause is not made up for later.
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
    // A new press needs the key to come up first; from then on S brakes as usual.
    release(KeyCode::S);
    press(KeyCode::S);
    EXPECT_TRUE(button_ic::frenDurumu);
}

// Builds a bare object with just the keys and never calls load(), so there is no button_ic to
// work. Both a pedal key and the pause key are tried, as they act on different state.
TEST_F(KeysTest, WithoutAPanelTheKeysDoNothing) {
    GameObject* go = GameObject::Create("Keys");
    go->AddComponent<KeyboardControls>();
    engine->frame();
    press(KeyCode::W);
    press(KeyCode::Escape);
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(KeysTest, WithTheManualGearboxTheShiftKeysWorkTheLeverAndRSwapsReverseAndFirst) {
    engine->prefs().SetInt("manuelGear", 1);
    std::string hud = kHud;
    const std::string carInput = R"({"type": "VehicleStandardInput"})";
    // Adds a GearBox to the car by splicing it in after the input component. carInput must match
    // the text in kHud exactly: if it isn't found, replace() gets an out-of-range position and
    // throws.
    hud.replace(hud.find(carInput), carInput.size(), carInput + R"(, {"type": "GearBox"})");
    ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(hud), "hud.json"));
    // load() isn't used because it would parse the plain kHud again and lose the added gearbox.
    panel = engine->find("Canvas")->GetComponent<button_ic>();
    engine->frame();
    ASSERT_TRUE(panel->isManuel);
    // E and left Shift go up, Q and left Control go down. R takes first to reverse, reverse to
    // first and neutral to reverse. The gears run 0, 1, 2, 3, 2, 1, -1, 1, 0, -1, and the last Q
    // stays at -1 because the lever ends there.
    const struct {
        KeyCode key;
        int gear;  // after the key went down (and was held a few frames)
    } steps[] = {
        {KeyCode::E, 1},           {KeyCode::LeftShift, 2}, {KeyCode::E, 3}, {KeyCode::Q, 2},
        {KeyCode::LeftControl, 1}, {KeyCode::R, -1},        {KeyCode::R, 1}, {KeyCode::Q, 0},
        {KeyCode::R, -1},          {KeyCode::Q, -1},
    };
    for (const auto& step : steps) {
        press(step.key);
        // Held for a few frames so that a key repeating its shift would overshoot the expected
        // gear.
        engine->runFrames(3);
        EXPECT_EQ(GearBox::manuelGear, step.gear) << keyName(step.key);
        release(step.key);
    }
    // Shifting is driving: not while paused.
    press(KeyCode::Escape);
    release(KeyCode::Escape);
    press(KeyCode::E);
    // Unpaused, E would have moved the lever from reverse to neutral, so an unchanged -1 means
    // that the press was ignored.
    EXPECT_EQ(GearBox::manuelGear, -1);
    release(KeyCode::E);

    // The automatic gearbox has no lever: the shift keys do nothing.
    engine->prefs().SetInt("manuelGear", 0);
    // The plain HUD loaded next has no GearBox to set the gear, so the static is put to neutral by
    // hand.
    GearBox::manuelGear = 0;
    load();
    press(KeyCode::E);
    EXPECT_EQ(GearBox::manuelGear, 0);
}

TEST_F(KeysTest, EscapeDoesNotPauseALevelThatHasEnded) {
    load();
    // The controls are hidden while the game isn't paused, and this is how Escape tells an ended
    // level from a running one. During a pause they are hidden as well, but there Escape has to
    // bring them back.
    engine->find("Canvas/Control")->SetActive(false);  // the level's end (or the loading panel) hid them
    press(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine->find("Canvas/Pause", true)->activeSelf());
    EXPECT_FALSE(engine->find("Canvas/Control", true)->activeSelf()) << "nothing comes back";
}

}  // namespace
}  // namespace oto::controls_test
