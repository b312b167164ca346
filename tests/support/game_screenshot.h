#pragma once
// The game binary run for a picture, as the window tests run it: build/otopark with its options, a
// data folder and a screenshot of its own under the tests' output folder, its output in a log
// beside them; the picture is read back for pixel checks.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/support/screenshot.h"

namespace oto::test {

struct GameShot {
    std::string command;  // what was run
    std::string png;      // <out>/<name>.png
    Shot shot;            // width 0 when no picture could be read
};

// Runs `<prefix> <binaryDir>/otopark --data-dir <out>/data-<name> --screenshot <out>/<name>.png
// <args>` with its output in <out>/<name>.log, and expects a clean exit. `prefix` sets the process's
// environment ("env LANG=tr_TR.UTF-8"); `firstStart` empties the data folder first, so nothing is
// stored yet.
inline GameShot shootGame(const std::string& binaryDir, const std::string& out, const std::string& name,
                          const std::string& args, const std::string& prefix = "", bool firstStart = false) {
    const std::string dataDir = out + "/data-" + name;
    if (firstStart)
        std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    GameShot run;
    run.png = out + "/" + name + ".png";
    std::filesystem::remove(run.png);
    run.command = (prefix.empty() ? "" : prefix + " ") + binaryDir + "/otopark --data-dir " + dataDir +
                  " --screenshot " + run.png + " " + args + " > " + out + "/" + name + ".log 2>&1";
    const int raw = std::system(run.command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << run.command;
    run.shot = readShot(run.png);
    EXPECT_GT(run.shot.width, 0) << run.png << " could not be read";
    return run;
}

// Share of the pixels in a box (x, y from the top-left, the far edges excluded) that pass a test of
// their red, green and blue; 0 for an empty picture or box.
inline double share(const Picture& p, int x0, int y0, int x1, int y1,
                    const std::function<bool(int, int, int)>& test) {
    int hits = 0, all = 0;
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
            const uint8_t* c = p.pixel(x, y);
            hits += test(c[0], c[1], c[2]) ? 1 : 0;
            ++all;
        }
    return all ? double(hits) / all : 0;
}

}  // namespace oto::test
