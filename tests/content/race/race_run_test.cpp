// The race through the shipped binary, as a player reaches it: the menu's Race tile opens the race
// after the loading panel, the pause panel's Restart starts it again from the countdown and its Menu
// leads back, and the result panel's buttons do the same.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Holds the script, game data, dump and output of a test's runs. The destructor also clears it
// when an ASSERT fails, since that returns from the test body.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/otopark-race-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Plays one script through the binary and hands back its parsed dump. A failed run gives a nonzero
// status and an absent or broken dump gives a discarded value, neither of them an exception, so
// callers assert on both before indexing into the result.
Json run(const TempDir& dir, const std::string& args, const std::string& lines, int& status) {
    {
        // The inner scope closes the stream, so the whole script is on disk before the binary
        // opens it.
        std::ofstream script(dir.path + "/script.jsonl");
        script << lines;
    }
    const std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark --headless --lean --data-dir " +
                            dir.path + "/data --dump " + dir.path + "/dump.json --input " + dir.path +
                            "/script.jsonl " + args + " > " + dir.path + "/out.txt 2>&1";
    // A directory can serve several runs. Without this, a run that died before writing its dump
    // would be judged by the previous one's.
    std::filesystem::remove(dir.path + "/dump.json");
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 3 arrives as 768
    // and is unpacked to 3 here.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(dir.path + "/dump.json");
    std::stringstream ss;
    ss << in.rdbuf();
    return Json::parse(ss.str(), nullptr, false);
}

// The result points into the dump, which must outlive it. Null means that no object at that path
// has a component of that type.
const Json* component(const Json& dump, const std::string& path, const std::string& type) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            for (const Json& c : o["components"])
                if (c["type"] == type)
                    return &c;
    return nullptr;
}

// A path absent from the dump counts as not shown, so an EXPECT_FALSE on it holds for a missing
// object as well as a hidden one.
bool shown(const Json& dump, const std::string& path) {
    for (const Json& o : dump["objects"])
        if (o["path"] == path)
            return o["activeInHierarchy"].get<bool>();
    return false;
}

// Errors whose message contains "Interstitial" are passed over, and the match is case-sensitive.
bool loggedError(const Json& dump) {
    for (const Json& l : dump["log"])
        if (l["level"] == "error" &&
            l["message"].get<std::string>().find("Interstitial") == std::string::npos)
            return true;
    return false;
}

// The manager's state and clock, and the countdown on the screen.
std::string raceState(const Json& dump) {
    const Json* m = component(dump, "Manager_Race", "Manager_Race");
    return m ? (*m)["fields"]["state"].get<std::string>() : std::string("no manager");
}

constexpr const char* kMenuToRace =
    "{\"t\": 0.5, \"type\": \"click\", \"path\": \"Canvas/MainPanel/Play\"}\n"
    "{\"t\": 2.0, \"type\": \"click\", \"path\": \"Canvas/ModesPanel/Tiles/Race\"}\n";

TEST(RaceRun, TheRaceTileOpensTheRaceOnItsCountdownWithThreeRivalsOnTheGrid) {
    TempDir dir;
    int status = -1;
    // The dump has to fall between the end of loading and GO. The tile is clicked at 2.0 s, which
    // leaves 8.5 s for loading and part of the countdown; a change to either length moves this
    // number.
    const Json d = run(dir, "--seconds 10.5", kMenuToRace, status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_FALSE(loggedError(d)) << d["log"].dump(1);
    EXPECT_EQ(d["scene"]["name"], "Race");
    EXPECT_EQ(raceState(d), "Countdown");
    EXPECT_TRUE(shown(d, "Canvas/Countdown"));
    EXPECT_TRUE(shown(d, "Canvas/RaceStrip"));
    EXPECT_FALSE(shown(d, "Canvas/RaceResult"));
    for (const char* rival : {"Rival_1", "Rival_2", "Rival_3"}) {
        const Json* driver = component(d, rival, "RaceDriver");
        ASSERT_NE(driver, nullptr) << rival;
        EXPECT_EQ((*driver)["fields"]["state"], "Held") << rival;
    }
    const Json* text = component(d, "Canvas/RaceStrip/Position", "Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["fields"]["text"], "4 / 4") << "the player starts at the back";
}

// The result cases switch the panel on with a "set" event instead of driving three laps, so they
// test where its buttons lead, not how the panel comes up.
TEST(RaceRun, ThePausePanelRestartsTheRaceAndLeadsBackToTheMenuAndSoDoesTheResultPanel) {
    // clang-format off
    const struct { const char* what; const char* script; const char* scene; const char* state; } cases[] = {
        {"pause, Restart",
         "{\"t\": 6.0, \"type\": \"key\", \"key\": \"Escape\", \"down\": true}\n"
         "{\"t\": 6.1, \"type\": \"key\", \"key\": \"Escape\", \"down\": false}\n"
         "{\"t\": 7.0, \"type\": \"click\", \"path\": \"Canvas/Pause/Restart\"}\n", "Race", "Countdown"},
        {"pause, Menu",
         "{\"t\": 6.0, \"type\": \"key\", \"key\": \"Escape\", \"down\": true}\n"
         "{\"t\": 6.1, \"type\": \"key\", \"key\": \"Escape\", \"down\": false}\n"
         "{\"t\": 7.0, \"type\": \"click\", \"path\": \"Canvas/Pause/Menu\"}\n", "Menu", nullptr},
        {"result, Race again",
         "{\"t\": 6.0, \"type\": \"set\", \"path\": \"Canvas/RaceResult\", \"active\": true}\n"
         "{\"t\": 6.5, \"type\": \"click\", \"path\": \"Canvas/RaceResult/Restart\"}\n", "Race", "Countdown"},
        {"result, Menu",
         "{\"t\": 6.0, \"type\": \"set\", \"path\": \"Canvas/RaceResult\", \"active\": true}\n"
         "{\"t\": 6.5, \"type\": \"click\", \"path\": \"Canvas/RaceResult/Menu\"}\n", "Menu", nullptr},
    };
    // clang-format on
    TempDir dir;
    for (const auto& c : cases) {
        int status = -1;
        const Json d = run(dir, "--scene Race --seconds 16", c.script, status);
        ASSERT_EQ(status, 0) << c.what;
        ASSERT_FALSE(d.is_discarded()) << c.what;
        EXPECT_FALSE(loggedError(d)) << c.what << d["log"].dump(1);
        EXPECT_EQ(d["scene"]["name"], c.scene) << c.what;
        // The Menu cases carry a null state and end with the scene check above.
        if (c.state) {
            // Started again: 16 s into the run, a few seconds after the reload, on the grid again.
            const Json* m = component(d, "Manager_Race", "Manager_Race");
            ASSERT_NE(m, nullptr) << c.what;
            // The buttons are clicked at 6.5 or 7.0 s of a 16 s run, so this bound depends on
            // those times and on --seconds, and they have to change together.
            EXPECT_LT((*m)["fields"]["clock"].get<double>(), 8.0) << c.what;
            EXPECT_FALSE(shown(d, "Canvas/Pause")) << c.what;
            EXPECT_FALSE(shown(d, "Canvas/RaceResult")) << c.what;
        }
    }
}

}  // namespace
