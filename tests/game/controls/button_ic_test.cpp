// The in-car panel's pedal, handbrake, drive/reverse and arrow handlers, and its brake copy, alone
// and pressed by fingers on the panel's buttons.
#include "controls_test_support.h"

namespace oto::controls_test {
namespace {

// Drives the in-car panel in two ways: by calling its handlers directly, and by touching the
// buttons of a small level whose JSON names those handlers. A handler writes static flags, which
// the vehicle's input component turns into throttle, brake and handbrake at a physics step. The
// brake takes a longer path, since the pedal sets the panel's own flag and the panel's update
// copies it across. Touches are handled after a frame's physics step, so a press shows in the
// flags in that frame and on the car in the next.
class PanelTest : public ControlsTest {
  protected:
    // The same 0.02 frame as the scene tests below, where one frame has to bring one physics step.
    PanelTest() : ControlsTest(0.02) {}
    void SetUp() override {
        ControlsTest::SetUp();
        GameObject* go = GameObject::Create("Panel");
        panel = go->AddComponent<button_ic>();
    }
    button_ic* panel = nullptr;
};

// One row of the gas pedal table: the gear state before the press, then the two flags expected
// after it.
struct GasCase {
    const char* what;
    bool isManuel;
    int manuelGear;
    bool vitesDurumu;
    int gaz, fren;
};

// With the manual box the sign of the gear decides: above 0 sets gaz, below 0 sets fren, and 0
// sets neither. Without it vitesDurumu decides, false for gaz and true for fren. Each mode ignores
// the other's setting, so manual gear 3 with R showing still gives gaz.
TEST_F(PanelTest, GasFollowsTheGearBoxOrTheDriveReverseChoice) {
    const GasCase cases[] = {
        {"automatic, drive", false, 0, false, 1, 0},
        {"automatic, reverse", false, 0, true, 0, 1},
        {"automatic ignores the manual gear", false, -1, false, 1, 0},
        {"manual, neutral does nothing", true, 0, false, 0, 0},
        {"manual, neutral with R showing", true, 0, true, 0, 0},
        {"manual, first gear", true, 1, false, 1, 0},
        {"manual, fifth gear", true, 5, false, 1, 0},
        {"manual ignores D/R", true, 3, true, 1, 0},
        {"manual, reverse gear", true, -1, false, 0, 1},
    };
    for (const GasCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The flags are static, so a value left by an earlier row could hide a handler that sets
        // nothing.
        VehicleStandardInput::gaz = VehicleStandardInput::fren = 0;
        panel->isManuel = c.isManuel;
        panel->vitesDurumu = c.vitesDurumu;
        GearBox::manuelGear = c.manuelGear;
        panel->Gaz();
        EXPECT_EQ(VehicleStandardInput::gaz, c.gaz);
        EXPECT_EQ(VehicleStandardInput::fren, c.fren);
        panel->Gaz_Cek();
        EXPECT_EQ(VehicleStandardInput::gaz, 0);
        EXPECT_EQ(VehicleStandardInput::fren, 0);
    }
}

// The pedal picks its flag at the moment of the press. A change to reverse under a held pedal
// leaves gaz at 1, and fren is set at the next press.
TEST_F(PanelTest, TheGearIsLatchedWhenTheGasGoesDown) {
    panel->Gaz();
    panel->Vites_D();  // switch to reverse with the pedal held
    EXPECT_EQ(VehicleStandardInput::gaz, 1);
    EXPECT_EQ(VehicleStandardInput::fren, 0);
    panel->Gaz_Cek();
    panel->Gaz();
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
    EXPECT_EQ(VehicleStandardInput::fren, 1);

    // Release clears both flags even after the gear changed under the held pedal.
    VehicleStandardInput::gaz = 1;
    // The panel is in reverse here while gaz is the flag set, so a release that cleared just the
    // current gear's flag would leave the car driving.
    panel->Gaz_Cek();
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
    EXPECT_EQ(VehicleStandardInput::fren, 0);
}

// Letting go of an arrow does two things: it clears the held flag and sets the returning one,
// which makes the wheel wind back.
TEST_F(PanelTest, HandbrakeAndArrowHandlersSetTheirFlags) {
    panel->El_Fren();
    EXPECT_EQ(VehicleStandardInput::elFreni, 1);
    panel->El_Fren_Cek();
    EXPECT_EQ(VehicleStandardInput::elFreni, 0);

    panel->Sol();
    EXPECT_TRUE(ok_kontrol::sol_deger);
    panel->Sol_Cek();
    EXPECT_FALSE(ok_kontrol::sol_deger);
    EXPECT_TRUE(ok_kontrol::sol_deger2);
    panel->Sag();
    EXPECT_TRUE(ok_kontrol::sag_deger);
    panel->Sag_Cek();
    EXPECT_FALSE(ok_kontrol::sag_deger);
    EXPECT_TRUE(ok_kontrol::sag_deger2);
}

// A handler belongs to the button that is showing: pressing D hides D, shows R and selects
// reverse, and pressing R undoes it.
TEST_F(PanelTest, DriveAndReverseButtonsSwapEachOther) {
    GameObject* d = GameObject::Create("D");
    GameObject* r = GameObject::Create("R");
    r->SetActive(false);
    panel->vites_d = d;
    panel->vites_r = r;
    panel->Vites_D();
    EXPECT_TRUE(panel->vitesDurumu) << "now in reverse";
    EXPECT_FALSE(d->activeSelf());
    EXPECT_TRUE(r->activeSelf());
    panel->Vites_R();
    EXPECT_FALSE(panel->vitesDurumu);
    EXPECT_TRUE(d->activeSelf());
    EXPECT_FALSE(r->activeSelf());

    panel->vites_d = nullptr;
    panel->vites_r = nullptr;
    panel->Vites_D();  // a level without the buttons still switches
    EXPECT_TRUE(panel->vitesDurumu);
}

// The light switches inside the handler, while the brake value waits for the panel's next update.
// That update writes the value in both directions, so the panel owns it and a 1 set from elsewhere
// lasts until the next frame.
TEST_F(PanelTest, TheBrakePedalShowsTheBrakeLightAndIsCopiedEveryFrame) {
    GameObject* light = GameObject::Create("Stop");
    light->SetActive(false);
    panel->stop = light;
    engine->frame();

    panel->Fren();
    EXPECT_TRUE(button_ic::frenDurumu);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_EQ(VehicleStandardInput::brake, 0) << "copied in the panel's frame update";
    engine->frame();
    EXPECT_EQ(VehicleStandardInput::brake, 1);

    panel->Fren_Cek();
    EXPECT_FALSE(light->activeSelf());
    engine->frame();
    EXPECT_EQ(VehicleStandardInput::brake, 0);

    // Anything written to the flag directly is overwritten by the copy.
    VehicleStandardInput::brake = 1;
    engine->frame();
    EXPECT_EQ(VehicleStandardInput::brake, 0);

    panel->stop = nullptr;
    panel->Fren();  // no brake light in this level: skipped
    panel->Fren_Cek();
}

// Start resets the panel's state and reads manuelGear from the preferences, so the preference has
// to be stored before the panel's first frame.
TEST_F(PanelTest, StartPutsThePanelInDriveWithTheBrakeUpAndReadsTheGearSetting) {
    engine->frame();
    // One panel per level: the next level's panel registers once this one is gone.
    Destroy(panel);
    engine->frame();
    GameObject* go = GameObject::Create("Panel2");
    // Kept inactive so that start waits until the field, the static flag and the preference hold
    // values it must change or read.
    go->SetActive(false);
    auto* fresh = go->AddComponent<button_ic>();
    fresh->vitesDurumu = true;
    button_ic::frenDurumu = true;
    engine->prefs().SetInt("manuelGear", 1);
    go->SetActive(true);
    engine->frame();
    EXPECT_FALSE(fresh->vitesDurumu);
    EXPECT_FALSE(button_ic::frenDurumu);
    EXPECT_TRUE(fresh->isManuel);

    engine->prefs().SetInt("manuelGear", 0);
    Destroy(fresh);
    // Lets the destroyed panel go before another one is added.
    engine->frame();
    GameObject* go3 = GameObject::Create("Panel3");
    auto* automatic = go3->AddComponent<button_ic>();
    engine->frame();
    EXPECT_FALSE(automatic->isManuel);
}

// The panel, its pedals and the car, as a level's scene wires them.
const char* kLevel = R"({"name": "Level", "objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"},
   "components": [{"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5},
                  {"type": "button_ic", "vites_d": "Canvas/D", "vites_r": "Canvas/R", "stop": "Car/Stop"}],
   "children": [
     {"name": "Gas", "transform": {"type": "RectTransform", "anchoredPosition": [800, -300], "sizeDelta": [150, 250]},
      "components": [{"type": "Image"},
                     {"type": "Button",
                      "onPressCalls": [{"target": "Canvas", "component": "button_ic", "method": "Gaz"}],
                      "onReleaseCalls": [{"target": "Canvas", "component": "button_ic", "method": "Gaz_Cek"}]}]},
     {"name": "Brake", "transform": {"type": "RectTransform", "anchoredPosition": [550, -300], "sizeDelta": [200, 150]},
      "components": [{"type": "Image"},
                     {"type": "Button",
                      "onPressCalls": [{"target": "Canvas", "component": "button_ic", "method": "Fren"}],
                      "onReleaseCalls": [{"target": "Canvas", "component": "button_ic", "method": "Fren_Cek"}]}]},
     {"name": "Handbrake", "transform": {"type": "RectTransform", "anchoredPosition": [550, -50], "sizeDelta": [150, 150]},
      "components": [{"type": "Image"},
                     {"type": "Button",
                      "onPressCalls": [{"target": "Canvas", "component": "button_ic", "method": "El_Fren"}],
                      "onReleaseCalls": [{"target": "Canvas", "component": "button_ic", "method": "El_Fren_Cek"}]}]},
     {"name": "D", "transform": {"type": "RectTransform", "anchoredPosition": [300, -300], "sizeDelta": [120, 120]},
      "components": [{"type": "Image"},
                     {"type": "Button",
                      "onClickCalls": [{"target": "Canvas", "component": "button_ic", "method": "Vites_D"}]}]},
     {"name": "R", "active": false,
      "transform": {"type": "RectTransform", "anchoredPosition": [300, -300], "sizeDelta": [120, 120]},
      "components": [{"type": "Image"},
                     {"type": "Button",
                      "onClickCalls": [{"target": "Canvas", "component": "button_ic", "method": "Vites_R"}]}]}
   ]},
  {"name": "Car",
   "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "VehicleController"},
                  {"type": "VehicleStandardInput"}],
   "children": [{"name": "Stop", "active": false}]}
]})";

// Loads the level above and plays it with fingers, so the path from touch to car input is tested
// whole.
class PanelSceneTest : public ControlsTest {
  protected:
    PanelSceneTest() : ControlsTest(0.02) {}
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(kLevel), "level.json"));
        car = engine->find("Car")->GetComponent<VehicleController>();
        // Starts the components before the first touch; the panel's start would otherwise clear a
        // brake press made earlier.
        engine->frame();
    }
    // Looks the button up by path and asks for its centre on screen, so tests don't depend on the
    // canvas scale. A missing centre fails the test and yields (0, 0).
    Vector2 centreOf(const std::string& path) {
        GameObject* go = engine->find(path);
        EXPECT_NE(go, nullptr) << path;
        auto c = engine->automation().screenCenter(*go);
        EXPECT_TRUE(c.has_value()) << path;
        return c.value_or(Vector2(0, 0));
    }
    // Press and release fall in separate frames, and the click handler acts on the completed tap.
    // The second lookup comes before the frame that handles the release, while the tapped button
    // is still showing. Finger 9 stays clear of fingers 1 to 3, which hold pedals.
    void tap(const std::string& path, int finger = 9) {
        touch(finger, TouchPhase::Began, centreOf(path));
        engine->frame();
        touch(finger, TouchPhase::Ended, centreOf(path));
        engine->frame();
    }
    VehicleController* car = nullptr;
};

// The first frame sets the flag after its physics step has passed, so throttle is checked one
// frame later. Release needs the same two frames.
TEST_F(PanelSceneTest, HoldingTheGasPedalDrivesAndLettingGoStops) {
    touch(1, TouchPhase::Began, centreOf("Canvas/Gas"));
    engine->frame();
    EXPECT_EQ(VehicleStandardInput::gaz, 1);
    engine->frame();
    EXPECT_EQ(car->throttleInput, 1.0f);
    EXPECT_EQ(car->brakeInput, 0.0f);

    touch(1, TouchPhase::Ended, centreOf("Canvas/Gas"));
    engine->runFrames(2);
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
    EXPECT_EQ(car->throttleInput, 0.0f);
}

// The press, the light and the copy all happen in the first frame, but that frame's physics step
// is already over, so the car brakes in the second.
TEST_F(PanelSceneTest, TheBrakePedalActsAtThePhysicsStepAfterTheNextFrame) {
    touch(2, TouchPhase::Began, centreOf("Canvas/Brake"));
    engine->frame();  // press handled after this frame's physics step; the copy runs in its update
    EXPECT_TRUE(button_ic::frenDurumu);
    EXPECT_TRUE(engine->find("Car/Stop", true)->activeSelf()) << "brake light on";
    EXPECT_EQ(car->brakeInput, 0.0f);
    engine->frame();
    EXPECT_EQ(car->brakeInput, 1.0f);

    // Gas with the brake still held: gas wins.
    touch(1, TouchPhase::Began, centreOf("Canvas/Gas"));
    // The brake finger is still down, so its flag stays at 1 and has to be overruled where the
    // car's inputs are worked out. That is why braking returns once the gas is released.
    engine->runFrames(2);
    EXPECT_EQ(car->throttleInput, 1.0f);
    EXPECT_EQ(car->brakeInput, 0.0f);

    touch(1, TouchPhase::Ended, centreOf("Canvas/Gas"));
    engine->runFrames(2);
    EXPECT_EQ(car->throttleInput, 0.0f);
    EXPECT_EQ(car->brakeInput, 1.0f) << "back to the brake pedal alone";

    touch(2, TouchPhase::Ended, centreOf("Canvas/Brake"));
    engine->runFrames(2);
    EXPECT_EQ(car->brakeInput, 0.0f);
    EXPECT_FALSE(engine->find("Car/Stop", true)->activeSelf());
}

// In reverse the gas pedal sets fren, which reaches the car as throttle -1 with no braking. D and
// R share one spot on the screen, and the tap reaches whichever is active.
TEST_F(PanelSceneTest, ReversingIsTheGasPedalAfterTheDButton) {
    tap("Canvas/D");
    // The second argument lets find return inactive objects, which a hidden button is.
    EXPECT_FALSE(engine->find("Canvas/D", true)->activeSelf());
    EXPECT_TRUE(engine->find("Canvas/R", true)->activeSelf());

    touch(1, TouchPhase::Began, centreOf("Canvas/Gas"));
    engine->runFrames(2);
    EXPECT_EQ(VehicleStandardInput::fren, 1);
    EXPECT_EQ(car->throttleInput, -1.0f);
    EXPECT_EQ(car->brakeInput, 0.0f);
    // The gas is let go before R is tapped, since a held pedal keeps the direction it was pressed
    // in.
    touch(1, TouchPhase::Ended, centreOf("Canvas/Gas"));
    engine->runFrames(2);

    tap("Canvas/R");
    EXPECT_TRUE(engine->find("Canvas/D", true)->activeSelf());
    touch(1, TouchPhase::Began, centreOf("Canvas/Gas"));
    engine->runFrames(2);
    EXPECT_EQ(car->throttleInput, 1.0f);
}

// Two fingers go down in the same frame. The handbrake has its own input, so full throttle and
// full handbrake stand side by side, and lifting one finger leaves the other's button pressed.
TEST_F(PanelSceneTest, TheHandbrakeHoldsWhateverElseIsPressed) {
    touch(1, TouchPhase::Began, centreOf("Canvas/Gas"));
    touch(3, TouchPhase::Began, centreOf("Canvas/Handbrake"));
    engine->runFrames(2);
    EXPECT_EQ(car->handbrakeInput, 1.0f);
    EXPECT_EQ(car->throttleInput, 1.0f);
    touch(3, TouchPhase::Ended, centreOf("Canvas/Handbrake"));
    engine->runFrames(2);
    EXPECT_EQ(car->handbrakeInput, 0.0f);
}

}  // namespace
}  // namespace oto::controls_test
