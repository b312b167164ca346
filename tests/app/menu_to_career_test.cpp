// The shipped game played by the runner: from the main menu through Play and the Career tile to
// lesson 1 in "Free_1", finished on its spot, then Next to lesson 2 in "Free_0"; and after the
// program is started again, the career selection has lesson 2 open.
#include <gtest/gtest.h>
#include <sys/wait.h>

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
        char tmpl[] = "/tmp/otopark-career-run-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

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

Json lessonNote(int n) {
    char path[128];
    std::snprintf(path, sizeof path, "%s/prefabs/levels/career/lesson_%02d.json", OTOPARK_ASSETS_DIR, n);
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    return j.is_discarded() ? Json() : j["_lesson"];
}

// Menu -> Play -> Career -> lesson 1: a little way along its first street on the gas and a stop,
// then the car is set on the lesson's spot at rest -> Next.
std::string script(const Json& spot) {
    std::ostringstream s;
    s << R"({"t": 0.5, "type": "click", "path": "Canvas/MainPanel/Play"})"
      << "\n"
      << R"({"t": 2.0, "type": "click", "path": "Canvas/ModesPanel/Tiles/Career"})"
      << "\n"
      << R"({"t": 10.0, "type": "click", "path": "Canvas/Levels/1"})"
      << "\n"
      << R"({"t": 11.0, "type": "click", "path": "AdsOverlay/Interstitial/Close"})"
      << "\n"
      << R"({"t": 12.0, "type": "press", "path": "Canvas/Control/Gas"})"
      << "\n"
      << R"({"t": 13.0, "type": "release", "path": "Canvas/Control/Gas"})"
      << "\n"
      << R"({"t": 13.0, "type": "press", "path": "Canvas/Control/Brake"})"
      << "\n"
      << R"({"t": 15.0, "type": "release", "path": "Canvas/Control/Brake"})"
      << "\n"
      << Json({{"t", 15.5},
               {"type", "set"},
               {"path", "Car_0 (1)"},
               {"position", {spot[0], 0.03, spot[1]}},
               {"rotation", {0, spot[2], 0}}})
             .dump()
      << "\n"
      << R"({"t": 18.0, "type": "click", "path": "Canvas/Levelfinish/Next"})"
      << "\n";
    return s.str();
}

TEST(MenuToCareer, FirstLessonFromTheMenuThenNextAndTheSelectionRemembersAfterARestart) {
    TempDir dir;
    const Json first = lessonNote(1), second = lessonNote(2);
    ASSERT_TRUE(first.contains("spot") && second.contains("start")) << "the lesson templates' notes";
    {
        std::ofstream out(dir.path + "/menu_to_career.jsonl");
        out << script(first["spot"]);
    }
    int status = -1;
    Json d = run(dir, "--seconds 21 --input " + dir.path + "/menu_to_career.jsonl", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_EQ(d["scene"]["name"], "Free_0") << "lesson 2 plays in the other town";
    EXPECT_EQ(d["statics"]["Level_Career.selectedLeveL_career"], 1);
    EXPECT_EQ(d["statics"]["Menu.career"], true);
    EXPECT_EQ(d["prefs"]["career_0"]["value"], 1);
    EXPECT_EQ(d["prefs"]["money"]["value"], 17500 + 300);
    // Lesson 2 has started: the car stands at its start, the career manager runs, no panel is up.
    const Json* manager = object(d, "gameManager_career");
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE((*manager)["activeSelf"].get<bool>());
    const Json* finish = object(d, "Canvas/Levelfinish");
    ASSERT_NE(finish, nullptr);
    EXPECT_FALSE((*finish)["activeInHierarchy"].get<bool>());
    const Json* car = object(d, "Car_0 (1)");
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR((*car)["position"][0].get<double>(), second["start"][0].get<double>(), 3.0);
    EXPECT_NEAR((*car)["position"][2].get<double>(), second["start"][1].get<double>(), 3.0)
        << "lesson 2's start";

    Json s = run(dir, "--scene CareerSelect --frames 10", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_EQ(object(s, "Canvas/Levels/2/Lock"), nullptr) << "lesson 2 is open";
    EXPECT_NE(object(s, "Canvas/Levels/3/Lock"), nullptr) << "lesson 3 is still locked";
}

}  // namespace
