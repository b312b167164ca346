// Panel slides and the mode buttons: which panel goes where, how it moves, when the old one is
// switched off, and which scene a mode button loads after its wait.
#include "menu_test_support.h"

namespace oto::menu_test {
namespace {

// Starts the menu before each test body. A test that needs a different scene or a fresh start
// therefore calls restart() and then startMenu() again. Time moves only through runFor() and
// engine->frame(), so positions can be checked at chosen moments of a slide.
class MenuNavigation : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        startMenu();
    }
};

// A pair of handlers for one panel: forward sends the main panel out and brings this one in,
// backward undoes it.
struct PanelCase {
    const char* forward;
    const char* backward;
    const char* panel;
};

const PanelCase kPanels[] = {
    {"Play", "Modes_back", "Canvas/Modes"},
    {"Garage", "Garage_back", "Canvas/Garage"},
    {"Settings", "Settings_back", "Canvas/Settings"},
    {"Rate", "Rate_back", "Canvas/Rate"},
};

TEST_F(MenuNavigation, ForwardAndBackwardSlidesPutEachPanelInPlace) {
    for (const PanelCase& c : kPanels) {
        restart();
        startMenu();
        press(c.forward);
        EXPECT_TRUE(active(c.panel)) << c.forward << ": the new panel is on at once";
        EXPECT_TRUE(active("Canvas/Main")) << c.forward << ": the old one slides out first";
        // Exponential ease-in-out: hardly moved at a quarter of the time, half way at half time.
        runFor(0.25);
        // The forward exit lies at negative x, so "greater" means less far along. The usual curve,
        // 2^(20t-10)/2, gives about 1.6 % at a quarter of the time, well under the 5 % allowed.
        EXPECT_GT(localXY("Canvas/Main").x, kForwardExit.x * 0.05f) << c.forward;
        runFor(0.25);
        // The tolerance is wide because the curve is steepest here: at 60 frames a second it
        // covers roughly a tenth of the distance in one frame, so being a frame early or late
        // shifts the panel a lot.
        EXPECT_TRUE(near2(localXY("Canvas/Main"), (kCentre + kForwardExit) * 0.5f, 150)) << c.forward;
        EXPECT_TRUE(near2(localXY(c.panel), (kBackwardExit + kCentre) * 0.5f, 150)) << c.forward;
        runFor(0.55);
        EXPECT_TRUE(near2(localXY("Canvas/Main"), kForwardExit)) << c.forward;
        EXPECT_TRUE(near2(localXY(c.panel), kCentre)) << c.forward;
        EXPECT_FALSE(active("Canvas/Main")) << c.forward << ": switched off when it arrived";
        EXPECT_TRUE(active(c.panel)) << c.forward;

        press(c.backward);
        EXPECT_TRUE(active("Canvas/Main")) << c.backward;
        runFor(0.25);
        // The main panel comes back from the side it left to.
        EXPECT_LT(localXY("Canvas/Main").x, -1.0f) << c.backward;
        EXPECT_GT(localXY(c.panel).x, 1.0f) << c.backward << ": the panel leaves the other way";
        runFor(0.8);
        EXPECT_TRUE(near2(localXY("Canvas/Main"), kCentre)) << c.backward;
        EXPECT_TRUE(near2(localXY(c.panel), kBackwardExit)) << c.backward;
        EXPECT_TRUE(active("Canvas/Main")) << c.backward;
        EXPECT_FALSE(active(c.panel)) << c.backward;
    }
}

// The confirm panel differs from the four in kPanels: on the way back it leaves to the forward
// exit, the side the main panel returns from, and not to the backward exit.
TEST_F(MenuNavigation, NoSelectAfterOriantationQuitBringsTheMainPanelBack) {
    press("OriantationQuit");
    runFor(1.05);
    ASSERT_TRUE(active("Canvas/Confirm"));
    ASSERT_FALSE(active("Canvas/Main"));
    ASSERT_TRUE(near2(localXY("Canvas/Main"), kForwardExit));

    press("NoSelect");
    EXPECT_TRUE(active("Canvas/Main"));
    // Samples on both sides of the end of the slide: 0.9 seconds is still inside it, and the
    // further 0.15 makes 1.05, just past it.
    runFor(0.9);
    EXPECT_TRUE(active("Canvas/Confirm")) << "still on until its slide has ended";
    runFor(0.15);
    EXPECT_TRUE(near2(localXY("Canvas/Main"), kCentre));
    EXPECT_TRUE(active("Canvas/Main"));
    EXPECT_FALSE(active("Canvas/Confirm"));
    EXPECT_TRUE(near2(localXY("Canvas/Confirm"), kForwardExit));
}

TEST_F(MenuNavigation, GoingBackInTheMiddleOfASlideKeepsTheMainPanelOn) {
    press("Play");
    runFor(0.5);
    press("Modes_back");
    // Runs to 1.6 seconds after the first press, beyond the moment when the first slide would have
    // switched the main panel off, and also beyond the end of the return slide.
    runFor(1.1);
    EXPECT_TRUE(active("Canvas/Main")) << "the abandoned slide never switches it off";
    EXPECT_TRUE(near2(localXY("Canvas/Main"), kCentre));
    EXPECT_FALSE(active("Canvas/Modes"));
}

TEST_F(MenuNavigation, ASlideWithoutItsAnchorsIsAContentErrorAndMovesNothing) {
    Json scene = menuSceneJson();
    // Leaves only entry 0, the forward exit. The centre and backward anchors are missing, so the
    // main panel has a target and the incoming one has none.
    scene["objects"][1]["components"][0]["konum"] = Json::array({"Canvas/KonumForward"});
    // SetUp has already started the menu with the full scene, so that run is dropped before the
    // altered one starts.
    restart();
    startMenu(scene);
    press("Play");
    runFor(1.1);
    EXPECT_TRUE(active("Canvas/Modes"));
    EXPECT_TRUE(near2(localXY("Canvas/Modes"), kBackwardExit)) << "no centre anchor: it stays put";
    EXPECT_TRUE(near2(localXY("Canvas/Main"), kForwardExit)) << "entry 0 is there: the main panel leaves";
    EXPECT_TRUE(Log::contains("konum needs three anchors", LogLevel::Error));
}

TEST_F(MenuNavigation, QuitAsksTheDeviceToEnd) {
    // Checked before the press, so a request left from earlier cannot make the test pass.
    ASSERT_FALSE(Application::quitRequested());
    press("Quit");
    EXPECT_TRUE(Application::quitRequested());
}

// What one mode button must do. The flag is a pointer to the menu's static member, so the loop
// reads the same variable the menu writes.
struct ModeCase {
    const char* handler;
    int buildIndex;     // of the scene it loads
    const char* scene;  // its name in the build list
    bool* flag;         // raised just before loading; null: none
};

TEST_F(MenuNavigation, ModeButtonsShowTheLoadingPanelAndLoadTheirSceneSevenSecondsLater) {
    const ModeCase cases[] = {
        {"Career", 3, "CareerSelect", &Menu::career},
        {"Parking", 2, "ParkingSelect", nullptr},
        {"Checkpoint", 1, "CheckpointSelect", &Menu::checkpoint},
        {"Ramp", 4, "RampSelect", nullptr},
        {"Lap", 15, "LapSelect", nullptr},
        {"Free", 16, "FreeMap", nullptr},
        {"Night_Mode", 17, "Night", nullptr},
        {"Drift_Mode", 18, "Drift", nullptr},
        {"Stunt_Mode", 19, "Stunt", nullptr},
        {"Race_Mode", 20, "Race", nullptr},
    };
    for (const ModeCase& c : cases) {
        restart();
        startMenu();
        // Ties the index to the name first, so a reordered build list fails here and not as a
        // wrong scene after the wait.
        ASSERT_EQ(engine->buildList()[size_t(c.buildIndex)].name, c.scene);
        const double pressedAt = now();
        press(c.handler);
        EXPECT_TRUE(active("Canvas/Loading")) << c.handler;
        // Frame by frame until the load is asked for.
        while (!engine->hasPendingLoad() && now() - pressedAt < 8) {
            // Looked at before each frame while no load is pending, so a flag raised early, at the
            // press for example, fails with the time it was seen.
            if (c.flag) {
                EXPECT_FALSE(*c.flag) << c.handler << " at " << now() - pressedAt << " s";
            }
            engine->frame();
        }
        const double waited = now() - pressedAt;
        // The small allowance is for rounding in the summed frame times. The upper limit is one
        // and a half frames at 60 a second, about 7.025 seconds, so a load asked for two frames
        // late fails.
        EXPECT_GE(waited, 7.0 - 1e-6) << c.handler;
        EXPECT_LT(waited, 7.0 + 1.5 / 60) << c.handler;
        // The load is only pending so far; this frame carries it out, and the active scene can be
        // checked afterwards.
        engine->frame();
        EXPECT_EQ(engine->activeScene().buildIndex, c.buildIndex) << c.handler;
        EXPECT_EQ(engine->activeScene().name, c.scene) << c.handler;
        if (c.flag) {
            EXPECT_TRUE(*c.flag) << c.handler;
        }
        // A flag may be up only after its own button. After Career, checkpoint must be down and
        // career is exempt; after Parking, whose flag is null, both must be down.
        EXPECT_FALSE(Menu::checkpoint && c.flag != &Menu::checkpoint) << c.handler;
        EXPECT_FALSE(Menu::career && c.flag != &Menu::career) << c.handler;
    }
}

}  // namespace
}  // namespace oto::menu_test
