// Parking at a keyboard, in the shipped Parking scene through the real keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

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

// The levels whose clock leaves the least room over the level generator's careful time (its note on
// the template), driven cleanly at the car park's pace: forwards as fast as the Parking scene lets
// the car go, backwards at the generator's careful 1.5 m/s, slowing for every stop. Each earns
// three stars, so the limits were planned for the car the player drives.
TEST(ParkingFeel, AtTheCarParksPaceACleanDriveEarnsThreeStarsWhereTheClockIsTight) {
    int driven = 0;
    for (int level = 1; level <= 40; ++level) {
        char rel[64];
        std::snprintf(rel, sizeof rel, "/prefabs/levels/parking/level_%02d.json", level);
        std::ifstream in(std::string(OTOPARK_ASSETS_DIR) + rel);
        std::stringstream ss;
        ss << in.rdbuf();
        const nlohmann::json t = nlohmann::json::parse(ss.str(), nullptr, false);
        ASSERT_FALSE(t.is_discarded()) << rel;
        const double limit = t["_level"]["timer"].get<double>();
        const double careful = t["_level"]["careful_seconds"].get<double>();
        if (limit - careful >= 30.0)
            continue;  // room to spare
        SCOPED_TRACE(level);
        const DriveResult r = carefulDrive(level, Pace{0.0f, 1.5f});
        // The level's clock runs from its first frame; the driver sets off half a second in.
        const double left = limit - 0.5 - r.seconds;
        std::printf("measured capped_level_%d %s in %.1f s of %.0f (planned %.1f): %.1f s left, %d stars\n",
                    level,
                    r.finished  ? "parked"
                    : r.crashed ? "crashed"
                                : "not parked",
                    r.seconds + 0.5, limit, careful, left, r.stars);
        EXPECT_TRUE(r.finished);
        EXPECT_EQ(r.stars, 3) << left << " s left";
        ++driven;
    }
    EXPECT_GE(driven, 3) << "the last levels at least have a tight clock";
}

}  // namespace
}  // namespace oto::parking_drive
