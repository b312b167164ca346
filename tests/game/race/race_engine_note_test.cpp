// A rival's engine note: the pitch climbs through the gears with the speed and the loudness with
// the gas, whichever way the car rolls.
#include <gtest/gtest.h>

#include "game/race/race_engine_note.h"

namespace oto {
namespace {

TEST(RaceEngineNote, ThePitchClimbsThroughEachGearAndWithTheSpeedOverall) {
    RaceEngineNote note;  // 30 m/s over 5 gears of 6 m/s
    EXPECT_FLOAT_EQ(note.PitchFor(0), note.idlePitch) << "standing";
    EXPECT_FLOAT_EQ(note.PitchFor(30), note.maxPitch) << "the top of the last gear";
    EXPECT_FLOAT_EQ(note.PitchFor(45), note.maxPitch) << "no higher past it";
    EXPECT_FLOAT_EQ(note.PitchFor(-12), note.PitchFor(12)) << "backing up sounds as driving";
    for (int gear = 0; gear < 5; ++gear) {
        SCOPED_TRACE(gear);
        const float low = note.PitchFor(6.0f * float(gear) + 0.2f),
                    high = note.PitchFor(6.0f * float(gear) + 5.8f);
        EXPECT_GT(high - low, 0.2f) << "the note climbs through the gear";
        if (gear > 0) {
            EXPECT_LT(low, note.PitchFor(6.0f * float(gear) - 0.2f)) << "and drops a little at the shift";
        }
    }
    // clang-format off
    const struct { float slower, faster; } pairs[] = {{1, 8}, {5, 20}, {11, 17}, {5.9f, 24}, {20, 29}};
    // clang-format on
    for (const auto& p : pairs)
        EXPECT_LT(note.PitchFor(p.slower), note.PitchFor(p.faster)) << p.slower << " against " << p.faster;
}

TEST(RaceEngineNote, TheLoudnessRisesWithTheGasAndTheSpeedWithinItsBounds) {
    RaceEngineNote note;
    EXPECT_FLOAT_EQ(note.VolumeFor(0, 0), note.idleVolume);
    EXPECT_FLOAT_EQ(note.VolumeFor(30, 1), note.maxVolume);
    EXPECT_FLOAT_EQ(note.VolumeFor(60, 3), note.maxVolume) << "held within its bounds";
    EXPECT_FLOAT_EQ(note.VolumeFor(0, -1), note.idleVolume) << "reverse gas is no gas";
    EXPECT_GT(note.VolumeFor(10, 1), note.VolumeFor(10, 0));
    EXPECT_GT(note.VolumeFor(25, 0.5f), note.VolumeFor(5, 0.5f));
}

}  // namespace
}  // namespace oto
