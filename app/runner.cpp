/*
 * Turns command-line words into one run of the game: it checks the options, reads an optional
 * script of timed input, builds the engine, steps it frame by frame and writes the results asked
 * for. runMain drives this: parseRunnerOptions fills the options, parseInputScript yields events
 * sorted by time, and a ScriptPlayer pushes the due ones into the input system just before each
 * frame. Both parsers report failure as an empty optional plus an error text, which runMain
 * prints. Apart from what runBatch returns, the exit status is 0 for success, 2 for failure, and 1
 * when the window query finds no window.
 */
#include "app/runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "game/level_flow/mode_table.h"
#include "game/level_flow/scene_catalogue.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/json_text.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/device/device.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/systems/engine_systems.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace oto {

using Json = nlohmann::json;

// Printed below the message of a rejected command line, and as the head of the --help text. An
// option added to parseRunnerOptions has to be added by hand here and in runnerHelp, since neither
// text is derived from the parser.
std::string runnerUsage() {
    return "usage: otopark [--headless] [--scene NAME | --scene-index N] [--level N] [--frames N | --seconds "
           "S]\n"
           "               [--dt S] [--data-dir DIR] [--seed N] [--input FILE] [--dump FILE] [--log FILE]\n"
           "               [--screenshot FILE] [--assets DIR] [--size WxH] [--offline] [--lean]\n"
           "               [--render-scale S] [--runs FILE [--jobs N]] [--help]\n";
}

// Puts the short usage in front, so the synopsis is written once. The limits and defaults quoted
// in the text are plain words: changing a range in the parser or a default frame count in runMain
// means changing them here too.
std::string runnerHelp() {
    return runnerUsage() +
           "\n"
           "Without options the game opens in a window on the main menu and runs until it is closed.\n"
           "\n"
           "  --headless          no window: frames of --dt run as fast as they can (tests, scripts)\n"
           "  --scene NAME        start on this scene of assets/build.json (Menu, ParkingSelect, Parking,\n"
           "                      CareerSelect, FreeMap, Drift, ...)\n"
           "  --scene-index N     start on this build index (0 menu, 2 parking selection, ...)\n"
           "  --level N           with --scene of a level scene (Parking, Lap, Ramp; Free_1 plays the odd\n"
           "                      career levels, Free_0 the even ones): play level N, 1 to 40, as if\n"
           "                      chosen on its selection screen\n"
           "  --frames N          run N frames, then stop (also in a window)\n"
           "  --seconds S         run S seconds of frames of --dt, then stop\n"
           "  --dt S              seconds per frame of a bounded or headless run (default 1/60)\n"
           "  --data-dir DIR      the player's save and caches (default $XDG_DATA_HOME/otopark)\n"
           "  --seed N            the random numbers' seed (default 0)\n"
           "  --input FILE        play a script of timed input events (JSON Lines; see README.md)\n"
           "  --dump FILE         write the game's state as JSON at the end\n"
           "  --log FILE          copy the log into FILE\n"
           "  --screenshot FILE   save the last frame as a PNG (needs a window)\n"
           "  --assets DIR        read the game's content from DIR\n"
           "  --size WxH          screen size in pixels, in a window and headless alike\n"
           "                      (default 1280x720 in a window, 1920x1080 headless)\n"
           "  --offline           the game sees no network\n"
           "  --lean              headless without the picture-only work (camera, visible wheels, parking\n"
           "                      sensor, sound mix, UI layout and tints between taps); rules and physics\n"
           "                      the same\n"
           "  --render-scale S    draw the 3D scene at S (0.25 to 1) of the window's resolution each way,\n"
           "                      the UI at full resolution (default: 1 up to about 1280x720, less above)\n"
           "  --runs FILE         play every line of FILE (the options of one run) in its own process\n"
           "  --jobs N            with --runs: N runs at a time (0: one per core)\n"
           "  --help              print this and exit\n"
           "\n"
           "Keys: W/Up gas, S/Down brake, A/D or Left/Right steer, Space handbrake, R drive/reverse,\n"
           "E/LeftShift and Q/LeftControl shift up and down (manual gearbox), C camera, T view from above,\n"
           "Esc pause or back.\n";
}

namespace {

// The longest run the runner does: --frames, or --seconds at --dt, in frames.
constexpr long long kMaxFrames = 100000000;
// The shortest frame step (a step of a microsecond or less makes no game frame).
constexpr double kMinDt = 1e-5;
// An input script: bytes of text, timed events, and JSON nesting within one line (an event is flat
// but for the [x, y, z] of a "set").
constexpr size_t kMaxScriptBytes = 32u << 20;
// Counts events, not lines: blank lines and comments do not use it up.
constexpr size_t kMaxScriptEvents = 200000;
// The deepest event nests two levels, an object holding the array of a "set", so 8 leaves room
// while still stopping a line of endless brackets.
constexpr int kMaxScriptLineDepth = 8;

// The program's start, as early as static initialisation gets it.
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();

// Used for the log line about the first frame shown in a window. The steady clock keeps the result
// from jumping or going negative when the system's time of day is changed.
double msSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_programStart)
        .count();
}

// Accepts the text only if all of it is one decimal number within lo and hi, both included. "12x"
// stops at the x and is refused, and a number too large for long long sets errno and is refused as
// well. On failure out keeps its old value, so callers build their message from the text and not
// from the number.
bool parseInt(const std::string& s, long long lo, long long hi, long long& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success; a value left by an earlier
    // call would make a good number look bad.
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// Same contract as parseInt but without a range, so callers test their own limits on the result.
// strtod reads "inf" and "nan" without setting errno, hence the isfinite test: a NaN would slip
// through range checks such as s < 0, because comparisons with it are false.
bool parseDouble(const std::string& s, double& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The mode whose levels a level scene builds, or nullptr for a scene without levels. "Free_0" and
// "Free_1" play career and checkpoint levels alike; --level plays career ones there.
const ModeRow* modeOfLevelScene(const std::string& scene) {
    // Rows that name their own level scene are matched by that name. A row without one has its
    // levels in the two shared towns, so it answers for both of them. Should several rows fit, the
    // first in Modes::all wins, which makes the table's order count here.
    const bool shared = scene == "Free_0" || scene == "Free_1";
    for (const ModeRow* row : Modes::all) {
        // runMain writes the chosen level through this pointer, so a row without it must not be
        // returned.
        if (!row->selectedLevel)
            continue;
        if (row->levelScene ? scene == row->levelScene : shared)
            return row;
    }
    return nullptr;
}

// Tries XDG_DATA_HOME, then HOME, then a folder relative to the current directory. A variable that
// is set but empty counts as unset; otherwise the path would begin at the root of the file system.
// With HOME=/home/me alone the result is /home/me/.local/share/otopark. Nothing is created here;
// runMain does that.
std::string defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/otopark";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/otopark";
    return "otopark-data";
}

}  // namespace

// Reads the words from left to right, checking each value by itself, and leaves the checks that
// involve several options until after the loop, so the order on the command line does not matter.
// An option given twice keeps its last value. The first problem found sets error and ends the
// parse with nullopt.
std::optional<RunnerOptions> parseRunnerOptions(const std::vector<std::string>& args, std::string& error) {
    RunnerOptions o;
    bool sceneGiven = false, indexGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so the loop's own ++i then steps
        // past both. The word is taken as it is, even when it starts with dashes: "--scene --lean"
        // asks for a scene called "--lean".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--level") {
            if (!value(v))
                return std::nullopt;
            // The level stays in the player's numbering, starting at 1, in the options; runMain
            // subtracts one where it stores the choice.
            if (!parseInt(v, 1, Scenes::levelCount, n)) {
                error = "--level needs a level number from 1 to " + std::to_string(Scenes::levelCount) +
                        ", not \"" + v + "\"";
                return std::nullopt;
            }
            o.level = int(n);
        } else if (a == "--has-window") {
            // Answered by runMain with a hidden window and an exit status of 0 or 1, before the
            // log, the assets or the save folder are touched.
            o.hasWindowQuery = true;
        } else if (a == "--scene") {
            if (!value(v))
                return std::nullopt;
            // runMain reads an empty name as "no scene named" and would start by index instead.
            if (v.empty()) {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
            o.scene = v;
            sceneGiven = true;
        } else if (a == "--scene-index") {
            if (!value(v))
                return std::nullopt;
            if (!parseInt(v, 0, 1000000, n)) {
                error = "--scene-index needs a build index of 0 or more, not \"" + v + "\"";
                return std::nullopt;
            }
            o.sceneIndex = int(n);
            indexGiven = true;
        } else if (a == "--frames") {
            if (!value(v))
                return std::nullopt;
            // The upper limit repeats kMaxFrames as a literal, so the two have to change together.
            // It also keeps the cast to int below within range.
            if (!parseInt(v, 0, 100000000, n)) {
                error = "--frames needs a whole number of 0 or more, not \"" + v + "\"";
                return std::nullopt;
            }
            o.frames = int(n);
        } else if (a == "--seconds") {
            if (!value(v))
                return std::nullopt;
            double s = 0;
            if (!parseDouble(v, s) || s < 0) {
                error = "--seconds needs a number of 0 or more, not \"" + v + "\"";
                return std::nullopt;
            }
            // Kept in seconds, because a --dt further along the command line may still change how
            // many frames that makes.
            o.seconds = s;
        } else if (a == "--dt") {
            if (!value(v))
                return std::nullopt;
            double s = 0;
            if (!parseDouble(v, s) || s < kMinDt || s > 1) {
                error = "--dt needs a frame step in seconds, from 0.00001 to 1, not \"" + v + "\"";
                return std::nullopt;
            }
            o.dt = s;
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            // The top value, 2 to the power 62, fits a signed long long, and with negatives
            // refused the cast to uint64_t keeps the number unchanged.
            if (!parseInt(v, 0, (1LL << 62), n)) {
                error = "--seed needs a whole number of 0 or more, not \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = uint64_t(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
            // Left empty the run would fall back to the player's own save folder.
            if (o.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--input") {
            if (!value(o.inputFile))
                return std::nullopt;
            if (o.inputFile.empty()) {
                error = "--input needs a script file";
                return std::nullopt;
            }
        } else if (a == "--dump") {
            // An empty name passes here and counts in runMain as no dump asked for; --log and
            // --screenshot behave alike.
            if (!value(o.dumpFile))
                return std::nullopt;
        } else if (a == "--log") {
            if (!value(o.logFile))
                return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile))
                return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir))
                return std::nullopt;
        } else if (a == "--size") {
            std::string v;
            if (!value(v))
                return std::nullopt;
            // Splits at the first x: "1280x720" gives "1280" and "720". A missing half is an empty
            // string and a second x stays in the right half, and parseInt refuses both. The npos
            // test must come first, since x + 1 is meaningless without an x.
            size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !parseInt(v.substr(0, x), 64, 16384, w) ||
                !parseInt(v.substr(x + 1), 64, 16384, h)) {
                error = "--size needs WIDTHxHEIGHT in screen points (64 to 16384 each), not \"" + v + "\"";
                return std::nullopt;
            }
            o.width = int(w);
            o.height = int(h);
            // Records that the size was asked for and is not just the default, because a headless
            // run changes the engine's screen size only in that case.
            o.sizeGiven = true;
        } else if (a == "--offline") {
            o.offline = true;
        } else if (a == "--lean") {
            // Lean leaves out picture work, so it also switches the window off; --headless need
            // not be given with it.
            o.lean = true;
            o.headless = true;
        } else if (a == "--render-scale") {
            double s = 0;
            if (!value(v))
                return std::nullopt;
            if (!parseDouble(v, s) || s < 0.25 || s > 1) {
                error = "--render-scale needs a share of the window's resolution from 0.25 to 1, not \"" + v +
                        "\"";
                return std::nullopt;
            }
            o.renderScale = float(s);
        } else if (a == "--runs") {
            if (!value(o.runsFile))
                return std::nullopt;
        } else if (a == "--jobs") {
            if (!value(v))
                return std::nullopt;
            if (!parseInt(v, 0, 1024, n)) {
                error = "--jobs needs a number of processes from 0 (one per core) to 1024, not \"" + v + "\"";
                return std::nullopt;
            }
            o.jobs = int(n);
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // Uses flags and not the stored values, since an index of 0 may have been typed or be the
    // default. Without this check the name would win in runMain and the index would be ignored
    // silently.
    if (sceneGiven && indexGiven) {
        error = "give either --scene or --scene-index, not both";
        return std::nullopt;
    }
    // These test whether a value was given, not whether it is nonzero: "--frames 0 --seconds 5" is
    // refused too.
    if (o.frames && o.seconds) {
        error = "give either --frames or --seconds, not both";
        return std::nullopt;
    }
    // Compares as double before anything is cast to int. 1000000000 seconds at 1/60 would be 60
    // billion frames, far beyond what an int holds. The expression must stay the same as in
    // framesToRun, which relies on this check for its cast.
    if (o.seconds && std::ceil(*o.seconds / o.dt - 1e-9) > double(kMaxFrames)) {
        error = "--seconds " + std::to_string(*o.seconds) + " at --dt " + std::to_string(o.dt) +
                " is more than " + std::to_string(kMaxFrames) + " frames";
        return std::nullopt;
    }
    // Only the scene's name is looked at, so --level together with --scene-index is refused,
    // whichever scene the index stands for.
    if (o.level && !modeOfLevelScene(o.scene)) {
        error = "--level needs --scene with a level scene (Parking, Lap, Ramp, Free_0 or Free_1), not " +
                (o.scene.empty() ? std::string("the first scene") : "\"" + o.scene + "\"");
        return std::nullopt;
    }
    // Scenes counts levels from 0, hence the minus one. By the rule in the help text, level 3
    // belongs to Free_1, so asking for it with --scene Free_0 ends here with a message naming the
    // right town.
    if (o.level && (o.scene == "Free_0" || o.scene == "Free_1") &&
        Scenes::careerOrCheckpointScene(*o.level - 1) != o.scene) {
        // The two towns take turns: a level built in the other one would find no lesson here.
        error = "career level " + std::to_string(*o.level) + " is played in " +
                Scenes::careerOrCheckpointScene(*o.level - 1) + ", not " + o.scene;
        return std::nullopt;
    }
    // Filled in last, so the environment is consulted only when no folder was given.
    if (o.dataDir.empty())
        o.dataDir = defaultDataDir();
    return o;
}

// --- input scripts

std::optional<std::vector<ScriptEvent>> parseInputScript(const std::string& text, std::string& error) {
    // The whole script is checked before anything plays: a mistake on the last line stops the run
    // before its first frame, and ScriptPlayer::deliver can read the fields without testing them
    // again. A new type needs its name here, a branch for its fields below and a branch in
    // deliver.
    static const char* const kTypes[] = {"touch", "mouse",   "key",  "accel",  "click",
                                         "press", "release", "text", "slider", "set"};
    std::vector<ScriptEvent> events;
    if (text.size() > kMaxScriptBytes) {
        error = "the script is " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(kMaxScriptBytes >> 20) + " MB a script may have";
        return std::nullopt;
    }
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Holds number by reference, so the message names the line being read at the time of the call.
    // Its nullopt converts to the function's own return type, which lets a check fail in a single
    // return.
    auto bad = [&](const std::string& why) {
        error = "input line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // the one a text editor shows.
        ++number;
        // The carriage return is in the set because getline leaves it on lines with Windows
        // endings; an empty line of such a file still counts as blank.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;  // blank lines and comments
        if (events.size() >= kMaxScriptEvents)
            return bad("more than " + std::to_string(kMaxScriptEvents) + " events in one script");
        JsonTextLimits limits;
        limits.maxDepth = kMaxScriptLineDepth;
        std::string why;
        std::optional<Json> parsed = parseJsonText(line, limits, why);
        if (!parsed)
            return bad("not a JSON object (" + why + ")");
        Json j = std::move(*parsed);
        if (!j.is_object())
            return bad("not a JSON object");
        // contains must be asked first: operator[] on a non-const Json object adds a missing key
        // with a null value, and that key would then travel along in the stored event.
        if (!j.contains("t") || !j["t"].is_number() || !std::isfinite(j["t"].get<double>()) ||
            j["t"].get<double>() < 0)
            return bad("\"t\" must be a time in seconds of 0 or more");
        if (!j.contains("type") || !j["type"].is_string())
            return bad("\"type\" is missing");
        std::string type = j["type"].get<std::string>();
        bool known = false;
        for (const char* k : kTypes)
            known = known || type == k;
        if (!known)
            return bad("unknown event type \"" + type + "\"");
        // Checks one required field by a pointer to one of Json's own type tests, and writes the
        // error itself. Calls are joined with &&, so the first missing or mistyped field is the
        // one reported and the later ones do not overwrite its message.
        auto need = [&](const char* key, bool (Json::*is)() const noexcept, const char* what) -> bool {
            if (!j.contains(key) || !(j[key].*is)()) {
                error = "input line " + std::to_string(number) + ": \"" + type + "\" needs \"" + key +
                        "\" (" + what + ")";
                return false;
            }
            return true;
        };
        bool ok = true;
        if (type == "touch") {
            ok = need("id", &Json::is_number_integer, "a finger id") &&
                 need("phase", &Json::is_string, "a phase") && need("x", &Json::is_number, "pixels") &&
                 need("y", &Json::is_number, "pixels");
            if (ok) {
                std::string p = j["phase"].get<std::string>();
                // These five names must agree with the table in ScriptPlayer::deliver. One
                // accepted here but absent there would leave the event's phase at its initial
                // value.
                if (p != "began" && p != "moved" && p != "stationary" && p != "ended" && p != "canceled")
                    return bad("touch phase must be began, moved, stationary, ended or canceled");
            }
        } else if (type == "mouse") {
            ok = need("x", &Json::is_number, "pixels") && need("y", &Json::is_number, "pixels");
            if (ok && j.contains("button") && !j["button"].is_number_integer())
                return bad("\"button\" must be 0, 1 or 2");
            if (ok && j.contains("down") && !j["down"].is_boolean())
                return bad("\"down\" must be true or false");
        } else if (type == "key") {
            ok = need("key", &Json::is_string, "a key name") &&
                 need("down", &Json::is_boolean, "true or false");
            // Key names are resolved once here just to reject unknown ones; the event keeps the
            // text and deliver looks it up again.
            if (ok && keyFromName(j["key"].get<std::string>()) == KeyCode::None)
                return bad("unknown key \"" + j["key"].get<std::string>() + "\"");
        } else if (type == "accel") {
            ok = need("x", &Json::is_number, "g") && need("y", &Json::is_number, "g") &&
                 need("z", &Json::is_number, "g");
        } else if (type == "click" || type == "press" || type == "release") {
            // Only the presence of a path can be checked now, as no scene is loaded yet. Whether
            // an object exists there is found out when the event plays.
            ok = need("path", &Json::is_string, "an object path");
        } else if (type == "text") {
            ok = need("path", &Json::is_string, "an object path") &&
                 need("text", &Json::is_string, "the typed text");
        } else if (type == "slider") {
            ok = need("path", &Json::is_string, "an object path") &&
                 need("value", &Json::is_number, "a number");
        } else if (type == "set") {
            ok = need("path", &Json::is_string, "an object path");
            // True for an absent key, because each part of a "set" is optional; false for anything
            // but an array of exactly three numbers. deliver indexes elements 0 to 2 on the
            // strength of this.
            auto vec3 = [&](const char* key) {
                if (!j.contains(key))
                    return true;
                const Json& v = j[key];
                if (!v.is_array() || v.size() != 3)
                    return false;
                for (const Json& e : v)
                    if (!e.is_number())
                        return false;
                return true;
            };
            if (ok && (!vec3("position") || !vec3("rotation")))
                return bad("\"position\" and \"rotation\" are [x, y, z]");
            if (ok && j.contains("active") && !j["active"].is_boolean())
                return bad("\"active\" must be true or false");
        }
        // The error text has already been written by need.
        if (!ok)
            return std::nullopt;
        // The line number goes along so that a problem found while playing can still point at the
        // script.
        events.push_back({j["t"].get<double>(), number, type, j});
    }
    // Lines may be written in any order of time. The stable sort keeps events of equal time in
    // file order, so a press and a release both at t = 1 still arrive as press, then release.
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return events;
}

// Expects the events in ascending time, as parseInputScript returns them: playback stops at the
// first one that is not yet due and would hold back earlier ones behind it.
ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : m_events(std::move(events)) {}

// Gives each path a finger of its own, 100 for the first, 101 for the second, and keeps the
// pairing for the whole run. That is how a "release" ends the same touch its "press" began, and
// how several controls can be held at once.
int ScriptPlayer::fingerFor(const std::string& path) {
    for (auto& [p, id] : m_fingers)
        if (p == path)
            return id;
    int id = 100 + int(m_fingers.size());  // clear of real finger ids a script may also use
    m_fingers.emplace_back(path, id);
    return id;
}

// Called once before each frame with that frame's start in game time. It first lifts the fingers
// of clicks made in the previous call, then plays the events that have come due. A click therefore
// spans two frames: with --dt 0.1 one at t = 0.5 goes down before the frame at 0.5 and up before
// the frame at 0.6.
void ScriptPlayer::deliverUntil(double now) {
    InputSystem& input = inputSystem();
    // Lifts go first, so a new click on the same path, which uses the same finger, begins after
    // the earlier one has ended.
    for (auto& [id, pos] : m_pendingUps) {
        InputEvent up;
        up.kind = InputEvent::Kind::Touch;
        up.id = id;
        up.phase = TouchPhase::Ended;
        up.position = pos;
        input.push(up);
    }
    m_pendingUps.clear();
    // The small allowance lets an event fall on its intended frame when the frame's time comes out
    // a rounding error below it. m_next only moves forward, so an event plays once.
    while (m_next < m_events.size() && m_events[m_next].t <= now + 1e-9)
        deliver(m_events[m_next++]);
}

// Touch, mouse, key and accel events are pushed as raw input. The other types first look up an
// object by path and then change it directly, go through an automation hook, or become a touch at
// its centre. What can only go wrong at play time, such as a missing object, is logged and
// skipped, and the run goes on.
void ScriptPlayer::deliver(const ScriptEvent& e) {
    Engine& engine = Engine::get();
    InputSystem& input = inputSystem();
    const Json& j = e.data;
    auto where = [&] { return "input line " + std::to_string(e.line) + ": "; };
    InputEvent ev;
    if (e.type == "touch") {
        static const std::pair<const char*, TouchPhase> phases[] = {{"began", TouchPhase::Began},
                                                                    {"moved", TouchPhase::Moved},
                                                                    {"stationary", TouchPhase::Stationary},
                                                                    {"ended", TouchPhase::Ended},
                                                                    {"canceled", TouchPhase::Canceled}};
        ev.kind = InputEvent::Kind::Touch;
        ev.id = j["id"].get<int>();
        for (auto& [name, phase] : phases)
            if (j["phase"] == name)
                ev.phase = phase;
        ev.position = {j["x"].get<float>(), j["y"].get<float>()};
        input.push(ev);
    } else if (e.type == "mouse") {
        ev.position = {j["x"].get<float>(), j["y"].get<float>()};
        // Without "down" the event is a pure pointer move; with it, a button changes state at that
        // point, button 0 if none is named.
        if (j.contains("down")) {
            ev.kind = InputEvent::Kind::Mouse;
            ev.id = j.value("button", 0);
            ev.down = j["down"].get<bool>();
        } else {
            ev.kind = InputEvent::Kind::MouseMove;
        }
        input.push(ev);
    } else if (e.type == "key") {
        ev.kind = InputEvent::Kind::Key;
        ev.key = keyFromName(j["key"].get<std::string>());
        ev.down = j["down"].get<bool>();
        input.push(ev);
    } else if (e.type == "accel") {
        ev.kind = InputEvent::Kind::Accel;
        ev.acceleration = {j["x"].get<float>(), j["y"].get<float>(), j["z"].get<float>()};
        input.push(ev);
    } else {
        const std::string path = j["path"].get<std::string>();
        // Looked up at the moment of playing, so a script can refer to objects that appear only
        // later in the run.
        GameObject* go = engine.find(path, true);
        if (!go) {
            Log::error(where() + "no object at path \"" + path + "\"");
            return;
        }
        // Absent parts are left as they are. Position and rotation are applied before "active", so
        // an object switched on by the event already stands where the script put it. The placed
        // hook comes last and sees the final state.
        if (e.type == "set") {
            Transform* t = go->transform();
            if (j.contains("position"))
                t->setPosition({j["position"][0].get<float>(), j["position"][1].get<float>(),
                                j["position"][2].get<float>()});
            if (j.contains("rotation"))
                t->setRotation(Quat::Euler(j["rotation"][0].get<float>(), j["rotation"][1].get<float>(),
                                           j["rotation"][2].get<float>()));
            if (j.contains("active"))
                go->SetActive(j["active"].get<bool>());
            if (engine.automation().placed)
                engine.automation().placed(*go);
            return;
        }
        AutomationHooks& hooks = engine.automation();
        // A hook that is not set and one that turns the object down are reported alike, since in
        // both cases no text was entered.
        if (e.type == "text") {
            if (!hooks.typeText || !hooks.typeText(*go, j["text"].get<std::string>()))
                Log::error(where() + "\"" + path + "\" is not an input field");
            return;
        }
        if (e.type == "slider") {
            if (!hooks.setSlider || !hooks.setSlider(*go, j["value"].get<float>()))
                Log::error(where() + "\"" + path + "\" is not a slider");
            return;
        }
        // Press, click and release need a point on the screen, not a handler to call: they enter
        // the input queue like any other touch, at the element's centre as it is now.
        std::optional<Vector2> centre = hooks.screenCenter ? hooks.screenCenter(*go) : std::nullopt;
        if (!centre) {
            Log::error(where() + "\"" + path + "\" is not a UI element on screen");
            return;
        }
        ev.kind = InputEvent::Kind::Touch;
        ev.id = fingerFor(path);
        ev.position = *centre;
        if (e.type == "click" || e.type == "press") {
            ev.phase = TouchPhase::Began;
            input.push(ev);
            // The lift waits for the next deliverUntil and uses the point stored here, even if the
            // element has moved by then.
            if (e.type == "click")
                m_pendingUps.emplace_back(ev.id, *centre);
        } else {
            // A release works out the centre afresh, so it can end at a different point from its
            // press when the element moved in between.
            ev.phase = TouchPhase::Ended;
            input.push(ev);
        }
    }
}

// --- dump

Json dumpEngineState() {
    // Gathers the state into one JSON value: scene, time, saved preferences, log, statics, and
    // then the objects with their components. It reads the engine as it stands at the call, so
    // runMain calls it after the last frame.
    Engine& engine = Engine::get();
    Json d;
    d["scene"] = {{"name", engine.activeScene().name}, {"buildIndex", engine.activeScene().buildIndex}};
    if (engine.lean())
        d["lean"] = true;  // visible wheels, UI layout, camera and sound were not kept up to date
    d["frame"] = engine.timeState().frameCount;
    d["time"] = engine.timeState().time;
    Json prefs = Json::object();
    // The type is written beside the value because an int 1 and a float 1 would otherwise be hard
    // to tell apart. JSON has no NaN or infinity, so such a float is written as null.
    engine.prefs().forEach([&](const std::string& key, const PrefValue& v) {
        if (auto* i = std::get_if<int32_t>(&v))
            prefs[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&v))
            prefs[key] = {{"type", "float"}, {"value", std::isfinite(*f) ? Json(*f) : Json(nullptr)}};
        else
            prefs[key] = {{"type", "string"}, {"value", std::get<std::string>(v)}};
    });
    d["prefs"] = std::move(prefs);
    Json log = Json::array();
    // Includes what ScriptPlayer logged about events it could not play, so a test can spot a wrong
    // path from the dump alone.
    for (const LogLine& l : Log::lines())
        log.push_back({{"level", Log::levelName(l.level)}, {"message", l.message}});
    d["log"] = std::move(log);
    PathSaveContext refs;
    d["statics"] = Registry::get().dumpStatics(refs);
    Json objects = Json::array();
    engine.forEachObject([&](GameObject& go) {
        Json o;
        o["path"] = go.path();
        o["name"] = go.name;
        o["tag"] = go.tag;
        o["layer"] = go.layer;
        o["activeSelf"] = go.activeSelf();
        o["activeInHierarchy"] = go.activeInHierarchy();
        Vector3 p = go.transform()->position();
        Vector3 r = go.transform()->eulerAngles();
        o["position"] = {p.x, p.y, p.z};
        o["rotation"] = {r.x, r.y, r.z};
        // UI elements also give their rectangle on the screen (pixels from the bottom left), so a
        // layout can be checked from the dump.
        if (auto* rt = dynamic_cast<RectTransform*>(go.transform()); rt && rt->rootCanvas()) {
            const Rect r = rt->screenRect();
            o["screenRect"] = {r.x, r.y, r.width, r.height};
        }
        o["components"] = SceneLoader::dumpComponents(go);
        objects.push_back(std::move(o));
    });
    d["objects"] = std::move(objects);
    return d;
}

// --- the program

namespace {

// --frames, or whole frames of --dt covering --seconds, or `otherwise`.
int framesToRun(const RunnerOptions& o, int otherwise) {
    // At most one of the two is set, as parseRunnerOptions refuses both together.
    if (o.frames)
        return *o.frames;
    // Rounds up so the time asked for is covered: 0.25 seconds at 0.1 makes 3 frames. The
    // subtracted 1e-9 stops a quotient a rounding error above a whole number from adding a frame.
    if (o.seconds)
        return int(std::ceil(*o.seconds / o.dt - 1e-9));
    return otherwise;
}

// Replaces an existing file and writes the bytes unchanged. Missing folders in the path are not
// created; the open then fails and the result is false.
bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << text;
    return bool(out);
}

}  // namespace

// The order is deliberate: options, assets folder and script are checked before the engine is
// built, so a typing mistake costs no loading. registerExtra lets a caller add its own component
// types; it may be empty and runs after the built-in registration, before the first scene.
int runMain(const std::vector<std::string>& args, const std::function<void()>& registerExtra) {
    std::string error;
    std::optional<RunnerOptions> parsed = parseRunnerOptions(args, error);
    if (!parsed) {
        std::fprintf(stderr, "otopark: %s\n%s", error.c_str(), runnerUsage().c_str());
        return 2;
    }
    RunnerOptions& o = *parsed;
    if (o.help) {
        std::fputs(runnerHelp().c_str(), stdout);
        return 0;
    }
    // Branches off before this process opens a window, a log file or an engine of its own. --jobs
    // alone is an error, as it has nothing to play.
    if (!o.runsFile.empty() || o.jobs) {
        if (o.runsFile.empty()) {
            std::fprintf(stderr, "otopark: --jobs plays the runs of a --runs FILE\n");
            return 2;
        }
        return runBatch(o);
    }
    std::unique_ptr<Window> window;
    // A window that cannot be opened does not end an ordinary run: it goes on headless. Without
    // --frames or --seconds such a run then lasts the 60 frames of the headless default instead of
    // waiting to be closed.
    if (o.hasWindowQuery || !o.headless) {
        WindowOptions wo;
        wo.hidden = o.hasWindowQuery;
        std::string why;
        window = Window::open("Otopark", o.width, o.height, wo, &why);
        if (o.hasWindowQuery)
            return window ? 0 : 1;
        if (!window) {
            std::fprintf(stderr, "otopark: no window (%s); running headless\n", why.c_str());
            o.headless = true;
        }
    }

    // Drops lines from an earlier runMain call in the same process, which would otherwise show up
    // in this run's dump.
    Log::clear();
    if (!o.logFile.empty() && !Log::setFile(o.logFile)) {
        std::fprintf(stderr, "otopark: cannot write the log file %s\n", o.logFile.c_str());
        return 2;
    }

    if (!o.assetsDir.empty() && !std::filesystem::is_directory(o.assetsDir)) {
        std::fprintf(stderr, "otopark: the assets folder %s does not exist or is not a folder\n",
                     o.assetsDir.c_str());
        return 2;
    }

    std::vector<ScriptEvent> script;
    if (!o.inputFile.empty()) {
        std::error_code fileEc;
        // Asked separately because on some systems a folder can be opened as a stream and fails
        // only when read, which would look like an empty script.
        if (std::filesystem::is_directory(o.inputFile, fileEc)) {
            std::fprintf(stderr, "otopark: the input script %s is a folder, not a file\n",
                         o.inputFile.c_str());
            return 2;
        }
        std::ifstream in(o.inputFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "otopark: cannot read the input script %s (%s)\n", o.inputFile.c_str(),
                         std::strerror(errno));
            return 2;
        }
        // Looks at the size before reading, so an oversized file is not pulled into memory first.
        // If the size cannot be told, the read goes ahead and parseInputScript applies the same
        // limit to the text.
        if (const auto size = std::filesystem::file_size(o.inputFile, fileEc);
            !fileEc && size > kMaxScriptBytes) {
            std::fprintf(
                stderr, "otopark: the input script %s is %ju bytes, more than the %zu MB a script may have\n",
                o.inputFile.c_str(), uintmax_t(size), kMaxScriptBytes >> 20);
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::optional<std::vector<ScriptEvent>> events = parseInputScript(ss.str(), error);
        if (!events) {
            std::fprintf(stderr, "otopark: %s: %s\n", o.inputFile.c_str(), error.c_str());
            return 2;
        }
        script = std::move(*events);
    }

    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    EngineConfig cfg;
    cfg.assetsDir = o.assetsDir;
    cfg.dataDir = o.dataDir;
    cfg.frameStep = o.dt;
    cfg.seed = o.seed;
    cfg.lean = o.lean;
    // Declared after window and so destroyed before it. The systems receive a bare pointer to the
    // window, which must stay valid for as long as the engine lives; keep the two declarations in
    // this order.
    Engine engine(std::move(cfg));
    // Every engine system, in frame order, before any type or scene can ask for one.
    EngineSystemsOptions systems;
    // Null in a headless run.
    systems.window = window.get();
    installEngineSystems(engine, systems);
    registerAllTypes();
    if (registerExtra)
        registerExtra();

    // A headless screen takes the size asked for, so touch scripts hit the pixels they would in a
    // window of that size.
    if (o.sizeGiven && !window)
        engine.setScreenSize(o.width, o.height);
    if (o.level) {
        // As the selection screen's level button does: the mode's flag up (the others down), the
        // chosen level, then its scene.
        const ModeRow* mode = modeOfLevelScene(o.scene);
        // Done before the scene is loaded, so the choice is in place when its objects start. The
        // mode is found for certain, since the parser refused --level with any other scene. A row
        // may lack a flag, hence the test. Levels are stored from 0: --level 7 stores 6.
        for (const ModeRow* row : Modes::all)
            if (row->modeFlag)
                *row->modeFlag = row == mode;
        *mode->selectedLevel = *o.level - 1;
    }

    // A name takes precedence; without one the index decides.
    bool loaded = o.scene.empty() ? engine.loadSceneNow(o.sceneIndex) : engine.loadSceneNow(o.scene);
    if (!loaded) {
        std::fprintf(stderr, "otopark: the first scene could not be loaded (see the error above)\n");
        return 2;
    }

    // Headless runs get a fixed answer, a local network unless --offline is given, so that results
    // do not depend on the machine's connection. A window run without --offline gets no override.
    if (o.offline)
        Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    else if (!window)
        Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);

    ScriptPlayer player(std::move(script));
    int status = 0;
    if (window) {
        // Uses the drawable size in pixels and not the size asked for, as the two can differ, for
        // instance on a high-density display.
        engine.setScreenSize(window->drawableWidth(), window->drawableHeight());
        audioSystem().setBackend(makeAudioBackend(AudioOutput::Device));
        Renderer* renderer = engine.system<Renderer>();
        if (renderer)
            renderer->setRenderScale(o.renderScale);
        // With --frames or --seconds the run is a fixed number of fixed-step frames (screenshots,
        // scripted runs); otherwise the game runs on the wall clock until the player closes it.
        bool bounded = o.frames || o.seconds;
        // The 0 is not used as a limit: an unbounded run ends by the window closing or the game
        // asking to quit.
        int frames = framesToRun(o, 0);
        auto last = std::chrono::steady_clock::now();
        // Game time so far, the sum of the steps passed to the engine. Script times are measured
        // against it, so time spent paused does not bring events forward.
        double since = 0;
        for (int i = 0; bounded ? i < frames : !(window->shouldClose() || Application::quitRequested());
             ++i) {
            window->pumpEvents();
            double dt = o.dt;
            if (!bounded) {
                // A minimised or unfocused game stands still, as a phone app in the background does,
                // and comes back without a jump in time.
                if (window->paused()) {
                    // The sleep keeps a paused game from spinning. Events are still pumped on each
                    // round, so closing the window or coming back to it is noticed. The --i undoes
                    // the loop's step, so i counts frames that were really played.
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    last = std::chrono::steady_clock::now();
                    --i;
                    continue;
                }
                auto now = std::chrono::steady_clock::now();
                // Bounds the step: after a stall of 2 seconds the game moves on by 0.25, and two
                // frames in quick succession still give at least 0.0001, never zero.
                dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.25);
                last = now;
            }
            // Before the frame, so that the frame sees the input due at its start.
            player.deliverUntil(since);
            engine.frame(dt);
            since += dt;
            if (i == 0)
                Log::info("first frame shown " + std::to_string(int(std::lround(msSinceStart()))) +
                          " ms after start");
        }
        // Taken after the last frame. A failure shows in the exit status but does not stop the
        // dump below from being written.
        if (!o.screenshotFile.empty() && !renderer->screenshot(o.screenshotFile))
            status = 2;
    } else {
        // Without a length given, 60 frames are run, one second at the default step. The time is i
        // times dt and not a running sum, so rounding does not build up over a long run. The loop
        // plays its full count and does not look at quit requests.
        int frames = framesToRun(o, 60);
        for (int i = 0; i < frames; ++i) {
            player.deliverUntil(double(i) * o.dt);
            engine.frame(o.dt);
        }
        // Reported after the frames have run, and through the log, so the message also appears in
        // a dump written below.
        if (!o.screenshotFile.empty()) {
            Log::error("--screenshot needs a window; this run is headless");
            status = 2;
        }
    }
    // Comes last so the dump holds the log lines of all steps before it. The output is indented by
    // two spaces and ends with a newline.
    if (!o.dumpFile.empty() && !writeFile(o.dumpFile, dumpEngineState().dump(2) + "\n")) {
        std::fprintf(stderr, "otopark: cannot write the dump %s\n", o.dumpFile.c_str());
        status = 2;
    }
    Log::setFile("");
    return status;
}

}  // namespace oto
