// What a player sees, in a real window: the game binary under a virtual X server takes screenshots
// of the main menu, the parking selection and level 1, and the pictures are checked by their pixels
// (the panels, the car, the HUD are where the layouts put them). The PNGs stay in the build folder
// (screens/*.png) to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "platform/device/picture.h"
#include "tests/support/game_screenshot.h"

namespace {

using oto::Picture;

const std::string kOut = std::string(OTOPARK_BINARY_DIR) + "/screens";

// Starts the game windowed at 1280×720 and returns its screenshot. Frames step 1/30 s, as on a phone
// that holds 30 fps: the pictures are the same as at 60 fps, and the software renderer draws half
// as many of them.
Picture screenshot(const std::string& name, const std::string& args) {
    return oto::test::shootGame(OTOPARK_BINARY_DIR, kOut, name, "--size 1280x720 --dt 0.0333333 " + args)
        .shot.picture;
}

using oto::test::share;

bool orange(int r, int g, int b) {
    return r > 200 && g > 120 && g < 200 && b < 90;
}
// The stock car wears body colour 0 of the garage, saturated red (lit: dark to bright red).
bool carRed(int r, int g, int b) {
    return r > 110 && r > 2 * g && r > 2 * b;
}
bool navy(int r, int /*g*/, int b) {
    return b > r + 15 && b < 120 && r < 60;
}
bool sky(int r, int /*g*/, int b) {
    return b > 170 && b > r + 20;
}

TEST(Screens, MainMenuShowsTheCarOnItsTurntableAndThePlayButton) {
    Picture p = screenshot("menu", "--scene Menu --seconds 1");
    ASSERT_EQ(p.width, 1280);
    EXPECT_GT(share(p, 480, 580, 800, 670, orange), 0.4) << "the Play button, bottom centre";
    EXPECT_GT(share(p, 400, 250, 880, 480, carRed), 0.1) << "the stock red car in the middle";
    EXPECT_GT(share(p, 0, 0, 1280, 720, navy), 0.2) << "the menu's navy backdrop";
}

TEST(Screens, ParkingSelectionShowsTheGridWithLocks) {
    Picture p = screenshot("select", "--scene ParkingSelect --seconds 0.5");
    ASSERT_EQ(p.width, 1280);
    EXPECT_GT(share(p, 100, 200, 1180, 700, navy), 0.5) << "the level grid on navy";
    EXPECT_GT(share(p, 250, 210, 1160, 700, orange), 0.02) << "padlocks on levels 2-40";
    EXPECT_LT(share(p, 120, 205, 210, 250, orange), 0.02) << "level 1 has no lock";
}

TEST(Screens, ParkingLevelShowsTheSceneTheCarAndTheHud) {
    Picture p = screenshot(
        "level", "--scene ParkingSelect --seconds 3 --input " OTOPARK_FIXTURES_DIR "/app/open_level_1.jsonl");
    ASSERT_EQ(p.width, 1280);
    EXPECT_GT(share(p, 0, 200, 1280, 280, [](int r, int g, int b) { return !navy(r, g, b); }), 0.9)
        << "the parking area, not a panel";
    EXPECT_GT(share(p, 380, 0, 900, 250, sky), 0.05) << "sky above the buildings";
    EXPECT_GT(share(p, 480, 360, 800, 580, carRed), 0.2) << "the car in front of the chase camera";
    EXPECT_GT(share(p, 430, 15, 850, 50, orange), 0.3) << "the full time bar, top centre";
    EXPECT_GT(share(p, 20, 400, 320, 710, [](int r, int g, int b) { return r < 90 && g < 90 && b < 100; }),
              0.15)
        << "the steering wheel, bottom left";
}

}  // namespace
