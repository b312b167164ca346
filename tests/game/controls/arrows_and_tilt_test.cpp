// Arrow-button and tilt steering, and the wheel angle they write reaching the car.
#include "controls_test_support.h"

namespace oto::controls_test {
namespace {

// Steers through the two control schemes and checks the wheel angle they share, the static
// steer::wheelAngle. For the arrows, the panel's handlers set static held and returning flags, and
// ok_kontrol turns those into 15 degrees of wheel a frame. For tilt, the sideways acceleration
// becomes the angle in an update, and the bridge hands it to the car at the physics step of the
// following frame. The arrow fixture runs one frame before a test presses anything, because the
// component's start clears the held flags.
class ArrowTest : public ControlsTest {
  protected:
    void SetUp() override {
        ControlsTest::SetUp();
        GameObject* go = GameObject::Create("Ok");
        arrows = go->AddComponent<ok_kontrol>();
        panel = go->AddComponent<button_ic>();
        engine->frame();  // started
        // The angle is static, so it is zeroed after the starting frame and not before it.
        steer::wheelAngle = 0;
    }
    ok_kontrol* arrows = nullptr;
    button_ic* panel = nullptr;
};

// 270 degrees in 0.3 s is 900 a second, or 15 in each of 18 frames. After 17 frames back about 15
// remain, the 18th reaches roughly 0, and the 19th settles on exactly 0 and drops the returning
// flag.
TEST_F(ArrowTest, HoldingLeftForThreeTenthsTurnsTo270AndLettingGoReturnsInAsLong) {
    panel->Sol();
    engine->runFrames(18);  // 0.3 s
    EXPECT_NEAR(steer::wheelAngle, 270.0f, 1e-3f);
    panel->Sol_Cek();
    engine->runFrames(17);
    EXPECT_GT(steer::wheelAngle, 0.0f);
    EXPECT_TRUE(ok_kontrol::sol_deger2);
    engine->frame();  // 0.3 s: float rounding of the 18 steps each way may leave a few 1e-5 degrees
    EXPECT_NEAR(steer::wheelAngle, 0.0f, 1e-3f);
    engine->frame();
    EXPECT_EQ(steer::wheelAngle, 0.0f) << "never below 0";
    EXPECT_FALSE(ok_kontrol::sol_deger2) << "done returning";
    engine->runFrames(5);
    EXPECT_EQ(steer::wheelAngle, 0.0f);
}

TEST_F(ArrowTest, RightIsTheMirrorImage) {
    panel->Sag();
    engine->runFrames(18);
    EXPECT_NEAR(steer::wheelAngle, -270.0f, 1e-3f);
    panel->Sag_Cek();
    engine->runFrames(18);
    EXPECT_NEAR(steer::wheelAngle, 0.0f, 1e-3f);
    engine->frame();
    EXPECT_EQ(steer::wheelAngle, 0.0f) << "never above 0";
    EXPECT_FALSE(ok_kontrol::sag_deger2);
}

// At 15 a frame 500 is reached in 34 frames, and the swing from 500 to -500 takes at most 67, so
// both runs leave room to overrun the cap.
TEST_F(ArrowTest, TheArrowsStopAtFullLock) {
    panel->Sol();
    engine->runFrames(60);
    EXPECT_EQ(steer::wheelAngle, 500.0f);
    panel->Sol_Cek();
    panel->Sag();
    engine->runFrames(120);
    EXPECT_EQ(steer::wheelAngle, -500.0f);
}

// From 495 the left step gains 5 up to the cap of 500, then the right step takes its full 15,
// giving 485.
TEST_F(ArrowTest, BothArrowsHeldLeaveTheAngleWhereItIs) {
    steer::wheelAngle = 120;
    panel->Sol();
    panel->Sag();
    engine->runFrames(30);
    EXPECT_NEAR(steer::wheelAngle, 120.0f, 1e-3f);
    // At a cap the left step is cut short and the right one is not.
    steer::wheelAngle = 495;
    engine->frame();
    EXPECT_NEAR(steer::wheelAngle, 485.0f, 1e-3f);
}

TEST_F(ArrowTest, StartClearsTheHeldFlagsButNotTheReturningOnes) {
    ok_kontrol::sol_deger = ok_kontrol::sag_deger = true;
    ok_kontrol::sol_deger2 = true;
    GameObject* go = GameObject::Create("Ok2");
    go->AddComponent<ok_kontrol>();
    // With both components running the angle would lose two steps, 30 to 0, instead of one.
    arrows->setEnabled(false);
    steer::wheelAngle = 30;
    engine->frame();
    EXPECT_FALSE(ok_kontrol::sol_deger);
    EXPECT_FALSE(ok_kontrol::sag_deger);
    EXPECT_TRUE(ok_kontrol::sol_deger2);
    EXPECT_NEAR(steer::wheelAngle, 15.0f, 1e-3f) << "winding back from the left";
}

class TiltTest : public ControlsTest {
  protected:
    // The tests below need a physics step in each frame, which this frame length gives them.
    TiltTest() : ControlsTest(0.02) {}
};

TEST_F(TiltTest, SidewaysAccelerationIsTheWheelAngleAndReachesTheCar) {
    VehicleController* car = makeCar();
    car->gameObject()->AddComponent<VehicleStandardInput>();
    GameObject::Create("Tilt")->AddComponent<tilt>();
    engine->frame();

    const struct {
        float x;
        float angle;
        float steerInput;
    } cases[] = {
        {0.2f, -100, 0.2f}, {-0.5f, 250, -0.5f}, {1.0f, -500, 1.0f}, {1.6f, -800, 1.6f}, {0.0f, 0, 0},
    };
    // The angle is -500 times x and the car gets it divided by -500. Neither side clamps: 1.6
    // gives -800 and still arrives as 1.6.
    for (const auto& c : cases) {
        accel({c.x, 0.3f, -0.9f});
        engine->frame();  // tilt writes the angle in this frame's update
        EXPECT_NEAR(steer::wheelAngle, c.angle, 1e-3f) << c.x;
        engine->frame();  // the bridge passes it on at the next physics step
        EXPECT_NEAR(car->steerInput, c.steerInput, 1e-5f) << c.x;
    }
}

TEST_F(TiltTest, SchemeComponentsAreRegistered) {
    for (const char* type : {"ok_kontrol", "tilt", "steer", "button_ic", "VehicleStandardInput"})
        EXPECT_TRUE(Registry::get().has(type)) << type;
    const TypeInfo* panel = Registry::get().find("button_ic");
    for (const char* m : {"Gaz", "Gaz_Cek", "Fren", "Fren_Cek", "El_Fren", "El_Fren_Cek", "Vites_D",
                          "Vites_R", "Sol", "Sol_Cek", "Sag", "Sag_Cek"})
        EXPECT_NE(panel->findMethod(m), nullptr) << m;
    // The dump needs a context for object references; the statics checked here are flags, so null
    // will do.
    struct NoRefs : SaveContext {
        Json refTo(const Object*) override { return nullptr; }
    } ctx;
    ok_kontrol::sag_deger2 = true;
    const Json statics = Registry::get().dumpStatics(ctx);
    EXPECT_EQ(statics["ok_kontrol.sag_deger2"], true);
    EXPECT_EQ(statics["ok_kontrol.sol_deger"], false);
    EXPECT_EQ(statics["button_ic.frenDurumu"], false);
}

}  // namespace
}  // namespace oto::controls_test
