// Every screen at every screen shape, in a real window: 4:3 (a tablet, 1280x960), 16:9 (1920x1080),
// 20:9 (2400x1080) and 21:9 (2520x1080). The game takes a screenshot (kept in screens/layout-*.png
// to be looked at) and dumps its state; from the dump's UI rectangles every control and every text
// on screen must lie inside the screen, no two controls of the screen may overlap, and none may lie
// under the steering wheel.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/screenshot.h"

namespace {

using Json = nlohmann::json;

const std::string kOut = std::string(OTOPARK_BINARY_DIR) + "/screens";

struct Shape {
    const char* name;
    int w, h;
};
const Shape kShapes[] = {
    {"4x3", 1280, 960}, {"16x9", 1920, 1080}, {"20x9", 2400, 1080}, {"21x9", 2520, 1080}};

// A screen: how to get there (the game's options and a script), and how long to run. Frames step a
// quarter of a second: the layout and the panels' slides only need the time to pass, and the
// software renderer draws few frames.
struct Screen {
    const char* name;
    const char* args;
    const char* script;  // input events, one per line; may be empty
    // A run before this one in the same data folder, to change the settings (a script on the menu).
    const char* settingsScript;
};

const char* kSettingsWheelRightManual =
    R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Settings"}
{"t": 1.6, "type": "click", "path": "Canvas/SettingsPanel/Schemes/WheelRight"}
{"t": 1.8, "type": "click", "path": "Canvas/SettingsPanel/ManualGear"})";

const Screen kScreens[] = {
    {"menu", "--scene Menu --seconds 1", "", nullptr},
    {"modes", "--scene Menu --seconds 1.6", R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Play"})",
     nullptr},
    {"settings", "--scene Menu --seconds 1.6",
     R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Settings"})", nullptr},
    {"rate", "--scene Menu --seconds 1.6", R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Rate"})",
     nullptr},
    {"quit", "--scene Menu --seconds 1.6", R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Quit"})",
     nullptr},
    {"select", "--scene ParkingSelect --seconds 0.5", "", nullptr},
    {"soon", "--scene FreeMap --seconds 0.5", "", nullptr},
    // The garage: its panel, the fullest item panel, the sliders, the plate, an offer.
    {"garage", "--scene Menu --seconds 1.6",
     R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Garage"})", nullptr},
    {"garage-rims", "--scene Menu --seconds 3.2",
     R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Garage"}
{"t": 1.6, "type": "click", "path": "Canvas/GarageControls/GaragePanel/Items/Jant"})",
     nullptr},
    {"garage-suspension", "--scene Menu --seconds 3.2",
     R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Garage"}
{"t": 1.6, "type": "click", "path": "Canvas/GarageControls/GaragePanel/Items/Suspansiyon"})",
     nullptr},
    {"garage-plate", "--scene Menu --seconds 3.2",
     R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Garage"}
{"t": 1.6, "type": "click", "path": "Canvas/GarageControls/GaragePanel/Items/Plaka"})",
     nullptr},
    {"garage-buy", "--scene Menu --seconds 3.4",
     R"({"t": 0.2, "type": "click", "path": "Canvas/MainPanel/Garage"}
{"t": 1.6, "type": "click", "path": "Canvas/GarageControls/GaragePanel/Items/Detail"}
{"t": 3.0, "type": "click", "path": "Canvas/GarageControls/Detail_btn/Items/Item1"})",
     nullptr},
    {"level", "--scene Parking --level 1 --seconds 1", "", nullptr},
    {"level-right-manual", "--scene Parking --level 1 --seconds 1", "", kSettingsWheelRightManual},
    {"pause", "--scene Parking --level 1 --seconds 1",
     R"({"t": 0.5, "type": "click", "path": "Canvas/PauseButton"})", nullptr},
    // The panels as the level's end shows them: the controls hidden, every button of the panel up.
    {"finish", "--scene Parking --level 1 --seconds 1",
     R"({"t": 0.5, "type": "set", "path": "Canvas/Control", "active": false}
{"t": 0.5, "type": "set", "path": "Canvas/Levelfinish", "active": true}
{"t": 0.5, "type": "set", "path": "Canvas/Levelfinish/Star3", "active": true})",
     nullptr},
    {"failure", "--scene Parking --level 1 --seconds 1",
     R"({"t": 0.5, "type": "set", "path": "Canvas/Control", "active": false}
{"t": 0.5, "type": "set", "path": "Canvas/Gameover", "active": true}
{"t": 0.5, "type": "set", "path": "Canvas/Gameover/Crashed", "active": true})",
     nullptr},
    {"ramp-select", "--scene RampSelect --seconds 0.5", "", nullptr},
    {"ramp-level", "--scene Ramp --level 1 --seconds 1", "", nullptr},
    {"ramp-finish", "--scene Ramp --level 1 --seconds 1",
     R"({"t": 0.5, "type": "set", "path": "Canvas/Control", "active": false}
{"t": 0.5, "type": "set", "path": "Canvas/Levelfinish", "active": true})",
     nullptr},
    {"ramp-failure", "--scene Ramp --level 1 --seconds 1",
     R"({"t": 0.5, "type": "set", "path": "Canvas/Control", "active": false}
{"t": 0.5, "type": "set", "path": "Canvas/Gameover", "active": true})",
     nullptr},
    {"lap-select", "--scene LapSelect --seconds 0.5", "", nullptr},
    {"lap-level", "--scene Lap --level 1 --seconds 1", "", nullptr},
    {"lap-finish", "--scene Lap --level 1 --seconds 1",
     R"({"t": 0.5, "type": "set", "path": "Canvas/Control", "active": false}
{"t": 0.5, "type": "set", "path": "Canvas/Levelfinish", "active": true})",
     nullptr},
    {"lap-failure", "--scene Lap --level 1 --seconds 1",
     R"({"t": 0.5, "type": "set", "path": "Canvas/Control", "active": false}
{"t": 0.5, "type": "set", "path": "Canvas/Gameover", "active": true}
{"t": 0.5, "type": "set", "path": "Canvas/Gameover/WrongWay", "active": true})",
     nullptr},
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}
void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}

// Panels that cover the screen: while one is up, only its own controls can be reached.
const char* const kModalPanels[] = {"Canvas/Levelfinish", "Canvas/Gameover", "Canvas/Pause",
                                    "Canvas/Loading",     "Canvas/BuyPanel", "Canvas/StorePanel"};

struct Box {
    std::string path;
    double x, y, w, h;  // screen pixels from the bottom left
};

bool overlap(const Box& a, const Box& b) {
    const double e = 0.5;  // touching edges are not an overlap
    return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}
bool inside(const Box& b, int w, int h) {
    const double e = 0.5;
    return b.x >= -e && b.y >= -e && b.x + b.w <= w + e && b.y + b.h <= h + e;
}
bool under(const std::string& path, const std::string& root) {
    return path == root || path.rfind(root + "/", 0) == 0;
}

int run(const std::string& cmd) {
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class Layout : public ::testing::TestWithParam<std::tuple<Shape, Screen>> {};

TEST_P(Layout, ControlsAndTextsStayOnScreenAndClearOfEachOther) {
    const auto& [shape, screen] = GetParam();
    const std::string name = std::string("layout-") + screen.name + "-" + shape.name;
    const std::string data = kOut + "/data-" + name;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    const std::string game = std::string(OTOPARK_BINARY_DIR) + "/otopark --size " + std::to_string(shape.w) +
                             "x" + std::to_string(shape.h) + " --dt 0.25 --data-dir " + data;
    if (screen.settingsScript) {
        std::ofstream(data + "/settings.jsonl") << screen.settingsScript << "\n";
        ASSERT_EQ(run(game + " --headless --scene Menu --seconds 2.5 --input " + data + "/settings.jsonl > " +
                      kOut + "/" + name + "-settings.log 2>&1"),
                  0);
    }
    std::string cmd = game + " " + screen.args + " --screenshot " + kOut + "/" + name + ".png --dump " +
                      data + "/dump.json";
    if (*screen.script) {
        std::ofstream(data + "/script.jsonl") << screen.script << "\n";
        cmd += " --input " + data + "/script.jsonl";
    }
    ASSERT_EQ(run(cmd + " > " + kOut + "/" + name + ".log 2>&1"), 0) << cmd;
    const oto::test::Shot shot = oto::test::readShot(kOut + "/" + name + ".png");
    EXPECT_EQ(shot.width, shape.w) << "the window shows the whole screen";
    EXPECT_EQ(shot.height, shape.h);

    const Json dump = Json::parse(readAll(data + "/dump.json"));
    for (const Json& line : dump["log"])
        // (A level start without an interstitial loaded says so as an error, and goes on.)
        if (line["message"] != "Interstitial ad is not ready yet.") {
            EXPECT_NE(line["level"], "error") << line["message"];
        }

    std::string modal;
    for (const Json& o : dump["objects"])
        for (const char* panel : kModalPanels)
            if (o["path"] == panel && o["activeInHierarchy"].get<bool>())
                modal = panel;

    std::vector<Box> controls, texts;
    std::optional<Box> wheel;
    for (const Json& o : dump["objects"]) {
        if (!o["activeInHierarchy"].get<bool>())
            continue;
        const std::string path = o["path"];
        for (const Json& c : o["components"]) {
            if (!c.value("enabled", true))
                continue;
            const std::string type = c["type"];
            if (type == "steer") {
                // The wheel's square is in GUI pixels, from the top left.
                const Json& r = c["fields"]["wheelPosition"];
                const double side = r["width"].get<double>();
                wheel = Box{path, r["x"].get<double>(), shape.h - r["y"].get<double>() - side, side, side};
            }
            if (!o.contains("screenRect") || under(path, "AdsOverlay"))
                continue;
            const Json& r = o["screenRect"];
            const Box box{path, r[0].get<double>(), r[1].get<double>(), r[2].get<double>(),
                          r[3].get<double>()};
            if ((type == "Button" || type == "Slider") && (modal.empty() || under(path, modal)))
                controls.push_back(box);
            if (type == "Text" && !c["fields"].value("text", std::string()).empty())
                texts.push_back(box);
        }
    }
    EXPECT_FALSE(controls.empty()) << "no controls seen";

    for (const Box& b : controls)
        EXPECT_TRUE(inside(b, shape.w, shape.h))
            << b.path << " is cut: " << b.x << ", " << b.y << " " << b.w << " x " << b.h;
    for (const Box& b : texts)
        EXPECT_TRUE(inside(b, shape.w, shape.h))
            << "text " << b.path << " is cut: " << b.x << ", " << b.y << " " << b.w << " x " << b.h;
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t k = i + 1; k < controls.size(); ++k) {
            const Box &a = controls[i], &b = controls[k];
            if (under(a.path, b.path) || under(b.path, a.path))
                continue;
            EXPECT_FALSE(overlap(a, b)) << a.path << " overlaps " << b.path;
        }
    if (wheel && modal.empty()) {
        EXPECT_TRUE(inside(*wheel, shape.w, shape.h)) << "the steering wheel is cut";
        for (const Box& b : controls)
            EXPECT_FALSE(overlap(*wheel, b)) << b.path << " lies under the steering wheel";
    }
    if (std::string(screen.name) == "level-right-manual") {
        ASSERT_TRUE(wheel);
        EXPECT_GT(wheel->x, shape.w / 2) << "the wheel on the right";
    }
}

std::string caseName(const ::testing::TestParamInfo<Layout::ParamType>& info) {
    std::string n = std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
    for (char& c : n)
        if (c == '-')
            c = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(EveryShape, Layout,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kScreens)),
                         caseName);

}  // namespace
