// The shipped game played by the runner as a player would: from the main menu through Play and the
// Lap tile to lap level 1, driven down the main straight through the gantry with the gas pedal, then
// Next on the finish panel opens lap level 2; the lap selection then shows level 2 open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/otopark-lap-run-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

Json readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

Json run(const TempDir& dir, const std::string& args, int& status) {
    std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark --headless --data-dir " + dir.path +
                      "/data --dump " + dir.path + "/dump.json " + args + " > " + dir.path + "/out.txt 2>&1";
    int raw = std::system(cmd.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return readJson(dir.path + "/dump.json");
}

const Json* object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            return &o;
    return nullptr;
}

TEST(MenuToLap, FirstLapLevelFromTheMenuThenNextOpensLevel2) {
    TempDir dir;
    int status = -1;
    Json d = run(dir, "--seconds 25.5 --input " OTOPARK_FIXTURES_DIR "/app/menu_to_lap_2.jsonl", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"]["name"], "Lap");
    EXPECT_EQ(d["statics"]["Level_Lap.selectedLeveL_lap"], 1);
    EXPECT_EQ(d["prefs"]["lap_0"]["value"], 1) << "level 1 was finished";
    EXPECT_FALSE(d["prefs"].contains("lap_1")) << "level 2 has only just started";
    Json level1 = readJson(OTOPARK_ASSETS_DIR "/prefabs/levels/lap/level_01.json");
    ASSERT_FALSE(level1.is_discarded());
    EXPECT_EQ(d["prefs"]["money"]["value"], 17500 + level1["_level"]["reward"].get<int>());
    // Level 2 has started: the car stands at its own start, the panels are down, the clock is full.
    Json level2 = readJson(OTOPARK_ASSETS_DIR "/prefabs/levels/lap/level_02.json");
    ASSERT_FALSE(level2.is_discarded());
    const Json& start = level2["_level"]["route"][0];
    const Json* car = object(d, "Car_0 (1)");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR((*car)["position"][0].get<double>(), start[0].get<double>(), 0.5);
    EXPECT_NEAR((*car)["position"][2].get<double>(), start[1].get<double>(), 0.5);
    for (const char* panel : {"Canvas/Levelfinish", "Canvas/Gameover"}) {
        const Json* p = object(d, panel);
        ASSERT_NE(p, nullptr) << panel;
        EXPECT_FALSE((*p)["activeInHierarchy"].get<bool>()) << panel;
    }

    Json s = run(dir, "--scene LapSelect --frames 10", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_EQ(object(s, "Canvas/Levels/2/Lock"), nullptr) << "level 2 is open";
    EXPECT_NE(object(s, "Canvas/Levels/3/Lock"), nullptr) << "level 3 is still locked";
}

}  // namespace
