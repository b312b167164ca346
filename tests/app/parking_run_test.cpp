// A whole parking level played by the runner from scripted touches: level 1 picked on the selection
// scene, the car driven with the on-screen pedals onto the spot, or into the obstacle.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// The macro is a string literal, joined to "/parking" at compile time. The folder serves both as
// the game's assets and as the place the input scripts are read from.
const std::string kFixture = OTOPARK_FIXTURES_DIR "/parking";

// status stays -1 unless the command exits normally, and dump is a discarded value when the file
// is absent or isn't valid JSON, so tests check both before reading fields.
struct ScriptRun {
    int status = -1;
    Json dump;
};

// Each call gets its own temporary directory with a new data folder, so no saved preferences carry
// over from one run to the next. extra goes after the fixed options, which is how "--lean" is
// added.
ScriptRun playScript(const std::string& script, const std::string& extra = "") {
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/otopark-parking-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark --headless --assets " + kFixture +
                      " --scene ParkingSelect --seconds 10 --data-dir " + dir + "/data --input " + kFixture +
                      "/" + script + " --dump " + dir + "/dump.json " + extra + " > " + dir + "/out.txt 2>&1";
    ScriptRun run;
    int raw = std::system(cmd.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir + "/dump.json");
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, bad or empty text gives a discarded value instead of throwing.
    // Everything needed is in memory by now, so the directory can go on the next line.
    run.dump = Json::parse(ss.str(), nullptr, false);
    std::filesystem::remove_all(dir);
    return run;
}

// The returned pointer refers into dump and is valid only while that dump lives; null means no
// object has exactly this path.
const Json* object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            return &o;
    return nullptr;
}

// An object that is not in the dump counts as inactive, so a false result covers both a hidden
// panel and a missing one.
bool active(const Json& dump, const std::string& path) {
    const Json* o = object(dump, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

TEST(ParkingRun, DrivingOntoTheSpotFinishesStoresTheStarsAndPays) {
    ScriptRun run = playScript("drive_to_spot.jsonl");
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.dump.is_discarded());
    const Json& d = run.dump;
    EXPECT_EQ(d["scene"]["name"], "Parking");
    // Levels are counted from 0 here: level 1 is stored as 0, and its stars are under "p_0".
    EXPECT_EQ(d["statics"]["Level_Park.selectedLeveL_park"], 0);
    EXPECT_TRUE(active(d, "Canvas/Levelfinish"));
    EXPECT_FALSE(active(d, "Canvas/Gameover"));
    EXPECT_FALSE(active(d, "Canvas/Control")) << "the controls go when the level ends";
    EXPECT_EQ(d["prefs"]["p_0"]["value"], 3) << "about 20 s of the 30 s were left";
    EXPECT_TRUE(active(d, "Canvas/Levelfinish/Star3"));
    EXPECT_EQ(d["prefs"]["money"]["value"], 17500 + 250);
    const Json* car = object(d, "Car_0 (1)");
    ASSERT_NE(car, nullptr);
    // Index 2 is z, so the car must come to rest between 26.2 and 27.8.
    EXPECT_NEAR((*car)["position"][2].get<double>(), 27.0, 0.8);
}

// The lean run leaves out only what is drawn or heard: the same script plays the same level to the
// same end, the car stands at the very same place, and the dump says the run was lean.
TEST(ParkingRun, ALeanRunPlaysTheSameAndSaysItIsLean) {
    for (const char* script : {"drive_to_spot.jsonl", "crash_into_obstacle.jsonl"}) {
        SCOPED_TRACE(script);
        ScriptRun normal = playScript(script), lean = playScript(script, "--lean");
        ASSERT_EQ(lean.status, 0);
        ASSERT_FALSE(lean.dump.is_discarded());
        EXPECT_FALSE(normal.dump.contains("lean"));
        EXPECT_EQ(lean.dump["lean"], true);
        EXPECT_EQ(lean.dump["prefs"], normal.dump["prefs"]);
        EXPECT_EQ(lean.dump["statics"], normal.dump["statics"]);
        const Json *a = object(normal.dump, "Car_0 (1)"), *b = object(lean.dump, "Car_0 (1)");
        ASSERT_TRUE(a && b);
        // Position and rotation are compared exactly, with no tolerance: leaving out drawing and
        // sound must not change a single simulation step.
        EXPECT_EQ((*a)["position"], (*b)["position"]);
        EXPECT_EQ((*a)["rotation"], (*b)["rotation"]);
        EXPECT_EQ(active(normal.dump, "Canvas/Levelfinish"), active(lean.dump, "Canvas/Levelfinish"));
        EXPECT_EQ(active(normal.dump, "Canvas/Gameover"), active(lean.dump, "Canvas/Gameover"));
    }
}

TEST(ParkingRun, HittingTheObstacleFailsWithTheCrashReasonAndStoresNothing) {
    ScriptRun run = playScript("crash_into_obstacle.jsonl");
    ASSERT_EQ(run.status, 0);
    ASSERT_FALSE(run.dump.is_discarded());
    const Json& d = run.dump;
    EXPECT_TRUE(active(d, "Canvas/Gameover"));
    EXPECT_TRUE(active(d, "Canvas/Gameover/Crashed"));
    EXPECT_FALSE(active(d, "Canvas/Gameover/TimeUp"));
    EXPECT_FALSE(active(d, "Canvas/Levelfinish"));
    // The keys must be absent, not merely zero: a failed level writes neither stars nor a balance.
    EXPECT_FALSE(d["prefs"].contains("p_0"));
    EXPECT_FALSE(d["prefs"].contains("money"));
    EXPECT_EQ(d["statics"]["CollisionDetect.gameOver"], true);
}

// --runs/--jobs: every line a run of its own process, two at a time; each run's own dump is what a
// run on its own writes, and a failing run fails the batch by its line.
TEST(ParkingRun, ABatchPlaysEveryRunInItsOwnProcessAndNamesTheFailedOnes) {
    char tmpl[] = "/tmp/otopark-batch-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    // The number n gives each run its own data folder and dump file, so two processes working at
    // once don't write over each other. The line ends in a newline because the runs file holds one
    // run per line.
    auto runLine = [&](const std::string& script, int n) {
        return "--headless --lean --assets " + kFixture + " --scene ParkingSelect --seconds 10 --data-dir " +
               dir + "/data" + std::to_string(n) + " --input " + kFixture + "/" + script + " --dump " + dir +
               "/dump" + std::to_string(n) + ".json\n";
    };
    // Writes the runs file, plays it with two jobs, replaces out with the combined standard output
    // and errors, and returns the exit code, or -1 if the command did not exit normally.
    auto batch = [&](const std::string& runs, std::string& out) {
        {
            // The inner block closes the stream, so the text is on disk before the game opens the
            // file.
            std::ofstream f(dir + "/runs.txt");
            f << runs;
        }
        const std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark --runs " + dir +
                                "/runs.txt --jobs 2 > " + dir + "/out.txt 2>&1";
        const int raw = std::system(cmd.c_str());
        std::ifstream in(dir + "/out.txt");
        std::stringstream ss;
        ss << in.rdbuf();
        out = ss.str();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    std::string out;
    // The comment line and the blank line between the scripts must not count as runs: four lines
    // of text, yet the summary below says 2 runs.
    ASSERT_EQ(batch("# the two parking scripts\n" + runLine("drive_to_spot.jsonl", 1) + "\n" +
                        runLine("crash_into_obstacle.jsonl", 2),
                    out),
              0)
        << out;
    EXPECT_NE(out.find("== 2 runs, 0 failed"), std::string::npos) << out;
    auto dump = [&](int n) {
        std::ifstream in(dir + "/dump" + std::to_string(n) + ".json");
        std::stringstream ss;
        ss << in.rdbuf();
        return Json::parse(ss.str(), nullptr, false);
    };
    const Json finished = dump(1), crashed = dump(2);
    ASSERT_FALSE(finished.is_discarded());
    ASSERT_FALSE(crashed.is_discarded());
    EXPECT_TRUE(active(finished, "Canvas/Levelfinish"));
    EXPECT_TRUE(active(crashed, "Canvas/Gameover"));
    EXPECT_EQ(batch(runLine("drive_to_spot.jsonl", 3) + "--headless --no-such-option\n", out), 1) << out;
    EXPECT_NE(out.find("the runs of lines 2 failed"), std::string::npos) << out;
    EXPECT_NE(out.find("unknown option"), std::string::npos) << "the failed run's own message is shown";
    std::filesystem::remove_all(dir);
}

}  // namespace
