// The manual gearbox: what each gear writes into the car, the lever's limits, the braking on a shift
// down, the knob layout for the right-hand steering wheel and the one-time tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/controls/gear_box.h"
#include "game/controls/gear_tutor.h"
#include "game/controls/gearbox_types.h"
#include "game/vehicle/vehicle_audio.h"
#include "game/vehicle/vehicle_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/ui/ui.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

using Json = nlohmann::json;

// Knob slot i of the right-hand layout sits at (100 + 10 i, 0), of the left-hand one at (-100 - 10 i, 0).
Json slot(const std::string& name, float x) {
    // Only x differs between slots, so a single coordinate is enough to tell which slot the knob
    // was put on.
    return {{"name", name}, {"transform", {{"type", "RectTransform"}, {"anchoredPosition", {x, 0}}}}};
}

// Loading the scene is left to load() and not done in SetUp, because a test may have to write a
// pref before the gearbox starts: the "control" pref picks the knob layout at start, and changing
// it after load() would come too late for that.
class GearBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::clear();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        engine = test::makeEngine(std::move(cfg));
        // Has to come before load(), whose scene names its components by type string.
        registerGearboxTypes();
    }
    void TearDown() override { test::endEngine(engine); }

    // The panel with its knob (tagged "gearTopuz") and both slot layouts, a reversing light and the
    // car: a controller with no body (it switches itself off, leaving its limits to the gearbox),
    // the vehicle audio and the gearbox, with ratios 10, 0, 1..5 by slot.
    void load(int leftSlots = 7) {
        // slots collects the child objects of the panel, while right and leftRefs collect the
        // paths by which the gearbox refers to them. Both lists are indexed by slot, which is gear
        // + 1: slot 0 is reverse, slot 1 neutral and slot 6 fifth.
        Json slots = Json::array(), left = Json::array(), right = Json::array(), leftRefs = Json::array();
        for (int i = 0; i < 7; ++i) {
            slots.push_back(slot("R" + std::to_string(i), 100.0f + 10.0f * float(i)));
            right.push_back("Panel/R" + std::to_string(i));
        }
        // A count below 7 makes a layout that ends early: load(3) creates L0, L1 and L2 at -100,
        // -110 and -120, which covers reverse, neutral and first.
        for (int i = 0; i < leftSlots; ++i) {
            slots.push_back(slot("L" + std::to_string(i), -100.0f - 10.0f * float(i)));
            leftRefs.push_back("Panel/L" + std::to_string(i));
        }
        Json knob = {{"name", "Knob"},
                     {"tag", "gearTopuz"},
                     {"transform", {{"type", "RectTransform"}, {"anchoredPosition", {0, 0}}}}};
        slots.push_back(knob);
        // The scene's own knob reference: the first gear application at start moves it, then the
        // gearbox takes the tagged knob.
        slots.push_back({{"name", "SceneKnob"},
                         {"transform", {{"type", "RectTransform"}, {"anchoredPosition", {0, 0}}}}});
        // The starting maxSpeedForward of 27.78 matches no gear's limit, so a 0 read after the
        // first frame must have been written by the gearbox. The rollingResistance of 0.02 is the
        // road value that a slow-down has to give back.
        Json scene = {
            {"name", "GearTest"},
            {"objects",
             Json::array(
                 {{{"name", "Panel"}, {"transform", {{"type", "RectTransform"}}}, {"children", slots}},
                  {{"name", "RearLight"}},
                  {{"name", "Car"},
                   {"components", Json::array({{{"type", "VehicleController"},
                                                {"maxSpeedForward", 27.78},
                                                {"maxSpeedReverse", 12},
                                                {"rollingResistance", 0.02}},
                                               {{"type", "VehicleAudio"}},
                                               {{"type", "GearBox"},
                                                {"gearRatios", {10, 0, 1, 2, 3, 4, 5}},
                                                {"gearTransforms", right},
                                                {"gearTransformsLeft", leftRefs},
                                                {"gearImage", "Panel/SceneKnob"},
                                                {"rearLight", "RearLight"}}})}}})}};
        ASSERT_TRUE(engine->loadSceneFromJson(scene, "gear_test.json"));
        car = engine->find("Car")->GetComponent<VehicleController>();
        audio = car->GetComponent<VehicleAudio>();
        box = car->GetComponent<GearBox>();
        knob_ = dynamic_cast<RectTransform*>(engine->find("Panel/Knob")->transform());
        sceneKnob = dynamic_cast<RectTransform*>(engine->find("Panel/SceneKnob")->transform());
        // The second argument lets the lookup return an object that is switched off. The pointer
        // is kept because the light is off in all gears but reverse.
        light = engine->find("RearLight", true);
        engine->frame();  // Start: neutral
    }

    // Reads the tagged knob, the one the gearbox moves once start is over; sceneKnob has to be
    // checked by itself.
    float knobX() const { return knob_->anchoredPosition().x; }

    // The engine is the one thing owned here. The pointers below are borrowed from the loaded
    // scene and are looked up again by each load().
    std::unique_ptr<Engine> engine;
    VehicleController* car = nullptr;
    VehicleAudio* audio = nullptr;
    GearBox* box = nullptr;
    RectTransform* knob_ = nullptr;
    RectTransform* sceneKnob = nullptr;
    GameObject* light = nullptr;
};

// Sets the static gear directly and calls ApplyGear, so each row is checked without the lever's
// limits or the braking of a shift down. Third gear, for example, uses slot 4: limit 126, engine
// ratio 3.7 * 3 = 11.1, knob at x = 140.
TEST_F(GearBoxTest, EveryGearWritesItsRowIntoTheCarTheNoteTheKnobAndTheLight) {
    load();
    EXPECT_EQ(GearBox::manuelGear, 0);
    EXPECT_EQ(car->maxSpeedForward, 0.0f) << "a level starts in neutral: no forward drive";
    struct Row {
        int gear;
        bool reverse;
        float topSpeed;
        int slot;
    };
    const Row rows[] = {{-1, true, 40, 0},  {0, false, 0, 1},   {1, false, 46, 2}, {2, false, 78, 3},
                        {3, false, 126, 4}, {4, false, 172, 5}, {5, false, 200, 6}};
    // Repeats the gearRatios given to the scene in load(); the two lists must be changed together.
    const float ratios[] = {10, 0, 1, 2, 3, 4, 5};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gear);
        car->maxSpeedForward = car->maxSpeedReverse = -7;  // sentinels: only the row's limit is written
        GearBox::manuelGear = r.gear;
        box->ApplyGear();
        EXPECT_EQ(r.reverse ? car->maxSpeedReverse : car->maxSpeedForward, r.topSpeed);
        EXPECT_EQ(r.reverse ? car->maxSpeedForward : car->maxSpeedReverse, -7.0f)
            << "the other limit is left alone";
        EXPECT_FLOAT_EQ(audio->engine.wheelsToEngineRatio, 3.7f * ratios[r.slot]);
        EXPECT_EQ(audio->simulatedGear(), r.gear);
        EXPECT_FLOAT_EQ(knobX(), 100.0f + 10.0f * float(r.slot));
        // Reverse is the first row, so the neutral row after it also proves that the light goes
        // out again.
        EXPECT_EQ(light->activeSelf(), r.gear == -1);
    }
}

TEST_F(GearBoxTest, TheLeverStopsAtFifthAndReverse) {
    load();
    // Two more shifts than the five needed to get from neutral to fifth, so the last two press
    // against the limit.
    for (int i = 0; i < 7; ++i)
        box->ShiftUp();
    EXPECT_EQ(GearBox::manuelGear, 5);
    // A value that no gear writes, so finding 200 afterwards proves that a shift at the limit
    // still applies the gear.
    car->maxSpeedForward = 1;
    box->ShiftUp();
    EXPECT_EQ(GearBox::manuelGear, 5);
    EXPECT_EQ(car->maxSpeedForward, 200.0f) << "fifth is re-applied";

    GearBox::manuelGear = 0;
    box->ApplyGear();
    car->maxSpeedReverse = 12;
    box->ShiftDown();
    EXPECT_EQ(GearBox::manuelGear, -1);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_EQ(car->maxSpeedReverse, 40.0f);
    EXPECT_EQ(car->maxSpeedForward, 0.0f) << "reverse leaves neutral's forward limit";

    // The shift into reverse started a slow-down of about one second. Letting it run out first
    // means that the resistance found below was raised by the next shift and is not left over from
    // this one.
    engine->runSeconds(1.5);
    car->rollingResistance = 0.02f;
    box->ShiftDown();
    EXPECT_EQ(GearBox::manuelGear, -1);
    EXPECT_GE(car->rollingResistance, 0.22f) << "a shift down in reverse still brakes";
}

TEST_F(GearBoxTest, TwoShiftsDownHalfASecondApartBrakeForOneSecondAfterEach) {
    load();
    // Third leaves room for two real shifts down, to second and then to first, which is the gear
    // expected at the end.
    GearBox::manuelGear = 3;
    box->ApplyGear();
    car->rollingResistance = 0.02f;
    box->ShiftDown();
    const float raised = car->rollingResistance;
    EXPECT_GE(raised, 0.22f);
    // From 0.02 it takes 40 steps of 0.005 to reach 0.22. Rounding in the float sum may call for
    // one step more, so the bound allows a whole step and a little slack.
    EXPECT_LT(raised, 0.22f + 0.005f + 1e-4f) << "raised in 0.005 steps to just 0.22";
    engine->runSeconds(0.5);
    box->ShiftDown();
    EXPECT_EQ(car->rollingResistance, raised) << "the second shift finds it raised and leaves it";
    // 0.95 s after the first shift, just before its slow-down ends.
    engine->runSeconds(0.45);
    EXPECT_EQ(car->rollingResistance, raised);
    engine->runSeconds(0.1);  // 1.05 s after the first shift
    EXPECT_FLOAT_EQ(car->rollingResistance, 0.02f);
    // The second shift came at 0.5 s, so its routine ends at 1.5 s. The clock stands at 1.05 s
    // here and the next run takes it to 1.55 s, where the planted 0.5 must be gone.
    car->rollingResistance = 0.5f;  // anything: the second routine still ends by writing the road value
    engine->runSeconds(0.5);
    EXPECT_FLOAT_EQ(car->rollingResistance, 0.02f);

    box->Denemeler();
    EXPECT_GE(car->rollingResistance, 0.22f);
    EXPECT_EQ(GearBox::manuelGear, 1) << "the slow-down alone changes no gear";
    engine->runSeconds(1.1);
    EXPECT_FLOAT_EQ(car->rollingResistance, 0.02f);
}

TEST_F(GearBoxTest, SteeringOnTheRightPutsTheKnobOnTheLeftHandSlots) {
    // Written before load(), since the gearbox chooses its layout while starting.
    Prefs::SetInt("control", 1);
    load();
    EXPECT_FLOAT_EQ(sceneKnob->anchoredPosition().x, 110.0f)
        << "the first application, before the switch, used the right-hand neutral";
    for (int gear = -1; gear <= 5; ++gear) {
        SCOPED_TRACE(gear);
        GearBox::manuelGear = gear;
        box->ApplyGear();
        // Slot is gear + 1 here too: reverse lands on -100, neutral on -110 and fifth on -160.
        EXPECT_FLOAT_EQ(knobX(), -100.0f - 10.0f * float(gear + 1));
    }
}

TEST_F(GearBoxTest, AShortLeftHandLayoutKeepsTheRightHandSlotsItDoesNotCover) {
    Prefs::SetInt("control", 1);
    load(3);
    // Fifth needs slot 6, which three left-hand slots don't reach, so the knob goes to R6 at 160.
    // First needs slot 2 and finds L2 at -120.
    GearBox::manuelGear = 5;
    box->ApplyGear();
    EXPECT_FLOAT_EQ(knobX(), 160.0f);
    GearBox::manuelGear = 1;
    box->ApplyGear();
    EXPECT_FLOAT_EQ(knobX(), -120.0f);
}

TEST_F(GearBoxTest, StartMovesTheScenesKnobThenTheTaggedKnobTakesOver) {
    load();
    EXPECT_FLOAT_EQ(sceneKnob->anchoredPosition().x, 110.0f) << "neutral, on the knob the scene assigned";
    EXPECT_FLOAT_EQ(knobX(), 0.0f) << "the tagged knob is not moved at start";
    EXPECT_EQ(box->gearImage.get(), knob_);
    // Neutral to first moves the knob from slot 1 to slot 2, at 120. The scene's knob staying at
    // 110 shows that the gearbox has let go of it.
    box->ShiftUp();
    EXPECT_FLOAT_EQ(knobX(), 120.0f);
    EXPECT_FLOAT_EQ(sceneKnob->anchoredPosition().x, 110.0f);
}

// Takes the engine and prefs from the gearbox fixture but never calls load(), so the car and knob
// pointers stay null in these tests.
class GearTutorTest : public GearBoxTest {};

TEST_F(GearTutorTest, DismissedOnceItNeverShowsAgainWithTheSameKey) {
    // Each call loads a new scene into the same engine, which stands for moving to another level
    // with the prefs kept. EXPECT is used for the load because a gtest ASSERT can't be placed in a
    // function that returns a value.
    auto makeTutor = [&](const std::string& key) {
        Json scene = {
            {"name", "Level"},
            {"objects",
             Json::array({{{"name", "Tutor"},
                           {"components", Json::array({{{"type", "GearTutor"}, {"prefsName", key}}})}}})}};
        EXPECT_TRUE(engine->loadSceneFromJson(scene, "tutor.json"));
        engine->frame();
        return engine->find("Tutor", true);
    };
    GameObject* t = makeTutor("gearTutor");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->activeSelf()) << "shown until dismissed";
    // Dismissing does two things: it hides the overlay now and stores 1 under its prefsName, which
    // the next tutor with that key finds at start.
    t->GetComponent<GearTutor>()->onPressButton();
    EXPECT_FALSE(t->activeSelf());
    EXPECT_EQ(Prefs::GetInt("gearTutor", 0), 1);

    // The pointer is fetched anew because the earlier tutor belonged to the scene that this load
    // replaces.
    t = makeTutor("gearTutor");  // the next level
    EXPECT_FALSE(t->activeSelf());
    t = makeTutor("otherTutor");
    EXPECT_TRUE(t->activeSelf()) << "another key is another overlay";
}

}  // namespace
}  // namespace oto
