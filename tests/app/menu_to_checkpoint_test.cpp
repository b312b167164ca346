// The shipped game played by the runner as a player would: from the main menu through Play and the
// Checkpoint tile to checkpoint run 1 in its town, through every gate of the run (the car set down a
// few metres before each gate, as if driven there, and the gas key takes it through), then Next on
// the finish panel opens run 2 in the other town; the checkpoint selection then shows run 2 open.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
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
        char tmpl[] = "/tmp/otopark-cp-run-XXXXXX";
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

TEST(MenuToCheckpoint, FirstRunFromTheMenuThroughEveryGateThenNextOpensRun2) {
    Json run1 = readJson(OTOPARK_ASSETS_DIR "/prefabs/levels/checkpoint/course_01.json");
    Json run2 = readJson(OTOPARK_ASSETS_DIR "/prefabs/levels/checkpoint/course_02.json");
    ASSERT_FALSE(run1.is_discarded());
    ASSERT_FALSE(run2.is_discarded());
    TempDir dir;
    // The script: the menu, the tile, run 1, then each gate in turn.
    std::string script = dir.path + "/script.jsonl";
    {
        std::ofstream out(script);
        out << R"({"t": 0.5, "type": "click", "path": "Canvas/MainPanel/Play"})"
               "\n"
            << R"({"t": 2.0, "type": "click", "path": "Canvas/ModesPanel/Tiles/Checkpoint"})"
               "\n"
            << R"({"t": 10.0, "type": "click", "path": "Canvas/Levels/1"})"
               "\n"
            << R"({"t": 11.0, "type": "click", "path": "AdsOverlay/Interstitial/Close"})"
               "\n";
        double t = 12.0;
        for (const Json& g : run1["_course"]["gates"]) {
            const double h = g["h"].get<double>() * M_PI / 180;
            const double x = g["x"].get<double>() - 5 * std::sin(h),
                         z = g["z"].get<double>() - 5 * std::cos(h);
            char line[256];
            std::snprintf(
                line, sizeof line,
                R"j({"t": %.2f, "type": "set", "path": "Car_0 (1)", "position": [%.2f, 0.3, %.2f], )j"
                R"("rotation": [0, %.1f, 0]})",
                t, x, z, g["h"].get<double>());
            out << line << "\n";
            std::snprintf(line, sizeof line, R"({"t": %.2f, "type": "key", "key": "W", "down": true})",
                          t + 0.1);
            out << line << "\n";
            std::snprintf(line, sizeof line, R"({"t": %.2f, "type": "key", "key": "W", "down": false})",
                          t + 2.5);
            out << line << "\n";
            t += 3.0;
        }
        char line[128];
        std::snprintf(line, sizeof line, R"({"t": %.2f, "type": "click", "path": "Canvas/CpFinish/Next"})",
                      t + 1.0);
        out << line << "\n";
        std::snprintf(line, sizeof line, "%.2f", t + 3.0);
        script += std::string(" --seconds ") + line;
    }
    int status = -1;
    Json d = run(dir, "--input " + script, status);
    ASSERT_EQ(status, 0) << std::ifstream(dir.path + "/out.txt").rdbuf();
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"]["name"], "Free_0") << "run 2 by the parity rule";
    EXPECT_EQ(d["statics"]["Level_Cp.selectedLeveL_cp"], 1);
    EXPECT_EQ(d["statics"]["Menu.checkpoint"], true);
    EXPECT_EQ(d["prefs"]["cp_0"]["value"], 1) << "run 1 was finished";
    EXPECT_FALSE(d["prefs"].contains("cp_1")) << "run 2 has only just started";
    EXPECT_EQ(d["prefs"]["money"]["value"], 17500 + run1["_course"]["reward"].get<int>());
    // Run 2 has started: its course counts from 0, the car stands at its start, the marker on its
    // first gate, the career's manager and the town's traffic are off.
    EXPECT_EQ(d["statics"]["Checkpoint.cp_point"], 0);
    EXPECT_EQ(d["statics"]["Checkpoint.cp_total"], run2["_course"]["gates"].size());
    EXPECT_EQ(d["statics"]["Checkpoint.time"], run2["_course"]["limit"]);
    const Json* car = object(d, "Car_0 (1)");
    ASSERT_NE(car, nullptr);
    const Json& start = run2["_course"]["start"];
    EXPECT_NEAR((*car)["position"][0].get<double>(), start[0].get<double>(), 1.0);
    EXPECT_NEAR((*car)["position"][2].get<double>(), start[1].get<double>(), 1.0);
    const Json* marker = object(d, "cp_icon(Clone)");
    ASSERT_NE(marker, nullptr);
    EXPECT_NEAR((*marker)["position"][0].get<double>(), run2["_course"]["gates"][0]["x"].get<double>(), 0.01);
    const Json* career = object(d, "gameManager_career");
    ASSERT_NE(career, nullptr);
    EXPECT_FALSE((*career)["activeSelf"].get<bool>());
    const Json* traffic = object(d, "Traffic");
    ASSERT_NE(traffic, nullptr);
    EXPECT_FALSE((*traffic)["activeSelf"].get<bool>()) << "no traffic in a run";
    for (const char* panel : {"Canvas/CpFinish", "Canvas/CpTimeUp"}) {
        const Json* p = object(d, panel);
        ASSERT_NE(p, nullptr) << panel;
        EXPECT_FALSE((*p)["activeInHierarchy"].get<bool>()) << panel;
    }

    Json s = run(dir, "--scene CheckpointSelect --frames 10", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_EQ(object(s, "Canvas/Levels/2/Lock"), nullptr) << "run 2 is open";
    EXPECT_NE(object(s, "Canvas/Levels/3/Lock"), nullptr) << "run 3 is still locked";
}

}  // namespace
