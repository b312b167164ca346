// The command line, input scripts and dumps of the headless runner.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/runner.h"
#include "platform/core/prefs.h"
#include "platform/core/registry.h"

namespace oto {
namespace {

// A small component that uses what a script drives: keys, touches, tilt, random numbers, the store.
class Spinner : public Component {
  public:
    float speed = 45;  // degrees per second
    int touchesSeen = 0;
    float lastTilt = 0;
    // Process-wide, so it outlives the scene and the run. registerSpinner has to zero it before
    // each run.
    static inline int presses = 0;
    void Update() override {
        // The random factor is drawn anew each frame, so the final angle depends on the seed. At
        // the default speed and a 1/60 s step a frame turns between 0.375 and 1.125 degrees.
        transform()->Rotate({0, speed * Time::deltaTime() * Random::Range(0.5f, 1.5f), 0});
        if (Input::GetKeyDown(KeyCode::Space)) {
            ++presses;
            // Writes the static's own count and never reads the stored one, so a second run on the
            // same store writes 1 again.
            Prefs::SetInt("presses", presses);
        }
        // Began is one phase of a touch, so a finger that stays down is not counted again on later
        // frames.
        if (Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began)
            ++touchesSeen;
        // Overwritten every frame, so a dump holds the tilt of the last frame played.
        lastTilt = Input::acceleration().x;
        if (Input::GetMouseButtonUp(0))
            Prefs::SetString("mouse", "up");
    }
};

// Passed to runMain as its registration hook, once per run. The count is cleared ahead of the
// early return, because a later run in the same process finds the type registered already but
// still needs to start from zero.
void registerSpinner() {
    Spinner::presses = 0;
    Registry& r = Registry::get();
    // The registry is shared by the whole test process, so the type and its static are added on
    // the first run only.
    if (r.has("Spinner"))
        return;
    r.component<Spinner>("Spinner")
        .field("speed", &Spinner::speed)
        .field("touchesSeen", &Spinner::touchesSeen)
        .field("lastTilt", &Spinner::lastTilt);
    // The dump lists the static under this exact string, in its "statics" object.
    r.addStatic("Spinner.presses", &Spinner::presses);
}

// Gives an empty string when the file can't be opened, so a caller that only compares two results
// has to check for emptiness first.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Owns a fresh folder for one test. Pass it by reference: a copy would delete the same folder when
// it goes out of scope.
struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp replaces the X's in place, so this must be a writable array and not a pointer to
        // a literal.
        char tmpl[] = "/tmp/otopark-runner-XXXXXX";
        path = mkdtemp(tmpl);
    }
    // Runs also when a failed ASSERT returns early from the test, so the stores and dumps are
    // removed either way.
    ~TempDir() { std::filesystem::remove_all(path); }
};

const std::string kAssets = OTOPARK_FIXTURES_DIR "/app";

// Builds one full command line; only the store folder and the dump file differ between calls. The
// order matters, since a test replaces the seed by its index: element 7 is "--seed" and element 8
// its value.
std::vector<std::string> spinArgs(const TempDir& dir, const std::string& dataName, const std::string& dump) {
    return {"--headless",
            "--assets",
            kAssets,
            "--scene",
            "Spin",
            "--frames",
            "45",
            "--seed",
            "7",
            "--data-dir",
            dir.path + "/" + dataName,
            "--input",
            kAssets + "/spin_script.jsonl",
            "--dump",
            dir.path + "/" + dump};
}

TEST(Runner, SameSceneInputsAndSeedGiveByteIdenticalDumps) {
    TempDir dir;
    // Each run gets its own store folder, so the second can't start from keys the first one saved.
    ASSERT_EQ(runMain(spinArgs(dir, "data1", "a.json"), registerSpinner), 0);
    ASSERT_EQ(runMain(spinArgs(dir, "data2", "b.json"), registerSpinner), 0);
    std::string a = readAll(dir.path + "/a.json"), b = readAll(dir.path + "/b.json");
    // Two missing dumps would both read as empty and compare equal, so this has to hold before the
    // comparison means anything.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    std::vector<std::string> other = spinArgs(dir, "data3", "c.json");
    other[8] = "8";  // another seed turns the spinner differently
    ASSERT_EQ(runMain(other, registerSpinner), 0);
    EXPECT_NE(readAll(dir.path + "/c.json"), a);
}

TEST(Runner, DumpShowsSceneStoreStaticsLogAndObjects) {
    TempDir dir;
    ASSERT_EQ(runMain(spinArgs(dir, "data", "d.json"), registerSpinner), 0);
    // Parsing throws on malformed text, which gtest reports as a failure of this test.
    nlohmann::json d = nlohmann::json::parse(readAll(dir.path + "/d.json"));
    EXPECT_EQ(d["scene"]["name"], "Spin");
    EXPECT_EQ(d["scene"]["buildIndex"], 0);
    EXPECT_EQ(d["frame"], 45);
    // 45 frames at 1/60 s each make 0.75 s.
    EXPECT_NEAR(d["time"].get<double>(), 0.75, 1e-9);
    EXPECT_EQ(d["prefs"]["presses"]["type"], "int");
    // The script's key press is seen by GetKeyDown on one frame only. The store and the static
    // below must agree, as both come from the same increment.
    EXPECT_EQ(d["prefs"]["presses"]["value"], 1);
    EXPECT_EQ(d["prefs"]["mouse"]["value"], "up");
    EXPECT_EQ(d["statics"]["Spinner.presses"], 1);
    // The checks below index into this array, so a wrong size has to end the test here.
    ASSERT_EQ(d["objects"].size(), 3u);
    EXPECT_EQ(d["objects"][0]["path"], "World");
    const auto& spinner = d["objects"][1];
    EXPECT_EQ(spinner["path"], "World/Spinner");
    EXPECT_EQ(spinner["activeInHierarchy"], true);
    EXPECT_EQ(spinner["components"][0]["type"], "Spinner");
    EXPECT_EQ(spinner["components"][0]["fields"]["touchesSeen"], 1);
    // The field is a float and 0.2 has no exact float value, so the widened number differs from
    // 0.2 by a few billionths.
    EXPECT_NEAR(spinner["components"][0]["fields"]["lastTilt"].get<double>(), 0.2, 1e-6);
    const auto& box = d["objects"][2];
    EXPECT_NEAR(box["position"][0].get<double>(), 3, 1e-5);
    EXPECT_NEAR(box["position"][2].get<double>(), 4, 1e-5);
    EXPECT_NEAR(box["rotation"][1].get<double>(), 45, 1e-3);
    EXPECT_TRUE(d["log"].is_array());
}

TEST(Runner, TheStoreSurvivesBetweenRuns) {
    TempDir dir;
    ASSERT_EQ(runMain(spinArgs(dir, "same", "1.json"), registerSpinner), 0);
    // Same store folder as the run before, but another dump file, so the dump read below can only
    // come from the second run.
    ASSERT_EQ(runMain(spinArgs(dir, "same", "2.json"), registerSpinner), 0);
    nlohmann::json d = nlohmann::json::parse(readAll(dir.path + "/2.json"));
    EXPECT_EQ(d["prefs"]["presses"]["value"], 1) << "a fresh run counts from zero again but the key was kept";
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/same/prefs.sqlite"));
}

// One command line and what the parser should say about it. The error is a fragment to be found in
// the message, so a row may quote just its start.
struct OptionCase {
    std::vector<std::string> args;
    const char* error;  // empty: valid
};

TEST(RunnerOptions, ParsesEveryOptionAndRefusesBadOnes) {
    // Two rows sit around the frame limit: 1e8 s at 0.02 s would be 5e9 frames and is refused,
    // while 1000 s at 0.00001 s is 100000000 frames, the limit itself, and passes.
    const OptionCase cases[] = {
        {{"--headless", "--scene", "Parking", "--seconds", "2.5", "--dt", "0.02", "--seed", "3"}, ""},
        {{"--scene-index", "2", "--frames", "10", "--input", "in", "--dump", "d", "--log", "l",
          "--screenshot", "s"},
         ""},
        {{"--frames", "x"}, "--frames needs a whole number"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--dt", "0"}, "--dt needs a frame step"},
        {{"--scene-index", "1", "--scene", "Menu"}, "either --scene or --scene-index"},
        {{"--frames", "1", "--seconds", "1"}, "either --frames or --seconds"},
        {{"--seed", "abc"}, "--seed needs"},
        {{"--fly"}, "unknown option \"--fly\""},
        {{"--scene", ""}, "--scene needs a scene name"},
        {{"--size", "2400x1080", "--offline"}, ""},
        {{"--size", "2400"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "0x720"}, "--size needs WIDTHxHEIGHT"},
        {{"--render-scale", "0.75"}, ""},
        {{"--render-scale", "1"}, ""},
        {{"--render-scale", "0.1"}, "--render-scale needs a share of the window's resolution"},
        {{"--render-scale", "1.5"}, "--render-scale needs a share"},
        {{"--render-scale", "half"}, "--render-scale needs a share"},
        {{"--render-scale"}, "--render-scale needs a value"},
        // More frames than an int holds, or a step too small to make a frame.
        {{"--seconds", "1e8", "--dt", "0.02"}, "more than 100000000 frames"},
        {{"--seconds", "1", "--dt", "1e-12"}, "--dt needs a frame step"},
        {{"--seconds", "1000", "--dt", "0.00001"}, ""},
        // An empty folder would fall back to the player's own save.
        {{"--data-dir", ""}, "--data-dir needs a folder"},
        {{"--input", ""}, "--input needs a script file"},
        {{"--help"}, ""},
        {{"--scene", "Parking", "--level", "9"}, ""},
        {{"--scene", "Free_0", "--level", "40"}, ""},
        {{"--scene", "Free_1", "--level", "1"}, ""},
        // The towns take turns: lesson 1 is built in Free_1 only.
        {{"--scene", "Free_0", "--level", "1"}, "career level 1 is played in Free_1, not Free_0"},
        {{"--scene", "Free_1", "--level", "40"}, "career level 40 is played in Free_0, not Free_1"},
        {{"--scene", "Lap", "--level", "12"}, ""},
        {{"--scene", "Parking", "--level", "0"}, "--level needs a level number from 1 to 40"},
        {{"--scene", "Parking", "--level", "41"}, "--level needs a level number from 1 to 40"},
        {{"--scene", "Parking", "--level", "two"}, "--level needs a level number"},
        {{"--level", "3"}, "--level needs --scene with a level scene"},
        {{"--scene", "Menu", "--level", "3"}, "--level needs --scene with a level scene"},
    };
    for (const OptionCase& c : cases) {
        std::string error;
        // An empty optional means the arguments were refused, and the reason is then in error.
        std::optional<RunnerOptions> o = parseRunnerOptions(c.args, error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(o) << error;
        } else {
            EXPECT_FALSE(o);
            // Checks the text as well as the refusal, so a row can't pass because some other rule
            // turned it down.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    std::string error;
    auto o =
        parseRunnerOptions({"--headless", "--scene", "Parking", "--seconds", "2.5", "--dt", "0.02"}, error);
    // Everything below dereferences the optional, so the test must stop here if parsing failed.
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->scene, "Parking");
    EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
    EXPECT_DOUBLE_EQ(o->dt, 0.02);
    EXPECT_FALSE(o->dataDir.empty()) << "the user's data folder by default";
    EXPECT_EQ(o->width, 1280);
    EXPECT_FALSE(o->offline);
    // Tells the default size apart from one typed on the command line, which the width alone can't
    // do.
    EXPECT_FALSE(o->sizeGiven);
    EXPECT_FALSE(o->level);
    o = parseRunnerOptions({"--size", "2400x1080"}, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->width, 2400);
    EXPECT_EQ(o->height, 1080);
    EXPECT_TRUE(o->sizeGiven);
    // Zero stands for "not given". It can't be mistaken for a request, because even 0.1 is refused
    // as too small.
    EXPECT_EQ(o->renderScale, 0.0f) << "chosen by the screen's size unless given";
    o = parseRunnerOptions({"--render-scale", "0.75"}, error);
    ASSERT_TRUE(o);
    EXPECT_FLOAT_EQ(o->renderScale, 0.75f);
    o = parseRunnerOptions({"--scene", "Parking", "--level", "9"}, error);
    ASSERT_TRUE(o);
    // Kept as typed, counting from 1. The game's own static counts from 0, as
    // HeadlessSizeAndLevelReachTheGame shows.
    EXPECT_EQ(o->level, 9);
}

TEST(InputScript, MalformedLinesNameTheirLineNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{\"t\": 0, \"type\": \"key\", \"key\": \"Space\", \"down\": true}\nnot json\n",
         "input line 2: not a JSON object"},
        {"\n\n{\"type\": \"key\"}\n", "input line 3: \"t\" must be"},
        {"{\"t\": -1, \"type\": \"key\"}", "input line 1: \"t\" must be"},
        {"{\"t\": 0, \"type\": \"jump\"}", "unknown event type \"jump\""},
        {"{\"t\": 0, \"type\": \"key\", \"key\": \"Banana\", \"down\": true}", "unknown key \"Banana\""},
        {"{\"t\": 0, \"type\": \"touch\", \"id\": 0, \"phase\": \"hover\", \"x\": 1, \"y\": 1}",
         "touch phase must be"},
        {"{\"t\": 0, \"type\": \"click\"}", "\"click\" needs \"path\""},
        {"{\"t\": 0, \"type\": \"slider\", \"path\": \"a\", \"value\": \"max\"}",
         "\"slider\" needs \"value\""},
        {"{\"t\": 0, \"type\": \"set\", \"path\": \"a\", \"position\": [1, 2]}",
         "\"position\" and \"rotation\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseInputScript(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    std::string error;
    auto ok = parseInputScript(
        "{\"t\": 1, \"type\": \"key\", \"key\": \"W\", \"down\": true}\n"
        "{\"t\": 0.5, \"type\": \"text\", \"path\": \"Canvas/Plate\", \"text\": \"34 OTO 34\"}\n",
        error);
    ASSERT_TRUE(ok) << error;
    ASSERT_EQ(ok->size(), 2u);
    // The text event is written second but has t 0.5 against the key's 1, so it must come out
    // first.
    EXPECT_EQ((*ok)[0].type, "text") << "events play in time order";
}

TEST(InputScript, LimitsOnNestingSizeAndEventCount) {
    std::string error;
    // An event is flat: a line of 100,000 nested arrays is refused before anything recursive sees it.
    const std::string deep =
        "{\"t\": 0, \"type\": \"key\", \"key\": \"W\", \"down\": true, \"x\": " + std::string(100000, '[') +
        std::string(100000, ']') + "}";
    EXPECT_FALSE(parseInputScript("# deep\n" + deep + "\n", error));
    EXPECT_NE(error.find("input line 2"), std::string::npos) << error;
    EXPECT_NE(error.find("nested more than"), std::string::npos) << error;

    // The object is cut off after a comma, so this is a syntax error and not a missing field.
    EXPECT_FALSE(parseInputScript("{\"t\": 0, \"type\": \"key\",\n", error));
    EXPECT_NE(error.find("line 1, column"), std::string::npos) << "a syntax error says where: " << error;

    // One byte over 32 MiB. The text is newlines only, which hold no event to object to, so the
    // size is the one thing left to refuse.
    EXPECT_FALSE(parseInputScript(std::string((32u << 20) + 1, '\n'), error));
    EXPECT_NE(error.find("bytes, more than"), std::string::npos) << error;

    std::string many;
    // The loop runs 200001 times, one event over the limit. At 39 bytes a line that is about 7.8
    // MB, well below the size limit, so the count is what gets refused.
    for (int i = 0; i <= 200000; ++i)
        many += "{\"t\": 0, \"type\": \"click\", \"path\": \"a\"}\n";
    EXPECT_FALSE(parseInputScript(many, error));
    EXPECT_NE(error.find("more than 200000 events"), std::string::npos) << error;
}

// The real program: its exit codes and messages.
int runProgram(const std::string& args, std::string& output) {
    // popen hands over standard output only, so the shell redirects the error stream into it. The
    // shell also splits args into words at the spaces.
    std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    output.clear();
    // Reads until fread returns 0 at the end of the output. Closing the pipe earlier could cut off
    // a program that is still writing.
    while (size_t n = fread(buf, 1, sizeof buf, p))
        output.append(buf, n);
    // Waits for the program to end and returns a wait status, from which the exit code still has
    // to be extracted.
    int status = pclose(p);
    // -1 for anything but a normal exit, a value that no test here expects as an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RunnerProgram, ExitCodesForBadArgumentsBrokenContentAndBadScripts) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(runProgram("--frames many", out), 2);
    EXPECT_NE(out.find("--frames needs a whole number"), std::string::npos) << out;
    EXPECT_NE(out.find("usage:"), std::string::npos);

    // Shared by the runs below, each of which appends its own scene and script.
    std::string common = " --headless --assets " + kAssets + " --data-dir " + dir.path + "/d";
    EXPECT_EQ(runProgram(common + " --scene Broken --frames 1", out), 2);
    EXPECT_NE(out.find("scenes/broken.json"), std::string::npos) << out;
    // The message has to lead to the faulty value: the scene file, then the path to the value
    // inside it.
    EXPECT_NE(out.find("/objects/0/transform/position"), std::string::npos) << out;

    std::ofstream(dir.path + "/bad.jsonl")
        << "{\"t\": 0, \"type\": \"key\", \"key\": \"W\", \"down\": true}\n{oops\n";
    EXPECT_EQ(runProgram(common + " --scene-index 0 --input " + dir.path + "/bad.jsonl", out), 2);
    EXPECT_NE(out.find("input line 2"), std::string::npos) << out;

    // A folder given as the script, a missing assets folder: said, and exit 2.
    EXPECT_EQ(runProgram(common + " --scene-index 0 --input " + dir.path, out), 2);
    EXPECT_NE(out.find("is a folder"), std::string::npos) << out;
    EXPECT_EQ(
        runProgram("--headless --frames 1 --assets " + dir.path + "/nowhere --data-dir " + dir.path + "/d",
                   out),
        2);
    EXPECT_NE(out.find("assets folder " + dir.path + "/nowhere does not exist"), std::string::npos) << out;
    EXPECT_EQ(runProgram(common + " --scene-index 0 --seconds 1e8 --dt 0.02", out), 2);
    EXPECT_NE(out.find("more than 100000000 frames"), std::string::npos) << out;

    // The shipped game starts on its first scene and exits cleanly.
    EXPECT_EQ(
        runProgram("--headless --frames 5 --data-dir " + dir.path + "/game --dump " + dir.path + "/g.json",
                   out),
        0)
        << out;
    EXPECT_TRUE(std::filesystem::exists(dir.path + "/g.json"));
}

TEST(RunnerProgram, HelpPrintsTheUsageTheReadmeShows) {
    std::string out;
    EXPECT_EQ(runProgram("--help", out), 0);
    // rfind with position 0 can match only at the very start, so this asks whether the output
    // begins with the usage text.
    EXPECT_EQ(out.rfind(runnerUsage(), 0), 0u) << out;
    for (const char* option : {"--level N", "--size WxH", "--headless", "--offline", "Esc"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
    // The README's usage block is the binary's (spacing aside).
    auto words = [](const std::string& text) {
        // Splitting on white space and joining with single spaces makes line breaks and
        // indentation irrelevant to the comparison.
        std::istringstream in(text);
        std::string word, all;
        while (in >> word)
            all += word + " ";
        return all;
    };
    const std::string readme = readAll(std::string(OTOPARK_ASSETS_DIR) + "/../README.md");
    const size_t from = readme.find("build/otopark [--headless]");
    ASSERT_NE(from, std::string::npos) << "README.md shows the usage as build/otopark [--headless] ...";
    // From the command to the fence that closes the code block.
    const std::string block = readme.substr(from, readme.find("```", from) - from);
    // Both texts lose their differing beginnings, "build/otopark" and "usage: otopark", and the
    // rest must match word for word.
    EXPECT_EQ(words(block.substr(std::string("build/otopark").size())),
              words(runnerUsage().substr(std::string("usage: otopark").size())));
}

// --size is honoured headless and --level picks the level before the scene starts: level 9 is
// built, and the wheel and the HUD are laid out for a 20:9 screen.
TEST(RunnerProgram, HeadlessSizeAndLevelReachTheGame) {
    TempDir dir;
    std::string out;
    ASSERT_EQ(runProgram("--headless --size 2400x1080 --scene Parking --level 9 --frames 3 --data-dir " +
                             dir.path + "/d --dump " + dir.path + "/d.json",
                         out),
              0)
        << out;
    nlohmann::json d = nlohmann::json::parse(readAll(dir.path + "/d.json"));
    // The static counts levels from 0, so --level 9 is stored as 8.
    EXPECT_EQ(d["statics"]["Level_Park.selectedLeveL_park"], 8);
    // Collected while walking the objects and checked after the loop, so an object that is absent
    // altogether fails the test too.
    bool levelBuilt = false, wheelSized = false, rectsGiven = false;
    for (const auto& o : d["objects"]) {
        levelBuilt = levelBuilt || o["path"] == "park_level_09(Clone)";
        if (o["path"] == "Canvas/Control/SteerLeft") {
            for (const auto& c : o["components"])
                if (c["type"] == "steer")
                    wheelSized = c["fields"]["wheelPosition"]["width"] == 600;
        }
        if (o["path"] == "Canvas/Control/Gas") {
            // The key is looked up first because indexing a constant JSON object with an absent
            // key is undefined.
            rectsGiven = o.contains("screenRect");
            if (rectsGiven) {
                EXPECT_GT(o["screenRect"][0].get<double>(), 2000)
                    << "the gas pedal at the right edge of 2400";
            }
        }
    }
    EXPECT_TRUE(levelBuilt);
    EXPECT_TRUE(wheelSized);
    EXPECT_TRUE(rectsGiven);
}

}  // namespace
}  // namespace oto
