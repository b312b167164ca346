// The in-car panel beyond its pedals: one panel per level, the start sequence (steering scheme, gear
// buttons, gearbox, volume), indicators and hazard lights, wipers, horn, assists, pause and the
// buttons that leave the level.
#include <cmath>
#include <vector>

#include "controls_test_support.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/tween/tween.h"
#include "tests/support/engine_fixture.h"

namespace oto::controls_test {
namespace {

// The level's HUD and a car with lamps, wipers and a horn, wired to the panel as a level scene does.
// The D/R buttons and the lever are left for the panel to find by their tags.
const char* kLevel = R"({"name": "Level", "objects": [
  {"name": "Canvas", "transform": {"type": "RectTransform"},
   "components": [{"type": "Canvas"},
                  {"type": "button_ic",
                   "steer_left": "Canvas/Control/SteerLeft", "steer_right": "Canvas/Control/SteerRight",
                   "ok": "Canvas/Control/Arrows", "tilt": "Canvas/Control/Tilt",
                   "control": "Canvas/Control", "pauseObje": "Canvas/Pause",
                   "wiperL": "Car/Wipers/WiperL", "wiperR": "Car/Wipers/WiperR",
                   "rightSignal": "Car/Lights/SignalRight", "leftSignal": "Car/Lights/SignalLeft",
                   "signalRightImg": "Canvas/Dash/Right", "signalLeftImg": "Canvas/Dash/Left",
                   "signalAllImg": "Canvas/Dash/All", "signalAllInterior": "Car/Lights/HazardInterior",
                   "signalSource": "Canvas/Dash", "Horn": "Car/Horn"}],
   "children": [
     {"name": "Control", "transform": {"type": "RectTransform"}, "children": [
       {"name": "SteerLeft", "transform": {"type": "RectTransform"}},
       {"name": "SteerRight", "transform": {"type": "RectTransform"}},
       {"name": "Arrows", "transform": {"type": "RectTransform"}, "components": [{"type": "ok_kontrol"}]},
       {"name": "Tilt", "transform": {"type": "RectTransform"}},
       {"name": "D", "tag": "vitesd", "transform": {"type": "RectTransform"}},
       {"name": "R", "tag": "vitesr", "active": false, "transform": {"type": "RectTransform"}},
       {"name": "Lever", "tag": "manuelGear", "active": false, "transform": {"type": "RectTransform"}}]},
     {"name": "Dash", "transform": {"type": "RectTransform"},
      "components": [{"type": "AudioSource", "loop": true, "playOnAwake": false}],
      "children": [
        {"name": "Right", "active": false, "transform": {"type": "RectTransform"}},
        {"name": "Left", "active": false, "transform": {"type": "RectTransform"}},
        {"name": "All", "active": false, "transform": {"type": "RectTransform"}}]},
     {"name": "Pause", "active": false, "transform": {"type": "RectTransform"}}]},
  {"name": "Car",
   "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "VehicleController"},
                  {"type": "GearBox", "enabled": false}],
   "children": [
     {"name": "Lights", "children": [{"name": "SignalRight", "active": false},
                                     {"name": "SignalLeft", "active": false},
                                     {"name": "HazardInterior", "active": false}]},
     {"name": "Wipers", "children": [{"name": "WiperL"}, {"name": "WiperR"}]},
     {"name": "Horn", "components": [{"type": "AudioSource", "playOnAwake": false}]}]}
]})";

// Builds a mono clip of constant samples at 8000 Hz. The sample count and the buffer size are cut
// from the same product, so they agree: 2.0 seconds give 16000 of each.
std::shared_ptr<AudioClip> tone(const char* name, float seconds) {
    const int rate = 8000;
    return AudioClip::Create(name, int(seconds * rate), 1, rate,
                             std::vector<float>(size_t(seconds * rate), 0.1f));
}

// Keeps the pointers that every test works through. The base class owns the engine, load() fills
// panel and tick, and each further load() replaces them because the previous scene's objects are
// gone by then.
class LevelPanelTest : public ControlsTest {
  protected:
    // 10 ms frames: the 0.4 s blink is 40 of them.
    LevelPanelTest() : ControlsTest(0.01) {}

    // Loads the level and runs its first frame (the panel's start).
    void load() {
        // ASSERT_TRUE returns from the function on failure and so needs one that returns void,
        // which is why the results are handed over as members. Settings read by the panel's start
        // must be in the prefs before this call.
        ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(kLevel), "level.json"));
        panel = engine->find("Canvas")->GetComponent<button_ic>();
        ASSERT_NE(panel, nullptr);
        tick = engine->find("Canvas/Dash")->GetComponent<AudioSource>();
        // The level text gives the Dash source no clip, so the ticking gets one here, ahead of the
        // first frame. Two seconds are 200 frames, far longer than the stretches after which the
        // tests read its position.
        tick->clip = tone("tick", 2.0f);
        engine->frame();
    }
    GameObject* at(const std::string& path) {
        // The second argument lets the search reach inactive objects; many of the lamps, icons and
        // buttons asked for here start hidden. A wrong path is reported by its name.
        GameObject* go = engine->find(path, true);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    bool on(const std::string& path) { return at(path)->activeSelf(); }

    // A fresh engine on the parking fixture, whose build list has the menu at 0 and a selection
    // scene at 1 for the buttons that leave the level.
    void useBuildList() {
        // The old engine is let go before the next one is built, and panel and tick point to
        // nothing usable until load() runs again.
        engine.reset();
        EngineConfig cfg;
        cfg.assetsDir = std::string(OTOPARK_FIXTURES_DIR) + "/parking";
        // The same step as in the constructor, so frame counts mean the same times on either
        // engine.
        cfg.frameStep = 0.01;
        engine = test::makeEngine(std::move(cfg));
        // The types are registered again for the new engine, and before any scene is loaded,
        // because the level text refers to components by their type names.
        registerControlsTypes();
        registerUiTypes();
    }

    // A plain pointer into the current scene: it must not be used after another scene has been
    // loaded. Tests that outlive a scene change hold a Ref or ask button_ic::instance.
    button_ic* panel = nullptr;
    AudioSource* tick = nullptr;
};

// --- one panel per level

TEST_F(LevelPanelTest, TheFirstPanelRegistersAndASecondOneRemovesOnlyItself) {
    load();
    EXPECT_EQ(button_ic::instance.get(), panel);

    button_ic::frenDurumu = true;  // a duplicate's start would clear it
    GameObject* other = GameObject::Create("SecondPanel");
    other->AddComponent<button_ic>();
    engine->frame();
    EXPECT_EQ(button_ic::instance.get(), panel);
    ASSERT_NE(engine->find("SecondPanel"), nullptr) << "the object stays";
    EXPECT_EQ(engine->find("SecondPanel")->GetComponent<button_ic>(), nullptr) << "the component goes";
    EXPECT_TRUE(button_ic::frenDurumu) << "the duplicate never ran its start sequence";
    // frenDurumu is only the panel's own flag. It reaches VehicleStandardInput::brake during a
    // panel's frame, so a 1 here shows that the first panel kept updating while the duplicate was
    // removed.
    EXPECT_EQ(VehicleStandardInput::brake, 1) << "the registered panel still copies the brake";
}

TEST_F(LevelPanelTest, EachLevelsPanelRegistersItselfAfterTheLastOneWentWithItsScene) {
    load();
    // Taken before the second load() overwrites panel. A Ref turns null once its object is
    // destroyed, which a plain pointer could not show.
    Ref<button_ic> first = panel;
    load();  // the next level: the old scene and its panel are gone
    EXPECT_EQ(first.get(), nullptr);
    // The static instance outlives a scene, so a leftover registration would make the new panel
    // count as a duplicate and remove itself. Here the new one must have taken the place.
    EXPECT_EQ(button_ic::instance.get(), panel);
}

// --- start sequence

TEST_F(LevelPanelTest, TheControlSettingShowsExactlyOneSteeringGroup) {
    // The values 0 to 3 each select one group; 7 and -1 stand for settings outside that range,
    // above and below, which fall back to SteerLeft.
    const struct {
        int control;
        const char* shown;
    } cases[] = {{0, "SteerLeft"}, {1, "SteerRight"}, {2, "Arrows"},
                 {3, "Tilt"},      {7, "SteerLeft"},  {-1, "SteerLeft"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        engine->prefs().SetInt("control", c.control);
        load();
        // All four groups are compared with the expected name, so a second visible group fails the
        // case just as a missing one does.
        for (const char* group : {"SteerLeft", "SteerRight", "Arrows", "Tilt"})
            EXPECT_EQ(on(std::string("Canvas/Control/") + group), std::string(group) == c.shown) << group;
    }
}

TEST_F(LevelPanelTest, AutomaticStartShowsDriveFindsTheButtonsByTagAndLeavesTheGearBoxOff) {
    load();
    EXPECT_EQ(panel->vites_d.get(), at("Canvas/Control/D"));
    EXPECT_EQ(panel->vites_r.get(), at("Canvas/Control/R")) << "found although it starts hidden";
    EXPECT_EQ(panel->gearManuel.get(), at("Canvas/Control/Lever"));
    EXPECT_TRUE(on("Canvas/Control/D"));
    EXPECT_FALSE(on("Canvas/Control/R"));
    EXPECT_FALSE(on("Canvas/Control/Lever"));
    EXPECT_FALSE(panel->isManuel);
    EXPECT_FALSE(at("Car")->GetComponent<GearBox>()->enabled());
    // The level text names no car for the panel, so the start sequence must have found the
    // controller by itself.
    EXPECT_EQ(panel->vehicleController.get(), at("Car")->GetComponent<VehicleController>());
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.5f) << "the volume setting's default";

    // The D/R buttons then swap as usual.
    panel->Vites_D();
    // Pressing the button that is showing hides it and brings up the other one, so after Vites_D
    // the player sees R.
    EXPECT_FALSE(on("Canvas/Control/D"));
    EXPECT_TRUE(on("Canvas/Control/R"));
}

TEST_F(LevelPanelTest, TheVolumeSettingIsTheMasterVolume) {
    engine->prefs().SetFloat("sound", 0.8f);
    load();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.8f);
}

TEST_F(LevelPanelTest, ManualModeHidesDAndRShowsTheLeverAndWakesTheGearBox) {
    engine->prefs().SetInt("manuelGear", 1);
    // manuelGear is static and survives a scene load, so only the gearbox's own start can bring it
    // back to 0. Without this 3 the check for neutral would pass on an untouched value.
    GearBox::manuelGear = 3;  // left over from the last level
    load();
    EXPECT_TRUE(panel->isManuel);
    EXPECT_FALSE(on("Canvas/Control/D"));
    EXPECT_FALSE(on("Canvas/Control/R"));
    EXPECT_TRUE(on("Canvas/Control/Lever"));
    GearBox* box = at("Car")->GetComponent<GearBox>();
    // The level text has the gearbox disabled, so it is the panel's start that enables it. Its own
    // start has then run too within the single frame of load(), as the gear and the top speed
    // below show.
    EXPECT_TRUE(box->enabled());
    EXPECT_EQ(GearBox::manuelGear, 0) << "the woken gearbox started: every level starts in neutral";
    EXPECT_EQ(at("Car")->GetComponent<VehicleController>()->maxSpeedForward, 0.0f);

    panel->Gaz();  // neutral: nothing
    EXPECT_EQ(VehicleStandardInput::gaz, 0);
    EXPECT_EQ(VehicleStandardInput::fren, 0);
    // Another 0.3 s, so that the panel's work in later frames is covered as well as its start.
    engine->runFrames(30);
    EXPECT_FALSE(on("Canvas/Control/D")) << "the D/R buttons never appear";
    EXPECT_FALSE(on("Canvas/Control/R"));
}

TEST_F(LevelPanelTest, APanelWithoutItsSceneObjectsStartsQuietly) {
    // Created in code with no fields filled in, so each handler called below meets null references
    // to lamps, wipers, horn or car.
    GameObject* go = GameObject::Create("BarePanel");
    auto* bare = go->AddComponent<button_ic>();
    engine->frame();
    EXPECT_EQ(button_ic::instance.get(), bare);
    bare->SignalRight();
    bare->SignalAll();
    bare->WiperOn();
    bare->WiperOff();
    bare->CarHorn();
    bare->TCSon();
    bare->ESPoff();
    // 50 frames are 0.5 s, longer than one half-period of 0.4 s, so a blink toggle with no lamps
    // to switch falls inside the run.
    engine->runFrames(50);
    // Nothing visible can go wrong on a bare panel, so the log is what gets checked. Only lines at
    // Error level fail the test; other levels pass.
    for (const LogLine& line : Log::lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

// --- indicators

TEST_F(LevelPanelTest, RightThenLeftSwitchesOverAndLeftAgainSwitchesEverythingOff) {
    load();
    panel->SignalRight();
    EXPECT_TRUE(on("Car/Lights/SignalRight")) << "lit at once";
    EXPECT_TRUE(on("Canvas/Dash/Right"));
    EXPECT_TRUE(tick->isPlaying());
    EXPECT_EQ(engine->runningRoutineCount(), 1u);
    // Moves the tick's position away from 0; otherwise the check after SignalLeft could not tell a
    // restarted sound from one that never advanced.
    engine->runFrames(10);
    EXPECT_GT(tick->time(), 0.0f);

    panel->SignalLeft();
    // No frame runs between the press and these checks: the handler itself puts out the old side,
    // lights the new one and replaces the blink routine.
    EXPECT_FALSE(on("Car/Lights/SignalRight"));
    EXPECT_FALSE(on("Canvas/Dash/Right"));
    EXPECT_TRUE(on("Car/Lights/SignalLeft"));
    EXPECT_TRUE(on("Canvas/Dash/Left"));
    EXPECT_TRUE(tick->isPlaying());
    EXPECT_EQ(tick->time(), 0.0f) << "the ticking starts again from the beginning";
    EXPECT_TRUE(panel->buttonPressedLeft);
    EXPECT_FALSE(panel->buttonPressedRight);
    EXPECT_EQ(engine->runningRoutineCount(), 1u) << "one blink routine";

    engine->runFrames(10);
    panel->SignalLeft();
    EXPECT_FALSE(panel->buttonPressedLeft);
    EXPECT_FALSE(tick->isPlaying()) << "ticking paused";
    EXPECT_EQ(engine->runningRoutineCount(), 0u);
    // One second covers two half-periods, so a blink routine that had outlived the button would
    // light something again at least once.
    engine->runFrames(100);
    for (const char* p : {"Car/Lights/SignalRight", "Car/Lights/SignalLeft", "Car/Lights/HazardInterior",
                          "Canvas/Dash/Right", "Canvas/Dash/Left", "Canvas/Dash/All"})
        EXPECT_FALSE(on(p)) << p;
}

TEST_F(LevelPanelTest, BlinksFourTenthsOnFourTenthsOffStartingLit) {
    load();
    panel->SignalRight();
    const double start = Time::time();
    std::vector<double> toggles;
    bool lit = on("Car/Lights/SignalRight");
    ASSERT_TRUE(lit);
    // 200 frames are 2 s. Even if every half-period took a whole extra frame, four of them would
    // end after 4 x 0.41 = 1.64 s, so at least four toggles are certain.
    for (int i = 0; i < 200; ++i) {
        engine->frame();
        const bool now = on("Car/Lights/SignalRight");
        EXPECT_EQ(now, on("Canvas/Dash/Right")) << "lamp and icon blink together";
        if (now != lit)
            toggles.push_back(Time::time() - start);
        lit = now;
    }
    ASSERT_GE(toggles.size(), 4u);
    double last = 0;
    for (size_t i = 0; i < toggles.size(); ++i) {
        // Each half-period ends on the first frame at least 0.4 s after the last toggle.
        EXPECT_GE(toggles[i] - last, 0.4 - 1e-6) << i;
        // The upper bound allows one 0.01 s frame of lateness plus a little for rounding. Times
        // are measured from the previous toggle, so lateness does not add up over the run.
        EXPECT_LE(toggles[i] - last, 0.4 + 0.0105) << i;
        last = toggles[i];
    }
}

TEST_F(LevelPanelTest, HazardLampsBlinkTogetherWithTheInteriorLampSteady) {
    load();
    panel->SignalAll();
    EXPECT_TRUE(on("Car/Lights/SignalRight"));
    EXPECT_TRUE(on("Car/Lights/SignalLeft"));
    EXPECT_TRUE(on("Canvas/Dash/All"));
    EXPECT_TRUE(on("Car/Lights/HazardInterior"));
    EXPECT_FALSE(on("Canvas/Dash/Right")) << "the hazard shows its own icon";
    int offFrames = 0;
    // In 1.2 s the lamps are lit, dark for about 40 frames from 0.4 s on, and lit again. The bound
    // of 30 below leaves room for toggles that land a frame late.
    for (int i = 0; i < 120; ++i) {
        engine->frame();
        const bool a = on("Car/Lights/SignalRight");
        EXPECT_EQ(on("Car/Lights/SignalLeft"), a);
        EXPECT_EQ(on("Canvas/Dash/All"), a);
        EXPECT_TRUE(on("Car/Lights/HazardInterior"));
        offFrames += a ? 0 : 1;
    }
    EXPECT_GT(offFrames, 30) << "the lamps went dark in between";
}

TEST_F(LevelPanelTest, AnyIndicatorButtonEndsTheHazardLights) {
    // Each press is given by its registered name and goes through the registry, the way a scene's
    // button reaches it. Pressing the hazard button a second time is the case that leaves
    // everything dark.
    const struct {
        const char* press;  // the button's handler
        const char* lit;    // the lamp of the mode that follows, or null for all off
    } cases[] = {{"SignalRight", "Car/Lights/SignalRight"},
                 {"SignalLeft", "Car/Lights/SignalLeft"},
                 {"SignalAll", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lit ? c.lit : "hazard again");
        load();
        panel->SignalAll();
        // At 0.5 s the hazard lamps are in their dark half. A lamp found lit right after the press
        // was therefore lit by the new mode and not left on by the old one.
        engine->runFrames(50);
        ASSERT_TRUE(Registry::get().invoke(*panel, c.press, nullptr));
        EXPECT_FALSE(panel->buttonPressedAll);
        EXPECT_FALSE(on("Car/Lights/HazardInterior"));
        EXPECT_FALSE(on("Canvas/Dash/All"));
        for (const char* lamp : {"Car/Lights/SignalRight", "Car/Lights/SignalLeft"})
            EXPECT_EQ(on(lamp), c.lit && std::string(lamp) == c.lit) << lamp;
        // The ticking belongs to whichever mode is on: it runs on when an indicator takes over
        // from the hazard lights and stops when nothing follows.
        EXPECT_EQ(tick->isPlaying(), c.lit != nullptr);
        engine->runFrames(100);
        EXPECT_FALSE(on("Car/Lights/HazardInterior")) << "stays off";
    }
}

// --- wipers

float localZ(GameObject* blade) {
    // Euler angles may come back as 359.99 instead of -0.01. The signed difference from 0 falls
    // between -180 and 180, so a blade at rest compares as near 0 on either side.
    return Mathf::DeltaAngle(0.0f, blade->transform()->localEulerAngles().z);
}

void expectRestTilt(GameObject* blade, const Vector3& rest) {
    // Only x and y are compared, because the sweep turns the blade about z. The tilt must hold at
    // every point of the sweep, not just at its ends.
    const Vector3 e = blade->transform()->localEulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, rest.x), 0.0f, 0.05f) << blade->name;
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, rest.y), 0.0f, 0.05f) << blade->name;
}

TEST_F(LevelPanelTest, WipersSweepToEightyAndBackAndWiperOnAgainRestartsFromRest) {
    load();
    GameObject* l = at("Car/Wipers/WiperL");
    GameObject* r = at("Car/Wipers/WiperR");
    panel->WiperOn();
    expectRestTilt(l, button_ic::kWiperLRest);
    expectRestTilt(r, button_ic::kWiperRRest);
    EXPECT_NEAR(localZ(l), 0.0f, 1e-3f);

    engine->runFrames(50);  // half of a sweep of the default second
    // The sweep is even: 0.5 s of a one-second sweep to 80 degrees gives 40. One frame moves a
    // blade 0.8 degrees, so the tolerance of 1 allows for being a single frame off.
    EXPECT_NEAR(localZ(l), 40.0f, 1.0f);
    EXPECT_NEAR(localZ(r), 40.0f, 1.0f);
    expectRestTilt(l, button_ic::kWiperLRest);
    engine->runFrames(50);
    EXPECT_NEAR(localZ(l), 80.0f, 1.0f);
    engine->runFrames(50);
    EXPECT_NEAR(localZ(l), 40.0f, 1.0f) << "and back";
    engine->runFrames(50);
    EXPECT_NEAR(localZ(l), 0.0f, 1.0f);
    // 225 frames in all: 2 s bring the blade up and back, and the remaining 0.25 s of the next
    // round give 80 x 0.25 = 20 degrees.
    engine->runFrames(25);
    EXPECT_NEAR(localZ(l), 20.0f, 1.0f) << "round again";

    panel->WiperOn();
    EXPECT_NEAR(localZ(l), 0.0f, 1e-3f) << "back on the rest pose at once";
    EXPECT_NEAR(localZ(r), 0.0f, 1e-3f);
    expectRestTilt(r, button_ic::kWiperRRest);
    // Two blades, two tweens. If the second press left the first pair running, there would be
    // four, and they would fight over the same rotation.
    EXPECT_EQ(tweenSystem().count(), 2u) << "one sweep per blade";
    engine->runFrames(25);
    EXPECT_NEAR(localZ(l), 20.0f, 1.0f) << "the sweep starts over";
}

TEST_F(LevelPanelTest, WiperOffBringsTheBladesToRestAtZero) {
    load();
    GameObject* l = at("Car/Wipers/WiperL");
    GameObject* r = at("Car/Wipers/WiperR");
    panel->WiperOn();
    // 60 frames put the blades at about 48 degrees on their way up, so WiperOff has to turn them
    // back in the middle of a sweep.
    engine->runFrames(60);
    panel->WiperOff();
    engine->runFrames(101);
    EXPECT_NEAR(localZ(l), 0.0f, 1e-3f);
    EXPECT_NEAR(localZ(r), 0.0f, 1e-3f);
    expectRestTilt(l, button_ic::kWiperLRest);
    EXPECT_FALSE(Tween::isTweening(l));
    EXPECT_FALSE(Tween::isTweening(r));
    // A repeating sweep that had survived WiperOff would be near 80 degrees by the end of this
    // second.
    engine->runFrames(100);
    EXPECT_NEAR(localZ(l), 0.0f, 1e-3f) << "and stay there";
}

// --- horn and assists

TEST_F(LevelPanelTest, TheHornPlaysOnceAPressAndPressesOverlap) {
    load();
    AudioSource* horn = at("Car/Horn")->GetComponent<AudioSource>();
    panel->CarHorn();  // no clip in this level yet: silent
    EXPECT_EQ(horn->playingOneShots(), 0);
    panel->HornClip = tone("horn", 1.0f);
    panel->CarHorn();
    // 0.2 s into a one-second clip the first horn is still sounding, so the second press must add
    // to it and the count becomes 2.
    engine->runFrames(20);
    panel->CarHorn();
    EXPECT_EQ(horn->playingOneShots(), 2);
    EXPECT_FALSE(horn->isPlaying()) << "one-shots, not the source's own clip";
}

TEST_F(LevelPanelTest, AssistSwitchesActOnTheScenesCar) {
    load();
    VehicleController* car = at("Car")->GetComponent<VehicleController>();
    using Flag = bool VehicleController::*;
    // Pointers to members let one loop check all three assists. ESP is the one whose buttons
    // switch two flags of the car together.
    const struct {
        const char* on;
        const char* off;
        std::vector<Flag> flags;
    } cases[] = {
        {"TCSon", "TCSoff", {&VehicleController::tractionControl}},
        {"ABSon", "ABSoff", {&VehicleController::brakeAssist}},
        {"ESPon", "ESPoff", {&VehicleController::steeringLimit, &VehicleController::steeringAssist}},
    };
    for (const auto& c : cases) {
        // On comes before off, so that the off button has a flag to clear whatever the car started
        // with.
        ASSERT_TRUE(Registry::get().invoke(*panel, c.on, nullptr));
        for (Flag f : c.flags)
            EXPECT_TRUE(car->*f);
        ASSERT_TRUE(Registry::get().invoke(*panel, c.off, nullptr));
        for (Flag f : c.flags)
            EXPECT_FALSE(car->*f);
    }
}

// --- pause

TEST_F(LevelPanelTest, PauseStopsTimeAndSoundAndHidesTheControlsContinueUndoesIt) {
    load();
    panel->Pause();
    EXPECT_TRUE(on("Canvas/Pause"));
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(on("Canvas/Control"));
    EXPECT_FALSE(panel->pause_degeri) << "Pause leaves the toggle alone";
    // With the time scale at 0 the frames still run but game time stands still, so the two
    // readings must be exactly equal.
    const float t = Time::time();
    engine->runFrames(10);
    EXPECT_EQ(Time::time(), t);

    panel->Continue();
    EXPECT_FALSE(on("Canvas/Pause"));
    EXPECT_FALSE(AudioListener::pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(on("Canvas/Control"));
}

TEST_F(LevelPanelTest, TogglePauseFlipsTimeOnlyAndResumingClearsIt) {
    load();
    panel->TogglePause();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(panel->pause_degeri);
    EXPECT_FALSE(on("Canvas/Pause")) << "no panel";
    EXPECT_FALSE(AudioListener::pause) << "no audio change";
    EXPECT_TRUE(on("Canvas/Control"));
    panel->TogglePause();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(panel->pause_degeri);

    // Here a pause made by the toggle is ended by Continue. If pause_degeri stayed true, the next
    // TogglePause would take the game for paused and resume it instead of stopping it.
    panel->TogglePause();
    panel->Continue();
    EXPECT_FALSE(panel->pause_degeri);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    panel->TogglePause();
    EXPECT_EQ(Time::timeScale(), 0.0f) << "a fresh toggle pauses again";
}

TEST_F(LevelPanelTest, ResumingWithoutAPausePanelDoesNothingAtAll) {
    // Ana_Menu_Pause needs a menu to go to, and only the parking build list has one at index 0.
    useBuildList();
    load();
    // Cleared after load(), since the level text fills it in. Pause still stops time and sound and
    // hides the controls without it, while Continue then changes nothing.
    panel->pauseObje = nullptr;
    panel->Pause();
    panel->Continue();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(AudioListener::pause);
    EXPECT_FALSE(on("Canvas/Control"));
    panel->Ana_Menu_Pause();
    // The button asks for the scene, and the change is complete after the next frame.
    engine->frame();
    EXPECT_EQ(engine->activeScene().buildIndex, 0) << "still leaves";
    // Loading a scene does not reset the time scale by itself, so a stopped clock here shows that
    // the resume step was skipped.
    EXPECT_EQ(Time::timeScale(), 0.0f) << "but nothing was resumed";
}

// --- leaving the level

TEST_F(LevelPanelTest, TheLeaveButtonsLoadTheirScenesAndThePauseFormsResumeFirst) {
    const struct {
        const char* press;
        bool paused;
        int buildIndex;
    } cases[] = {
        {"Ana_Menu", false, 0}, {"Garaj", false, 1}, {"Ana_Menu_Pause", true, 0}, {"Garaj_Pause", true, 1}};
    // Once is enough for all cases: load() puts the level back in place of the scene that the
    // previous case left for.
    useBuildList();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.press);
        load();
        if (c.paused)
            panel->Pause();
        ASSERT_TRUE(Registry::get().invoke(*panel, c.press, nullptr));
        engine->frame();
        EXPECT_EQ(engine->activeScene().buildIndex, c.buildIndex);
        // Only the pause forms are checked for running time and sound, because only they begin
        // with the game stopped.
        if (c.paused) {
            EXPECT_EQ(Time::timeScale(), 1.0f);
            EXPECT_FALSE(AudioListener::pause);
        }
        EXPECT_EQ(button_ic::instance.get(), nullptr) << "the old panel went with its scene";
    }
}

TEST_F(LevelPanelTest, RestartLoadsTheActiveSceneAgainByItsName) {
    useBuildList();
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        // Restart loads by the active scene's name, so the test starts in a scene of the build
        // list and adds the panel by hand.
        ASSERT_TRUE(engine->loadSceneNow("Menu"));
        GameObject* hud = GameObject::Create("Hud");
        panel = hud->AddComponent<button_ic>();
        // Resuming does nothing without a pause panel, so Restart_Pause needs this object to get
        // time and sound running again.
        panel->pauseObje = GameObject::Create("PausePanel");
        engine->frame();
        if (paused) {
            panel->Pause();
            panel->Restart_Pause();
        } else {
            panel->Restart();
        }
        engine->frame();
        EXPECT_EQ(engine->activeScene().name, "Menu");
        // The scene name is the same before and after, so it proves no reload. Hud was added in
        // code and is not part of the stored scene, so its absence does.
        EXPECT_EQ(engine->find("Hud"), nullptr) << "a fresh copy of the scene";
        EXPECT_EQ(Time::timeScale(), 1.0f);
        EXPECT_FALSE(AudioListener::pause);
    }
}

// --- registration

TEST_F(LevelPanelTest, EveryPanelFieldAndHandlerIsRegistered) {
    const TypeInfo* type = Registry::get().find("button_ic");
    ASSERT_NE(type, nullptr);
    // Scene files set these fields by name, as the level text above does, so renaming a field in
    // the registration breaks the scenes that use it.
    for (const char* f : {"pauseObje",
                          "vehicleController",
                          "HornClip",
                          "Horn",
                          "gearManuel",
                          "vites_d",
                          "vites_r",
                          "steer_left",
                          "steer_right",
                          "ok",
                          "tilt",
                          "control",
                          "wiperL",
                          "wiperR",
                          "rightSignal",
                          "leftSignal",
                          "signalRightImg",
                          "signalLeftImg",
                          "signalAllImg",
                          "signalAllInterior",
                          "signalSource",
                          "signalDelay",
                          "buttonPressedRight",
                          "buttonPressedLeft",
                          "buttonPressedAll",
                          "pause_degeri",
                          "vitesDurumu",
                          "isManuel",
                          "stop"})
        EXPECT_NE(type->findField(f), nullptr) << f;
    for (const char* m : {"SignalRight",    "SignalLeft",  "SignalAll",    "WiperOn",  "WiperOff", "CarHorn",
                          "TCSon",          "TCSoff",      "ABSon",        "ABSoff",   "ESPon",    "ESPoff",
                          "Pause",          "Continue",    "TogglePause",  "Ana_Menu", "Garaj",    "Restart",
                          "Ana_Menu_Pause", "Garaj_Pause", "Restart_Pause"})
        EXPECT_NE(type->findMethod(m), nullptr) << m;

    // A scene's button reaches a handler through the registry.
    load();
    EXPECT_TRUE(Registry::get().invoke(*panel, "SignalAll", nullptr));
    EXPECT_TRUE(panel->buttonPressedAll);
    // A stand-alone save context that writes any live object as the text "ref" and null as null,
    // enough to see whether a static reference is set without saving the object.
    struct NoRefs : SaveContext {
        Json refTo(const Object* o) override { return o ? Json("ref") : Json(nullptr); }
    } ctx;
    // Statics are listed under type name, dot, field name. The level is loaded by now, so the
    // instance is set and comes out as "ref".
    EXPECT_EQ(Registry::get().dumpStatics(ctx)["button_ic.instance"], "ref");
}

TEST_F(LevelPanelTest, TheBlinkHalfPeriodComesFromTheScene) {
    Json level = Json::parse(kLevel);
    // Indexes into the level text: object 0 is Canvas and its component 1 is the panel, after the
    // Canvas component. Reordering either list there breaks this line.
    level["objects"][0]["components"][1]["signalDelay"] = 0.25;
    // Loaded directly because load() parses the unchanged text. The tick source therefore has no
    // clip here, and the lamps must blink regardless.
    ASSERT_TRUE(engine->loadSceneFromJson(level, "level.json"));
    panel = engine->find("Canvas")->GetComponent<button_ic>();
    engine->frame();
    panel->SignalLeft();
    // 24 frames are 0.24 s, just short of the 0.25 s half-period, and two more make 0.26 s. The
    // frame at exactly 0.25 s is left unchecked, since rounding decides which side it falls on.
    engine->runFrames(24);
    EXPECT_TRUE(on("Car/Lights/SignalLeft"));
    engine->runFrames(2);
    EXPECT_FALSE(on("Car/Lights/SignalLeft"));
}

}  // namespace
}  // namespace oto::controls_test
