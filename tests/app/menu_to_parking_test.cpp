// The shipped game played by the runner as a player would: from the main menu through Play and the
// Parking tile to level 1, driven onto its spot with the pedals and the wheel, then Next; and after
// the program is started again, the selection screen remembers it.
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
        char tmpl[] = "/tmp/otopark-menu-run-XXXXXX";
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

std::string spriteOf(const Json& dump, const std::string& path) {
    if (const Json* o = object(dump, path))
        for (const Json& c : (*o)["components"])
            if (c["type"] == "Image")
                return c["fields"]["sprite"].get<std::string>();
    return "";
}

bool logged(const Json& dump, const std::string& text) {
    for (const Json& l : dump["log"])
        if (l["message"].get<std::string>().find(text) != std::string::npos)
            return true;
    return false;
}

TEST(MenuToParking, FirstLevelFromTheMenuThenNextAndTheSelectionRemembersAfterARestart) {
    TempDir dir;
    int status = -1;
    Json d = run(dir, "--seconds 25.5 --input " OTOPARK_FIXTURES_DIR "/app/menu_to_level_2.jsonl", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(d.is_discarded());
    // Level 1 was finished with three stars and paid; Next opened level 2 in the same scene.
    EXPECT_EQ(d["scene"]["name"], "Parking");
    EXPECT_EQ(d["statics"]["Level_Park.selectedLeveL_park"], 1);
    EXPECT_EQ(d["prefs"]["p_0"]["value"], 3);
    EXPECT_EQ(d["prefs"]["money"]["value"], 17500 + 400);
    EXPECT_TRUE(logged(d, "Showing interstitial ad.")) << "the level start showed the loaded interstitial";
    // Level 2 has started: its car stands at its own start, the finish panel is gone.
    const Json* car = object(d, "Car_0 (1)");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR((*car)["position"][0].get<double>(), -8.85, 0.5);
    const Json* finish = object(d, "Canvas/Levelfinish");
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE((*finish)["activeInHierarchy"].get<bool>());

    Json s = run(dir, "--scene ParkingSelect --frames 10", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_EQ(object(s, "Canvas/Levels/2/Lock"), nullptr) << "level 2 is open";
    EXPECT_NE(object(s, "Canvas/Levels/3/Lock"), nullptr) << "level 3 is still locked";
    for (const char* star : {"Star1", "Star2", "Star3"}) {
        EXPECT_EQ(spriteOf(s, std::string("Canvas/Levels/1/") + star), "textures/ui/star_on.png") << star;
        EXPECT_EQ(spriteOf(s, std::string("Canvas/Levels/2/") + star), "textures/ui/star_off.png") << star;
    }
}

}  // namespace
