// The garage played end to end by the runner on the shipped game: level 1 finished from the menu,
// back to the menu, the cheapest detail bought in the garage with the money the level paid, level 2
// started: the level car wears the detail; and after the program is started again it is still
// bought, chosen and on the car, in the garage and in a level.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

namespace {

using Json = nlohmann::json;

struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/otopark-garage-run-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

Json run(const TempDir& dir, const std::string& args, int& status) {
    std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark --headless --data-dir " + dir.path +
                      "/data --dump " + dir.path + "/dump.json " + args + " > " + dir.path + "/out.txt 2>&1";
    std::filesystem::remove(dir.path + "/dump.json");
    int raw = std::system(cmd.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir.path + "/dump.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

// activeSelf of the object at `path`, or nothing when there is no such object.
std::optional<bool> shown(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            return o["activeSelf"].get<bool>();
    return std::nullopt;
}

int pref(const Json& dump, const char* key) {
    return dump["prefs"].contains(key) ? dump["prefs"][key]["value"].get<int>() : -1;
}

TEST(GarageRun, TheCheapestDetailBoughtAfterLevelOneIsOnTheCarInLevelTwoAndAfterARestart) {
    TempDir dir;
    int status = -1;
    Json d =
        run(dir, "--seconds 47 --input " OTOPARK_FIXTURES_DIR "/app/garage_buy_then_level_2.jsonl", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"]["name"], "Parking");
    EXPECT_EQ(d["statics"]["Level_Park.selectedLeveL_park"], 1) << "level 2";
    EXPECT_EQ(pref(d, "p_0"), 3) << "level 1 finished";
    // 17,500 to start, 400 for level 1, 7,000 for detail 1 (the cheapest of the details).
    EXPECT_EQ(pref(d, "money"), 17500 + 400 - 7000);
    EXPECT_EQ(pref(d, "z_1"), 1);
    EXPECT_EQ(pref(d, "detail"), 1);
    EXPECT_EQ(shown(d, "Car_0 (1)/Body/Details/Detail_1"), true) << "the level car wears the detail";
    EXPECT_EQ(shown(d, "Car_0 (1)/Body/Details/Detail_2"), false);

    // The program started again: straight into level 2, then the menu.
    Json level = run(dir, "--scene Parking --level 2 --frames 5", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(level.is_discarded());
    EXPECT_EQ(pref(level, "z_1"), 1);
    EXPECT_EQ(pref(level, "money"), 17500 + 400 - 7000);
    EXPECT_EQ(shown(level, "Car_0 (1)/Body/Details/Detail_1"), true);

    Json menu = run(dir, "--scene Menu --frames 5", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(menu.is_discarded());
    const std::string car = "Showroom/Turntable/GarageCar/";
    EXPECT_EQ(shown(menu, car + "Body/Details/Detail_1"), true) << "the garage car shows it too";
    EXPECT_EQ(shown(menu, "Canvas/GarageControls/Detail_btn/Items/Item1/Lock"), false) << "no lock: bought";
    EXPECT_EQ(shown(menu, "Canvas/GarageControls/Detail_btn/Items/Item2/Lock"), true);
}

}  // namespace
