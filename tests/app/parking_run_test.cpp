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

const std::string kFixture = OTOPARK_FIXTURES_DIR "/parking";

struct ScriptRun {
    int status = -1;
    Json dump;
};

ScriptRun playScript(const std::string& script) {
    char tmpl[] = "/tmp/otopark-parking-XXXXXX";
    std::string dir = mkdtemp(tmpl);
    std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark --headless --assets " + kFixture +
                      " --scene ParkingSelect --seconds 10 --data-dir " + dir + "/data --input " + kFixture +
                      "/" + script + " --dump " + dir + "/dump.json > " + dir + "/out.txt 2>&1";
    ScriptRun run;
    int raw = std::system(cmd.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir + "/dump.json");
    std::stringstream ss;
    ss << in.rdbuf();
    run.dump = Json::parse(ss.str(), nullptr, false);
    std::filesystem::remove_all(dir);
    return run;
}

const Json* object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            return &o;
    return nullptr;
}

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
    EXPECT_EQ(d["statics"]["Level_Park.selectedLeveL_park"], 0);
    EXPECT_TRUE(active(d, "Canvas/Levelfinish"));
    EXPECT_FALSE(active(d, "Canvas/Gameover"));
    EXPECT_FALSE(active(d, "Canvas/Control")) << "the controls go when the level ends";
    EXPECT_EQ(d["prefs"]["p_0"]["value"], 3) << "about 20 s of the 30 s were left";
    EXPECT_TRUE(active(d, "Canvas/Levelfinish/Star3"));
    EXPECT_EQ(d["prefs"]["money"]["value"], 17500 + 250);
    const Json* car = object(d, "Car_0 (1)");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR((*car)["position"][2].get<double>(), 27.0, 0.8);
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
    EXPECT_FALSE(d["prefs"].contains("p_0"));
    EXPECT_FALSE(d["prefs"].contains("money"));
    EXPECT_EQ(d["statics"]["CollisionDetect.gameOver"], true);
}

}  // namespace
