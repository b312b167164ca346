// The open maps played by the shipped game through the runner, as a player would: from the menu to
// the drift pad and back through the pause panel, the drift pad's TCS switch, and on every open map
// (each spawn point of the free map) the gas pedal drives the car off along the road without it
// falling through the world or rolling over.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct TempDir {
    std::string path;
    TempDir() {
        char tmpl[] = "/tmp/otopark-open-maps-XXXXXX";
        path = mkdtemp(tmpl);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

// Runs the game headless on the shipped assets with the script `lines`; returns the dump.
Json run(const TempDir& dir, const std::string& args, const std::string& lines, int& status) {
    {
        std::ofstream script(dir.path + "/script.jsonl");
        script << lines;
    }
    std::string cmd = std::string(OTOPARK_BINARY_DIR) + "/otopark --headless --data-dir " + dir.path +
                      "/data --dump " + dir.path + "/dump.json --input " + dir.path + "/script.jsonl " +
                      args + " > " + dir.path + "/out.txt 2>&1";
    std::filesystem::remove(dir.path + "/dump.json");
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

const Json* component(const Json& dump, const std::string& path, const std::string& type) {
    if (const Json* o = object(dump, path))
        for (const Json& c : (*o)["components"])
            if (c["type"] == type)
                return &c;
    return nullptr;
}

bool shown(const Json& dump, const std::string& path) {
    const Json* o = object(dump, path);
    return o && (*o)["activeInHierarchy"].get<bool>();
}

bool loggedError(const Json& dump) {
    for (const Json& l : dump["log"])
        if (l["level"] == "error" &&
            l["message"].get<std::string>().find("Interstitial") == std::string::npos)
            return true;
    return false;
}

bool tractionControl(const Json& dump) {
    const Json* vc = component(dump, "Car_0 (1)", "VehicleController");
    return vc && (*vc)["fields"]["tractionControl"].get<bool>();
}

double signedAngle(double degrees) {
    return std::remainder(degrees, 360.0);
}

constexpr const char* kMenuToDrift =
    "{\"t\": 0.5, \"type\": \"click\", \"path\": \"Canvas/MainPanel/Play\"}\n"
    "{\"t\": 2.0, \"type\": \"click\", \"path\": \"Canvas/ModesPanel/Tiles/Drift\"}\n"
    "{\"t\": 10.0, \"type\": \"click\", \"path\": \"AdsOverlay/Interstitial/Close\"}\n";

TEST(OpenMapsRun, TheDriftTileOpensThePadWithTractionControlOffAndThePauseMenuLeadsBack) {
    TempDir dir;
    int status = -1;
    // The tile waits through the loading panel and opens the pad.
    Json d = run(dir, "--seconds 12", kMenuToDrift, status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_FALSE(loggedError(d)) << d["log"].dump(1);
    EXPECT_EQ(d["scene"]["name"], "Drift");
    EXPECT_FALSE(tractionControl(d));
    EXPECT_TRUE(shown(d, "Canvas/TCSoff"));
    EXPECT_FALSE(shown(d, "Canvas/TCSon"));
    EXPECT_TRUE(shown(d, "Canvas/Opening")) << "the line saying what to do";
    const Json* audio = component(d, "Car_0 (1)", "VehicleAudio");
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ((*audio)["fields"]["DriftText"], "Canvas/DriftPoints:Text") << "the car shows its drift score";
    EXPECT_TRUE(shown(d, "Canvas/Control"));

    // Pause, then the pause panel's Menu: the loading panel, then the main menu.
    Json m = run(dir, "--seconds 24",
                 std::string(kMenuToDrift) +
                     "{\"t\": 12.0, \"type\": \"key\", \"key\": \"Escape\", \"down\": true}\n"
                     "{\"t\": 12.1, \"type\": \"key\", \"key\": \"Escape\", \"down\": false}\n"
                     "{\"t\": 13.0, \"type\": \"click\", \"path\": \"Canvas/Pause/Menu\"}\n",
                 status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(m.is_discarded());
    EXPECT_FALSE(loggedError(m)) << m["log"].dump(1);
    EXPECT_EQ(m["scene"]["name"], "Menu");
    EXPECT_EQ(m["scene"]["buildIndex"], 0);
}

TEST(OpenMapsRun, TheTcsButtonSwitchesTheAssistAndItsPictureAndThePausePanelOpensTheLessons) {
    TempDir dir;
    int status = -1;
    Json on = run(dir, "--scene Drift --seconds 2",
                  "{\"t\": 1.0, \"type\": \"click\", \"path\": \"Canvas/TCSoff\"}\n", status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(on.is_discarded());
    EXPECT_TRUE(tractionControl(on));
    EXPECT_TRUE(shown(on, "Canvas/TCSon"));
    EXPECT_FALSE(shown(on, "Canvas/TCSoff"));
    Json off = run(dir, "--scene Drift --seconds 2",
                   "{\"t\": 1.0, \"type\": \"click\", \"path\": \"Canvas/TCSoff\"}\n"
                   "{\"t\": 1.5, \"type\": \"click\", \"path\": \"Canvas/TCSon\"}\n",
                   status);
    ASSERT_FALSE(off.is_discarded());
    EXPECT_FALSE(tractionControl(off));
    EXPECT_TRUE(shown(off, "Canvas/TCSoff"));

    for (const char* scene : {"Drift", "Stunt"}) {
        Json s = run(dir, std::string("--scene ") + scene + " --seconds 3",
                     "{\"t\": 1.0, \"type\": \"key\", \"key\": \"Escape\", \"down\": true}\n"
                     "{\"t\": 1.1, \"type\": \"key\", \"key\": \"Escape\", \"down\": false}\n"
                     "{\"t\": 2.0, \"type\": \"click\", \"path\": \"Canvas/Pause/LevelSelect\"}\n",
                     status);
        ASSERT_EQ(status, 0) << scene;
        ASSERT_FALSE(s.is_discarded()) << scene;
        EXPECT_EQ(s["scene"]["buildIndex"], 3) << scene;
        EXPECT_FALSE(loggedError(s)) << scene << s["log"].dump(1);
    }
}

// Every open map's tile opens its scene after the loading panel, with its manager; the map at night
// has the car's headlights on and its street lamps lit.
TEST(OpenMapsRun, EachTileOpensItsMapAndTheNightHasItsLightsOn) {
    // clang-format off
    const struct { const char* tile; const char* scene; const char* manager; } cases[] = {
        {"Free", "FreeMap", "Free_menu"}, {"Night", "Night", "Free_menu"},
        {"Drift", "Drift", "Drift_Menu"}, {"Stunt", "Stunt", "Stunt_Menu"}};
    // clang-format on
    TempDir dir;
    for (const auto& c : cases) {
        int status = -1;
        Json d = run(dir, "--seconds 11",
                     std::string("{\"t\": 0.5, \"type\": \"click\", \"path\": \"Canvas/MainPanel/Play\"}\n"
                                 "{\"t\": 2.0, \"type\": \"click\", \"path\": \"Canvas/ModesPanel/Tiles/") +
                         c.tile + "\"}\n",
                     status);
        ASSERT_EQ(status, 0) << c.tile;
        ASSERT_FALSE(d.is_discarded()) << c.tile;
        EXPECT_FALSE(loggedError(d)) << c.tile << d["log"].dump(1);
        EXPECT_EQ(d["scene"]["name"], c.scene) << c.tile;
        EXPECT_NE(component(d, c.manager, c.manager), nullptr) << c.tile;
        EXPECT_EQ(object(d, "Canvas/Soon"), nullptr) << c.tile;
        const bool night = std::string(c.scene) == "Night";
        EXPECT_EQ(shown(d, "Car_0 (1)/Lights/Head"), night) << c.tile << ": headlights";
        EXPECT_EQ(component(d, "StreetLamps/Lamp_1", "Light") != nullptr, night)
            << c.tile << ": street lamps";
    }
}

// With the traction control off, a flick of the handbrake at town speed with the wheel held over
// swings the tail out on the pad's polished tarmac; the slide, held, scores.
TEST(OpenMapsRun, AHeldSlideOnThePadShowsTheDriftScore) {
    TempDir dir;
    int status = -1;
    Json d = run(dir, "--scene Drift --seconds 9",
                 "{\"t\": 1.0, \"type\": \"press\", \"path\": \"Canvas/Control/Gas\"}\n"
                 "{\"t\": 6.0, \"type\": \"key\", \"key\": \"D\", \"down\": true}\n"
                 "{\"t\": 6.0, \"type\": \"key\", \"key\": \"Space\", \"down\": true}\n"
                 "{\"t\": 6.4, \"type\": \"key\", \"key\": \"Space\", \"down\": false}\n",
                 status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(d.is_discarded());
    EXPECT_TRUE(shown(d, "Canvas/DriftPoints"));
    const Json* text = component(d, "Canvas/DriftPoints", "Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ((*text)["fields"]["text"].get<std::string>().rfind("POINT: ", 0), 0u)
        << (*text)["fields"]["text"];
    // Over a second into the score it is drawn big, to be read at a glance on a phone: its letters
    // on the 1080 px high screen (the font size in the label's units times the label's scale).
    const Json* rect = component(d, "Canvas/DriftPoints", "RectTransform");
    ASSERT_NE(rect, nullptr);
    const double shownHigh = (*object(d, "Canvas/DriftPoints"))["screenRect"][3].get<double>();
    const double letters = (*text)["fields"]["fontSize"].get<double>() * shownHigh /
                           (*rect)["fields"]["sizeDelta"][1].get<double>();
    EXPECT_GT(letters, 85.0);
}

// Eight seconds of held gas from the start: how far along the way the car faced, and that it is on
// its wheels on the ground.
struct Drive {
    double along = 0, y = 0, pitch = 0, roll = 0;
    int spawn = -1;
};

Drive drive(const TempDir& dir, const std::string& args, int& status) {
    Json d = run(dir, args + " --lean --seconds 9",
                 "{\"t\": 1.0, \"type\": \"press\", \"path\": \"Canvas/Control/Gas\"}\n", status);
    Drive out;
    if (d.is_discarded() || loggedError(d))
        return out;
    Json start = run(dir, args + " --lean --frames 2", "", status);
    const Json* a = object(start, "Car_0 (1)");
    const Json* b = object(d, "Car_0 (1)");
    if (!a || !b)
        return out;
    const double heading = (*a)["rotation"][1].get<double>() * M_PI / 180.0;
    const double dx = (*b)["position"][0].get<double>() - (*a)["position"][0].get<double>();
    const double dz = (*b)["position"][2].get<double>() - (*a)["position"][2].get<double>();
    out.along = dx * std::sin(heading) + dz * std::cos(heading);
    out.y = (*b)["position"][1].get<double>();
    out.pitch = signedAngle((*b)["rotation"][0].get<double>());
    out.roll = signedAngle((*b)["rotation"][2].get<double>());
    if (const Json* fm = component(d, "Free_menu", "Free_menu"))
        out.spawn = (*fm)["fields"]["ran"].get<int>();
    return out;
}

void expectDrivesOff(const Drive& r, double metres, const std::string& what) {
    EXPECT_GT(r.along, metres) << what;
    EXPECT_GT(r.y, -0.5) << what << ": under the ground";
    EXPECT_LT(r.y, 4.0) << what;
    EXPECT_LT(std::fabs(r.pitch), 30.0) << what;
    EXPECT_LT(std::fabs(r.roll), 30.0) << what;
}

// The stunt park's pieces taken with held gas from a run-up: the three table-top jumps, the
// platform and the half-pipe along its length. The car comes out beyond each, on its wheels.
TEST(OpenMapsRun, TheStuntParksPiecesAreTakenWithHeldGas) {
    // clang-format off
    const struct { const char* piece; double x, z, seconds, beyond; } cases[] = {
        {"small jump",  -40, -110, 10, -40}, {"medium jump", 0, -110, 10, -40}, {"big jump", 40, -110, 10, -40},
        {"platform",      0,  -30,  8,  30}, {"half-pipe",  75,  -20, 10,  60}};
    // clang-format on
    TempDir dir;
    for (const auto& c : cases) {
        int status = -1;
        char script[256];
        std::snprintf(
            script, sizeof script,
            "{\"t\": 0.3, \"type\": \"set\", \"path\": \"Car_0 (1)\", \"position\": [%g, 0.3, %g], "
            "\"rotation\": [0, 0, 0]}\n{\"t\": 0.5, \"type\": \"press\", \"path\": \"Canvas/Control/Gas\"}\n",
            c.x, c.z);
        Json d = run(dir, "--scene Stunt --lean --seconds " + std::to_string(c.seconds), script, status);
        ASSERT_EQ(status, 0) << c.piece;
        ASSERT_FALSE(d.is_discarded()) << c.piece;
        const Json* car = object(d, "Car_0 (1)");
        ASSERT_NE(car, nullptr);
        EXPECT_GT((*car)["position"][2].get<double>(), c.beyond) << c.piece;
        EXPECT_NEAR((*car)["position"][0].get<double>(), c.x, 3.0) << c.piece << ": straight on";
        EXPECT_LT(std::fabs(signedAngle((*car)["rotation"][1].get<double>())), 20.0)
            << c.piece << ": not spun";
        EXPECT_LT(std::fabs(signedAngle((*car)["rotation"][2].get<double>())), 30.0)
            << c.piece << ": not rolled";
    }
}

// The car where a run ended: its pose and its speed over the ground.
struct CarState {
    double x = 0, y = 0, z = 0, pitch = 0, heading = 0, roll = 0, speed = 0;
    bool found = false;
};

CarState carState(const Json& dump) {
    CarState s;
    const Json* car = dump.is_discarded() ? nullptr : object(dump, "Car_0 (1)");
    const Json* body = car ? component(dump, "Car_0 (1)", "Rigidbody") : nullptr;
    if (!car || !body)
        return s;
    s.found = true;
    s.x = (*car)["position"][0].get<double>();
    s.y = (*car)["position"][1].get<double>();
    s.z = (*car)["position"][2].get<double>();
    s.pitch = signedAngle((*car)["rotation"][0].get<double>());
    s.heading = (*car)["rotation"][1].get<double>();
    s.roll = signedAngle((*car)["rotation"][2].get<double>());
    const Json& v = (*body)["fields"]["velocity"];
    s.speed = std::hypot(v[0].get<double>(), v[2].get<double>());
    return s;
}

// Every jump of the free map and the stunt park, and the park's kickers and platform, driven at
// straight on (and the fast run-ups a little askew) the way a player does it: the car put down on the line
// through the middle of the piece, a run-up long enough for the speed wanted, and the gas held to the end.
// Where the run-up ends, a first run stops the clock and checks the car is at the foot at that speed; a
// second lets it go over and land, and the car must come out straight (no slew, no roll) and still going: a
// body that catches on the ramp stops dead or spins.
TEST(OpenMapsRun, EveryJumpIsLeftStraightAndLandedOnItsWheelsAtEverySpeed) {
    // Held gas from a standstill (pressed at 0.5 s): seconds, metres covered, m/s reached, on flat
    // ground. The car then stands 1.5 m more before the foot, so the clock stops just short of it.
    // clang-format off
    const struct { double seconds, metres, speed; } runUps[] = {
        {2.25, 4.39, 5.09}, {3.5, 12.86, 8.4}, {5.0, 27.97, 11.67}, {6.5, 47.45, 14.23},
        {8.5, 78.52, 16.71}, {9.5, 95.69, 17.62}, {10.5, 113.69, 18.37}, {11.5, 132.36, 18.97},
        {15.5, 211.5, 20.4}};
    // The foot of each piece, the way it faces, how far beyond the foot the car must come, the
    // longest run-up there is room for (m), and the seconds to watch it after the foot.
    const struct { const char* scene; const char* piece; double x, z, heading, beyond, room, after; } pieces[] = {
        {"FreeMap", "jump 1",        370, 160,   0, 25, 230, 4}, {"FreeMap", "jump 2",  392, 205, 0, 25, 230, 4},
        {"Stunt",   "small jump",    -40, -60,   0, 20,  55, 3}, {"Stunt", "medium jump", 0, -50, 0, 20, 55, 3},
        {"Stunt",   "big jump",       40, -60,   0, 20,  55, 3}, {"Stunt", "kicker 1",  -80, -20, 90, 10, 38, 3},
        {"Stunt",   "kicker 2",       80, -20, 270, 10,  38, 3}, {"Stunt", "kicker 3",  -20,  40, 45, 10, 60, 3},
        {"Stunt",   "platform",        0,  10,   0, 14,  19, 3}};
    // clang-format on
    TempDir dir;
    for (const auto& p : pieces) {
        const double h = p.heading * M_PI / 180.0;
        const double fx = std::sin(h), fz = std::cos(h);
        for (const auto& r : runUps) {
            const double back = r.metres + 1.5;
            if (back > p.room)
                continue;
            // A player seldom lines up exactly: the fast run-ups come a couple of degrees askew too,
            // aimed at the middle of the foot.
            for (double skew : {0.0, -2.0, 2.0}) {
                if (skew != 0 && r.speed < 16)
                    continue;
                const double way = p.heading + skew;
                const double wx = std::sin(way * M_PI / 180.0), wz = std::cos(way * M_PI / 180.0);
                char script[256];
                std::snprintf(
                    script, sizeof script,
                    "{\"t\": 0.3, \"type\": \"set\", \"path\": \"Car_0 (1)\", \"position\": [%.3f, 0.3, "
                    "%.3f], \"rotation\": [0, %g, 0]}\n"
                    "{\"t\": 0.5, \"type\": \"press\", \"path\": \"Canvas/Control/Gas\"}\n",
                    p.x - wx * back, p.z - wz * back, way);
                const std::string what = std::string(p.scene) + " " + p.piece + " at " +
                                         std::to_string(r.speed) + " m/s, " + std::to_string(skew) +
                                         " degrees askew";
                const std::string args = std::string("--scene ") + p.scene + " --lean --seconds ";
                int status = -1;
                const CarState foot = carState(run(dir, args + std::to_string(r.seconds), script, status));
                ASSERT_EQ(status, 0) << what;
                ASSERT_TRUE(foot.found) << what;
                const double toFoot = (p.x - foot.x) * fx + (p.z - foot.z) * fz;
                EXPECT_GT(toFoot, 0.0) << what << ": the run-up ends before the foot";
                EXPECT_LT(toFoot, 4.0) << what << ": the run-up ends at the foot";
                EXPECT_GT(foot.speed, r.speed - 0.5) << what << ": the speed at the foot";

                const CarState end =
                    carState(run(dir, args + std::to_string(r.seconds + p.after), script, status));
                ASSERT_EQ(status, 0) << what;
                ASSERT_TRUE(end.found) << what;
                const double along = (end.x - p.x) * wx + (end.z - p.z) * wz;
                const double across = (end.x - p.x) * wz - (end.z - p.z) * wx;
                EXPECT_GT(along, p.beyond) << what << ": over the piece";
                if (skew == 0) {  // askew, the landing may carry the car off a little wider
                    EXPECT_LT(std::fabs(across), 1.0 + 0.08 * along) << what << ": straight on";
                }
                EXPECT_LT(std::fabs(signedAngle(end.heading - way)), 10.0) << what << ": not slewed round";
                EXPECT_LT(std::fabs(end.roll), 10.0) << what << ": not rolled";
                EXPECT_LT(std::fabs(end.pitch), 15.0) << what << ": on its wheels";
                EXPECT_LT(end.y, 3.0) << what;
                EXPECT_GT(end.speed, 0.6 * foot.speed) << what << ": still going, not caught on the ramp";
            }
        }
    }
}

// The towns' traffic lights work wherever the towns are: in a checkpoint run (no traffic, no road
// rules) and on the free map (no traffic at all) as in the lessons (the first run plays in the
// second town, and the first town stands for itself in a lesson). Sampled every two seconds over a
// whole cycle, every approach of every junction shows one colour at a time, shows each colour in
// turn, and no two approaches of a junction are green together.
TEST(OpenMapsRun, TheTownsTrafficLightsCycleInCheckpointRunsAndOnTheFreeMap) {
    // clang-format off
    const struct { const char* what; const char* args; const char* script; double from; } cases[] = {
        {"free map", "--scene FreeMap", "", 1.0},
        {"checkpoint run 1 (the second town)", "--scene CheckpointSelect",
         "{\"t\": 0.5, \"type\": \"click\", \"path\": \"Canvas/Levels/1\"}\n", 10.0},
        {"lesson 2 (the first town)", "--scene Free_0 --level 2", "", 1.0}};
    // clang-format on
    const char* colours[] = {"Red", "Amber", "Green"};
    TempDir dir;
    for (const auto& c : cases) {
        // approach ("…/SignalLamps/<junction>/<approach>") → the colours it showed
        std::map<std::string, std::set<std::string>> seen;
        for (double t = c.from; t < c.from + 60.0; t += 2.0) {
            int status = -1;
            Json d =
                run(dir, std::string(c.args) + " --lean --seconds " + std::to_string(t), c.script, status);
            ASSERT_EQ(status, 0) << c.what;
            ASSERT_FALSE(d.is_discarded()) << c.what;
            std::map<std::string, std::vector<std::string>> lit;  // approach → colours lit now
            for (const Json& o : d["objects"]) {
                const std::string path = o["path"];
                const size_t at = path.find("/SignalLamps/");
                const size_t last = path.rfind('/');
                if (at == std::string::npos || std::count(path.begin() + at, path.end(), '/') != 4)
                    continue;
                const std::string approach = path.substr(0, last), colour = path.substr(last + 1);
                lit[approach];
                if (o["activeInHierarchy"].get<bool>())
                    lit[approach].push_back(colour);
            }
            ASSERT_FALSE(lit.empty()) << c.what << ": the town's lights";
            std::map<std::string, int> greens;  // junction → approaches at green
            for (const auto& [approach, on] : lit) {
                ASSERT_EQ(on.size(), 1u) << c.what << " at " << t << " s: " << approach;
                seen[approach].insert(on[0]);
                if (on[0] == "Green")
                    ++greens[approach.substr(0, approach.rfind('/'))];
            }
            for (const auto& [junction, n] : greens)
                EXPECT_EQ(n, 1) << c.what << " at " << t << " s: " << junction;
        }
        for (const auto& [approach, shown] : seen)
            for (const char* colour : colours)
                EXPECT_EQ(shown.count(colour), 1u) << c.what << ": " << approach << " never " << colour;
    }
}

TEST(OpenMapsRun, TheGasDrivesOffOnEveryOpenMapAndFromEverySpawnPoint) {
    TempDir dir;
    int status = -1;
    for (const char* scene : {"Drift", "Stunt", "Night --seed 1"})
        expectDrivesOff(drive(dir, std::string("--scene ") + scene, status), 40.0, scene);
    // Seeds pick the spawn point: enough starts to meet all four.
    std::set<int> spawns;
    for (int seed = 1; seed <= 12 && spawns.size() < 4; ++seed) {
        const Drive r = drive(dir, "--scene FreeMap --seed " + std::to_string(seed), status);
        ASSERT_GE(r.spawn, 0) << "seed " << seed;
        if (!spawns.insert(r.spawn).second)
            continue;
        // Spawn 0 meets a bend of the town's ring road 30 m ahead; the others have a straight road.
        expectDrivesOff(r, r.spawn == 0 ? 25.0 : 40.0, "free drive spawn " + std::to_string(r.spawn));
    }
    EXPECT_EQ(spawns, (std::set<int>{0, 1, 2, 3}));
}

}  // namespace
