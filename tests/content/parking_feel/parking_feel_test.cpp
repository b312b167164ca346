// Parking at a keyboard, in the shipped Parking scene through the real keys.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/content/parking_feel/parking_drive.h"

namespace oto::parking_drive {
namespace {

// Level 1 is a straight run into a wide bay: hold W, let go and brake with S. The holds that end
// inside the finish square must form a window a player can hit without practice.
TEST(ParkingFeel, LevelOneParksOverAWideWindowOfWHoldTimes) {
    constexpr double kFrom = 1.0, kTo = 9.0, kStep = 0.1;
    const auto rows = sweep(1, kFrom, kTo, kStep);
    std::string table;
    for (const SweepRow& r : rows) {
        char line[96];
        std::snprintf(line, sizeof line, "  hold %.2f s -> %s, rest at z %.2f\n", r.hold,
                      r.result.finished  ? "parked"
                      : r.result.crashed ? "crash"
                                         : "short/long",
                      r.result.endZ);
        table += line;
    }
    const double window = widestWindow(rows, kStep);
    std::printf("measured park_window_l1 %.2f s\n%s", window, table.c_str());
    EXPECT_GE(window, 0.6) << table;
}

// The tight levels, parked by a careful driver at the keys following the level's own route.
TEST(ParkingFeel, ACarefulDriverParksTheTightLevelsThroughTheKeys) {
    for (int level : {6, 27}) {
        SCOPED_TRACE(level);
        const DriveResult r = carefulDrive(level);
        std::printf("measured careful_level_%d %s in %.1f s, %d stars, off the route by %.2f m at most\n",
                    level,
                    r.finished  ? "parked"
                    : r.crashed ? "crashed"
                                : "not parked",
                    r.seconds, r.stars, r.worstOffset);
        EXPECT_TRUE(r.finished);
        EXPECT_FALSE(r.crashed);
        EXPECT_GE(r.stars, 2) << "careful is not slow";
    }
}

}  // namespace
}  // namespace oto::parking_drive
