// Durability of the preferences store under kill -9: the game is killed at a random moment while it
// writes, 1,000 times in one data folder (each start going on from the last) and 200 times during its
// very first start (the store being created), and after each kill the next start checks that every
// write reported done is there (tests/support/prefs_kill.h says exactly what counts). Prints
//   figure kill_runs <n> runs
//   figure kill_losses <n> runs       (runs after which a reported write was missing, the store logged
//                                      an error at open or a copy was set aside; must be 0)
//   figure kill_reported_writes <n> writes
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/prefs_kill.h"

int main() {
    std::string pattern = (std::filesystem::temp_directory_path() / "otopark-bench-kill-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "mkdtemp failed\n");
        return 1;
    }
    oto::Log::setStderr(false);
    const oto::test::KillTally running = oto::test::killRuns(pattern + "/data", 1000, false, 30000, 11);
    const oto::test::KillTally first = oto::test::killRuns(pattern + "/first", 200, true, 3000, 12);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    for (const auto* t : {&running, &first})
        for (const std::string& p : t->problems)
            std::printf("loss: %s\n", p.c_str());
    std::printf("figure kill_runs %d runs\n", running.runs + first.runs);
    std::printf("figure kill_losses %d runs\n", running.losses + first.losses);
    std::printf("figure kill_reported_writes %ld writes\n", running.reportedWrites + first.reportedWrites);
    return running.losses + first.losses == 0 ? 0 : 1;
}
