// The game killed at random moments while it writes preferences: every write reported done is there
// at the next start and the store opens without a word. The long version (1,000+ kills) is
// bench/bench_prefs_kill.cpp.
#include <gtest/gtest.h>

#include "prefs_test_support.h"
#include "tests/support/prefs_kill.h"

namespace oto {
namespace {

TEST(PrefsKill, EveryReportedWriteSurvivesAKillAtARandomMoment) {
    test::TempDir dir;
    const test::KillTally t = test::killRuns(dir.file("data"), 60, false, 12000, 1);
    EXPECT_EQ(t.runs, 60);
    EXPECT_EQ(t.losses, 0) << ::testing::PrintToString(t.problems);
    EXPECT_GT(t.reportedWrites, 60) << "the kills came while writes were going on";
}

TEST(PrefsKill, AKillDuringTheFirstStartLeavesAStoreTheNextStartOpens) {
    test::TempDir dir;
    // Within the first 3 ms: while the file is created, switched to WAL and given its table.
    const test::KillTally t = test::killRuns(dir.file("data"), 40, true, 3000, 2);
    EXPECT_EQ(t.losses, 0) << ::testing::PrintToString(t.problems);
}

}  // namespace
}  // namespace oto
