// The input bridge: control flags and the wheel angle in, the controller's four inputs out, once per
// physics step.
#include "controls_test_support.h"

namespace oto::controls_test {
namespace {

// Fixture with one car and the bridge on the same game object. A test writes the static flags and
// steer::wheelAngle, runs a frame and reads the four inputs off the car. No target is set on the
// bridge, so it drives the controller beside it. The flags are shared by every bridge in the
// scene, which is why tests that add a second one switch this one off.
class BridgeTest : public ControlsTest {
  protected:
    BridgeTest() : ControlsTest(0.02) {}  // one physics step per frame
    void SetUp() override {
        ControlsTest::SetUp();
        car = makeCar();
        bridge = car->gameObject()->AddComponent<VehicleStandardInput>();
        engine->frame();  // components take part in physics steps from the frame after their Start
    }
    VehicleController* car = nullptr;
    VehicleStandardInput* bridge = nullptr;
};

// One row of the mapping table: the flags, wheel angle and speed set before a step, then the four
// inputs expected after it. The rows are filled by position, so a new field must go in the same
// place in every row.
struct MappingCase {
    const char* what;
    int gaz, fren, elFreni, brake;
    // Positive is to the left. The expected steerInput is the angle divided by -500: 250 gives
    // -0.5 and -750 gives 1.5.
    float wheelAngle;
    float speed;  // the car's signed forward speed, m/s
    float throttle, brakeInput, handbrake, steerInput;
};

TEST_F(BridgeTest, EveryPhysicsStepMapsTheFlagsOntoTheController) {
    // The speed matters only to gas: below -0.1 m/s it becomes full brake with no throttle. In the
    // handbrake row with everything else, the car rolls at -3 m/s, so gas gives throttle 0 and
    // brake 1, while the handbrake and steering pass through independently.
    const MappingCase cases[] = {
        {"nothing held", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"drive from rest", 1, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        {"drive while rolling forwards", 1, 0, 0, 0, 0, 5, 1, 0, 0, 0},
        {"reverse", 0, 1, 0, 0, 0, 0, -1, 0, 0, 0},
        {"reverse while still rolling forwards: no brake first", 0, 1, 0, 0, 0, 8, -1, 0, 0, 0},
        {"reverse wins over the brake pedal", 0, 1, 0, 1, 0, 0, -1, 0, 0, 0},
        {"brake pedal only", 0, 0, 0, 1, 0, 3, 0, 1, 0, 0},
        {"gas wins over the brake pedal", 1, 0, 0, 1, 0, 0, 1, 0, 0, 0},
        {"gas while rolling backwards at 2 m/s brakes first", 1, 0, 0, 0, 0, -2, 0, 1, 0, 0},
        {"gas at -0.1 m/s drives again", 1, 0, 0, 0, 0, -0.1f, 1, 0, 0, 0},
        {"gas at -0.11 m/s still brakes", 1, 0, 0, 0, 0, -0.11f, 0, 1, 0, 0},
        {"handbrake alone", 0, 0, 1, 0, 0, 0, 0, 0, 1, 0},
        {"handbrake with everything else", 1, 0, 1, 1, 500, -3, 0, 1, 1, -1},
        {"handbrake in reverse", 0, 1, 1, 0, 0, 0, -1, 0, 1, 0},
        {"half left", 0, 0, 0, 0, 250, 0, 0, 0, 0, -0.5f},
        {"full right", 0, 0, 0, 0, -500, 0, 0, 0, 0, 1},
        {"tilt past full lock is passed on unclamped", 0, 0, 0, 0, -750, 0, 0, 0, 0, 1.5f},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.what);
        VehicleStandardInput::gaz = c.gaz;
        VehicleStandardInput::fren = c.fren;
        VehicleStandardInput::elFreni = c.elFreni;
        VehicleStandardInput::brake = c.brake;
        steer::wheelAngle = c.wheelAngle;
        car->m_speed = c.speed;
        // 99 is a value the mapping does not produce here, so an input the bridge failed to write
        // would show up even in rows that expect 0.
        car->throttleInput = car->brakeInput = car->handbrakeInput = car->steerInput = 99.0f;
        engine->frame();
        EXPECT_FLOAT_EQ(car->throttleInput, c.throttle);
        EXPECT_FLOAT_EQ(car->brakeInput, c.brakeInput);
        EXPECT_FLOAT_EQ(car->handbrakeInput, c.handbrake);
        EXPECT_FLOAT_EQ(car->steerInput, c.steerInput);
    }
}

// Walks the speed up towards zero with gas held throughout. The four speeds in the loop are all
// below the -0.1 m/s limit, so each must still brake.
TEST_F(BridgeTest, BrakeFirstLastsUntilTheCarHasStoppedRollingBack) {
    VehicleStandardInput::gaz = 1;
    car->m_speed = -2.0f;
    for (float speed : {-2.0f, -1.2f, -0.5f, -0.2f}) {
        car->m_speed = speed;
        engine->frame();
        EXPECT_EQ(car->throttleInput, 0.0f) << speed;
        EXPECT_EQ(car->brakeInput, 1.0f) << speed;
    }
    // Above the limit, so the same held gas changes from brake to throttle within one step, with
    // no new press.
    car->m_speed = -0.05f;
    engine->frame();
    EXPECT_EQ(car->throttleInput, 1.0f);
    EXPECT_EQ(car->brakeInput, 0.0f);
}

// One row of the split mapping; control says whether the left Control key is held during the step.
struct SplitCase {
    bool control;
    int gaz, fren;
    float throttle, brakeInput;
};

TEST_F(BridgeTest, WithoutContinuousReverseFrenBrakesAndAControlKeyReverses) {
    bridge->continuousForwardAndReverse = false;
    // Without Control the two flags are independent, so holding both gives throttle 1 and brake 1
    // together. With Control held, fren becomes throttle -1 instead of brake, and gaz alone gives
    // nothing.
    const SplitCase cases[] = {
        {false, 1, 0, 1, 0}, {false, 0, 1, 0, 1}, {false, 1, 1, 1, 1},
        {true, 0, 1, -1, 0}, {true, 1, 0, 0, 0},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "control " << c.control << " gaz " << c.gaz << " fren " << c.fren);
        // Set in every row, so a false row also releases the key that an earlier row may have left
        // down.
        key(KeyCode::LeftControl, c.control);
        VehicleStandardInput::gaz = c.gaz;
        VehicleStandardInput::fren = c.fren;
        VehicleStandardInput::brake = 1;  // the brake pedal plays no part in this mapping
        engine->frame();                  // the key reaches Input after this frame's physics step
        engine->frame();
        EXPECT_FLOAT_EQ(car->throttleInput, c.throttle);
        EXPECT_FLOAT_EQ(car->brakeInput, c.brakeInput);
    }
    // The left key goes up before the right one goes down, so the -1 below can come only from the
    // right key.
    key(KeyCode::LeftControl, false);
    key(KeyCode::RightControl, true);
    VehicleStandardInput::gaz = 0;
    VehicleStandardInput::fren = 1;
    // Two frames for the same reason as in the loop: the first delivers the key, the second maps
    // it.
    engine->runFrames(2);
    EXPECT_FLOAT_EQ(car->throttleInput, -1.0f) << "either Control key";
}

// A reset has two halves: the frame that sees the key go down raises m_doReset, and the next
// physics step carries it out and clears the flag. The test looks at the state between the two.
TEST_F(BridgeTest, TheResetKeyResetsTheCarOnceAtTheNextPhysicsStep) {
    Rigidbody* body = car->GetComponent<Rigidbody>();
    engine->frame();
    // The height must start at 0, or the 1.6 below would not measure the lift alone.
    ASSERT_NEAR(body->position().y, 0.0f, 1e-5f);

    key(KeyCode::Return, true);
    engine->frame();
    EXPECT_TRUE(bridge->m_doReset) << "asked for in the frame";
    EXPECT_NEAR(body->position().y, 0.0f, 1e-5f) << "not yet carried out";

    // Held down for many steps: only the frame it went down counts.
    engine->runFrames(10);
    // A reset in each of the ten steps would have raised the body by about 16 m, so 1.6 shows that
    // holding the key does not repeat it.
    EXPECT_FALSE(bridge->m_doReset);
    EXPECT_NEAR(body->position().y, 1.6f, 1e-4f) << "ResetVehicle lifts the car 1.6 m, exactly once";
    key(KeyCode::Return, false);
    engine->runFrames(5);
    EXPECT_NEAR(body->position().y, 1.6f, 1e-4f);
}

TEST_F(BridgeTest, TheResetKeyIsConfigurable) {
    // Return stays held while R goes down, which shows that the new key replaces the default
    // rather than adding to it.
    bridge->resetVehicleKey = KeyCode::R;
    key(KeyCode::Return, true);
    engine->frame();
    EXPECT_FALSE(bridge->m_doReset);
    key(KeyCode::R, true);
    engine->frame();
    EXPECT_TRUE(bridge->m_doReset);
}

TEST_F(BridgeTest, ATargetSetInTheSceneIsDrivenInsteadOfTheOwnController) {
    VehicleController* other = makeCar("Other");
    GameObject* holder = GameObject::Create("Holder");
    // The holder is inactive while the component is added and its target assigned, so the target
    // is already there when the component becomes active, as it is for a field read from a scene.
    holder->SetActive(false);
    auto* remote = holder->AddComponent<VehicleStandardInput>();
    remote->target = other;
    holder->SetActive(true);
    // The fixture's bridge reads the same static gaz and would write 1 to car, spoiling the check
    // that car stays at 0.
    bridge->setEnabled(false);
    // Lets the new bridge start, so that it takes part in the next frame's physics step.
    engine->frame();

    VehicleStandardInput::gaz = 1;
    engine->frame();
    EXPECT_EQ(other->throttleInput, 1.0f);
    EXPECT_EQ(car->throttleInput, 0.0f);
}

TEST_F(BridgeTest, WithoutAnyControllerNothingHappens) {
    bridge->setEnabled(false);
    GameObject* lone = GameObject::Create("Lone");
    auto* input = lone->AddComponent<VehicleStandardInput>();
    // Nothing beside the component can serve as a target, so it stays empty, and both the gas and
    // the reset key must then be ignored.
    EXPECT_FALSE(input->target);
    VehicleStandardInput::gaz = 1;
    key(KeyCode::Return, true);
    engine->runFrames(3);
    EXPECT_FALSE(input->m_doReset) << "no reset is even asked for";
    EXPECT_EQ(car->throttleInput, 0.0f) << "another object's controller is never taken";
}

TEST_F(BridgeTest, ControlFlagsAndFieldsAreRegistered) {
    // Two flags are set and two left at 0, so a name registered against the wrong flag, such as
    // gaz against fren, would show.
    VehicleStandardInput::gaz = 1;
    VehicleStandardInput::elFreni = 1;
    // The dump needs a context to write object references; this one writes null for each, as only
    // the integer flags are checked.
    struct NoRefs : SaveContext {
        Json refTo(const Object*) override { return nullptr; }
    } ctx;
    const Json statics = Registry::get().dumpStatics(ctx);
    EXPECT_EQ(statics["VehicleStandardInput.gaz"], 1);
    EXPECT_EQ(statics["VehicleStandardInput.fren"], 0);
    EXPECT_EQ(statics["VehicleStandardInput.elFreni"], 1);
    EXPECT_EQ(statics["VehicleStandardInput.brake"], 0);
    const TypeInfo* info = Registry::get().find("VehicleStandardInput");
    ASSERT_NE(info, nullptr);
    for (const char* f : {"target", "continuousForwardAndReverse", "resetVehicleKey", "m_doReset"})
        EXPECT_NE(info->findField(f), nullptr) << f;
}

TEST_F(BridgeTest, ASceneFileSetsUpTheBridge) {
    // The key is given by name and target is left out, so the load must turn Space into a key code
    // and the bridge must find its controller itself.
    const Json scene = {
        {"name", "Bridge"},
        {"objects", Json::array({{{"name", "Player"},
                                  {"components", Json::array({{{"type", "Rigidbody"}, {"useGravity", false}},
                                                              {{"type", "VehicleController"}},
                                                              {{"type", "VehicleStandardInput"},
                                                               {"continuousForwardAndReverse", true},
                                                               {"resetVehicleKey", "Space"}}})}}})}};
    ASSERT_TRUE(engine->loadSceneFromJson(scene, "bridge.json"));
    auto* loaded = engine->find("Player")->GetComponent<VehicleStandardInput>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->resetVehicleKey, KeyCode::Space);
    EXPECT_EQ(loaded->target.get(), engine->find("Player")->GetComponent<VehicleController>())
        << "takes the controller beside it";
    VehicleStandardInput::fren = 1;
    engine->frame();
    EXPECT_EQ(loaded->target->throttleInput, 0.0f) << "started after the first frame's physics step";
    engine->frame();
    EXPECT_EQ(loaded->target->throttleInput, -1.0f);
}

}  // namespace
}  // namespace oto::controls_test
