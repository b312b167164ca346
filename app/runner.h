#pragma once
// The game's command line: the windowed game and the headless runner that tests and scripts drive.
//
//   otopark [--headless] [--scene NAME | --scene-index N] [--level N] [--frames N | --seconds S]
//           [--dt S] [--data-dir DIR] [--seed N] [--input FILE] [--dump FILE] [--log FILE]
//           [--screenshot FILE] [--assets DIR] [--size WxH] [--offline] [--help]
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"

namespace oto {

struct RunnerOptions {
    bool headless = false;
    bool hasWindowQuery = false;  // --has-window: exit 0 when this build can open a window
    std::string scene;            // empty: build index `sceneIndex`
    int sceneIndex = 0;
    std::optional<int> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    std::string dataDir;  // empty: the user's data folder
    uint64_t seed = 0;
    std::string inputFile, dumpFile, logFile, screenshotFile;
    std::string assetsDir;  // --assets DIR (default: the compiled-in folder)
    bool help = false;      // --help: print the options and exit
    // --level N (1..40): with --scene of a level scene, the level to play (its selected-level index
    // is set to N - 1 before the scene starts).
    std::optional<int> level;
    // --size WxH: the screen's size in pixels, in a window and headless alike (a headless screen is
    // 1920x1080 when not given).
    int width = 1280, height = 720;
    bool sizeGiven = false;
    // --offline: the game sees no network. Headless runs otherwise see a reachable network whatever
    // the machine has, so scripted runs (ads, online bonuses) play the same everywhere.
    bool offline = false;
    // --lean: a headless run that skips what only feeds the picture and the sound (see
    // EngineConfig::lean); for tests, bots and the level checks. Implies --headless.
    bool lean = false;
    // --render-scale S (0.25..1): the 3D scene's resolution as a share of the window's; 0 (not
    // given): chosen by the screen's size (Renderer::automaticRenderScale).
    float renderScale = 0;
    // --runs FILE --jobs N: play every run listed in FILE (one run's options per line) in child
    // processes of this program, N at a time (0: one per core); see runBatch.
    std::string runsFile;
    std::optional<int> jobs;
};

// Parses argv. On a bad argument returns nullopt and sets `error` to a message for the player.
std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args, std::string& error);
std::string runnerUsage();
// The usage line and what every option does (--help).
std::string runnerHelp();

// One timed line of an input script (JSON Lines; `t` in seconds of real time since start).
struct ScriptEvent {
    double t = 0;
    int line = 0;
    std::string type;  // touch, mouse, key, accel, click, press, release, text, slider, set
    nlohmann::json data;
};

// Reads a script; on a malformed line returns nullopt and sets `error` naming the line number.
std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, std::string& error);

// Plays script events into the engine as their time comes.
class ScriptPlayer {
  public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events);
    // Delivers every event with t <= now (real seconds since start) not yet delivered.
    void deliverUntil(double now);
    bool finished() const { return m_next >= m_events.size() && m_pendingUps.empty(); }

  private:
    void deliver(const ScriptEvent& e);
    int fingerFor(const std::string& path);
    std::vector<ScriptEvent> m_events;
    size_t m_next = 0;
    std::vector<std::pair<int, Vector2>> m_pendingUps;  // clicks release on the next frame
    std::vector<std::pair<std::string, int>> m_fingers;
};

// The state of the game as JSON (the --dump format).
nlohmann::json dumpEngineState();

// Plays the runs of o.runsFile, each line the options of one run (split at spaces; `#` starts a
// comment), in up to o.jobs child processes at once. Each run's output is kept and printed when it
// ends, under a line naming it; the result is 0 when every run exited with 0, else 1 (the failed
// runs are named by their line), 2 when the file cannot be read.
int runBatch(const RunnerOptions& o);

// The whole program. `registerExtra` lets tests add their own component types.
int runMain(const std::vector<std::string>& args, const std::function<void()>& registerExtra = {});

// Every component type of the platform and the game.
void registerAllTypes();

}  // namespace oto
