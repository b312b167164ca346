// The shipped game played by the runner as a player would: from the main menu through Play and the
// Ramp tile to ramp level 1, driven over its jump onto the pad with the gas pedal, then Next; and
// after the program is started again, the ramp selection has opened level 2.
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
        char tmpl[] = "/tmp/otopark-ramp-run-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Runs the game headless on the shipped assets; returns the dump, or a discarded value.
Json run(const TempDir& dir, const std::string& args, int& status) {
    std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark --headless --data-dir " + dir.path +
                      "/data --dump " + dir.path + "/dump.json " + args + " > " + dir.path + "/out.txt 2>&1";
    int raw = std::system(cmd.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir.path + "/dump.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

const Json* object(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            return &o;
    return nullptr;
}

bool loggedError(const Json& dump) {
    for (const Json& l : dump["log"])
        if (l["level"] == "error" &&
            l["message"].get<std::string>().find("Interstitial") == std::string::npos)
            return true;
    return false;
}

TEST(MenuToRamp, FirstLevelFromTheMenuThenNextAndTheSelectionOpensLevel2) {
    TempDir dir;
    int status = -1;
    Json d = run(dir, "--seconds 31 --input " OTOPARK_FIXTURES_DIR "/app/menu_to_ramp_level_2.jsonl", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_FALSE(loggedError(d)) << d["log"].dump(1);
    // Level 1 was finished on its pad and paid; Next opened level 2 in the same scene.
    EXPECT_EQ(d["scene"]["name"], "Ramp");
    EXPECT_EQ(d["statics"]["Level_Ramps.selectedLeveL_ramps"], 1);
    EXPECT_EQ(d["prefs"]["ramps_0"]["value"], 1);
    EXPECT_EQ(d["prefs"]["money"]["value"], 17500 + 300);
    EXPECT_NE(object(d, "ramp_level_02(Clone)"), nullptr) << "level 2's course is built";
    EXPECT_EQ(object(d, "ramp_level_01(Clone)"), nullptr);
    // Level 2 has started: the car stands at its start, the panels are gone.
    const Json* car = object(d, "Car_0 (1)");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR((*car)["position"][2].get<double>(), 0.0, 0.5);
    for (const char* panel : {"Canvas/Levelfinish", "Canvas/Gameover"}) {
        const Json* p = object(d, panel);
        ASSERT_NE(p, nullptr) << panel;
        EXPECT_FALSE((*p)["activeInHierarchy"].get<bool>()) << panel;
    }

    Json s = run(dir, "--scene RampSelect --frames 10", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_EQ(s["scene"]["buildIndex"], 4);
    EXPECT_EQ(object(s, "Canvas/Levels/2/Lock"), nullptr) << "level 2 is open";
    EXPECT_NE(object(s, "Canvas/Levels/3/Lock"), nullptr) << "level 3 is still locked";
    EXPECT_EQ(object(s, "Canvas/Levels/1/Star1"), nullptr) << "ramp levels give no stars";
}

}  // namespace
