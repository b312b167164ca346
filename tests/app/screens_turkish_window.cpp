// The screens a Turkish player sees, in a real window: the game binary on a phone set to Turkish
// (the locale says so, nothing is stored yet) takes screenshots of the menu, the mode list, the
// settings, the parking selection and the level's finish, failure and pause panels, at 1280×720 and
// 2400×1080. Each run must come up in
// Turkish and store it, every keyed label on screen must show a Turkish text from the table (never
// a missing key), and the pictures show the screens (checked by a few pixels). Whether each text
// fits its rectangle is measured with the same font in tests/content/localization; the PNGs stay in
// the build folder (screens/tr-*.png) to be looked at.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/device/picture.h"
#include "tests/support/game_screenshot.h"

namespace {

using Json = nlohmann::json;
using oto::Picture;

const std::string kOut = std::string(OTOPARK_BINARY_DIR) + "/screens";

struct GameRun {
    Picture picture;
    Json dump;
};

GameRun play(const std::string& name, int w, int h, const std::string& args) {
    const std::string dump = kOut + "/" + name + ".json";
    // A first start (nothing stored) on a phone whose locale is Turkish.
    const oto::test::GameShot shot = oto::test::shootGame(
        OTOPARK_BINARY_DIR, kOut, name,
        "--size " + std::to_string(w) + "x" + std::to_string(h) + " --dump " + dump + " " + args,
        "env -u LC_ALL -u LC_MESSAGES LANG=tr_TR.UTF-8", true);
    EXPECT_EQ(shot.shot.width, w) << shot.png;
    GameRun run;
    run.picture = shot.shot.picture;
    std::ifstream in(dump);
    std::stringstream ss;
    ss << in.rdbuf();
    run.dump = Json::parse(ss.str(), nullptr, false);
    EXPECT_FALSE(run.dump.is_discarded()) << dump;
    return run;
}

const Json* componentOf(const Json& object, const std::string& type) {
    for (const Json& c : object["components"])
        if (c["type"] == type)
            return &c;
    return nullptr;
}

// The keyed labels that are on screen, path -> text.
std::map<std::string, std::string> shownTexts(const Json& dump) {
    std::map<std::string, std::string> out;
    for (const Json& o : dump["objects"]) {
        if (!o["activeInHierarchy"].get<bool>() || !componentOf(o, "UILocalization"))
            continue;
        if (const Json* t = componentOf(o, "Text"))
            out[o["path"].get<std::string>()] = t->at("fields").value("text", std::string());
    }
    return out;
}

using oto::test::share;

bool orange(int r, int g, int b) {
    return r > 200 && g > 120 && g < 200 && b < 90;
}

struct Screen {
    const char* name;
    int w, h;
    const char* args;
    std::map<std::string, std::string> expected;  // a few labels and their Turkish texts
};

#define FIX OTOPARK_FIXTURES_DIR "/app/"

TEST(TurkishScreens, ComeUpInTurkishWithEveryLabelFromTheTable) {
    // clang-format off
    const Screen screens[] = {
        {"menu",     1280, 720,  "--scene Menu --frames 10",
         {{"Canvas/MainPanel/Play/Label", "OYNA"}, {"Canvas/MainPanel/Quit/Caption", "Çıkış"}}},
        {"modes",    2400, 1080, "--scene Menu --seconds 2 --dt 0.05 --input " FIX "open_modes.jsonl",
         {{"Canvas/ModesPanel/Title", "Bir mod seç"}, {"Canvas/ModesPanel/Tiles/Lap/Caption", "Tur yarışı"}}},
        {"settings", 1280, 720,  "--scene Menu --seconds 2 --dt 0.05 --input " FIX "open_settings.jsonl",
         {{"Canvas/SettingsPanel/Language/Label", "Türkçe"}, {"Canvas/SettingsPanel/GearTitle", "Vites"}}},
        {"settings", 2400, 1080, "--scene Menu --seconds 2 --dt 0.05 --input " FIX "open_settings.jsonl",
         {{"Canvas/SettingsPanel/LanguageTitle", "Dil"}}},
        {"select",   1280, 720,  "--scene ParkingSelect --frames 10", {{"Canvas/Title", "Park"}}},
        {"finish",   2400, 1080, "--scene Parking --seconds 0.5 --dt 0.05 --input " FIX "show_finish.jsonl",
         {{"Canvas/Levelfinish/Title", "Park edildi!"}, {"Canvas/Levelfinish/Next/Label", "İleri"}}},
        {"failure",  1280, 720,  "--scene Parking --seconds 0.5 --dt 0.05 --input " FIX "show_failure.jsonl",
         {{"Canvas/Gameover/Title", "Bölüm başarısız"}, {"Canvas/Gameover/Crashed", "Çarptın"}}},
        {"pause",    1280, 720,  "--scene Parking --seconds 0.5 --dt 0.05 --input " FIX "pause.jsonl",
         {{"Canvas/Pause/Title", "Duraklatıldı"}, {"Canvas/Pause/Continue/Label", "Devam et"}}},
    };
    // clang-format on
    for (const Screen& s : screens) {
        const std::string name =
            std::string("tr-") + s.name + "-" + std::to_string(s.w) + "x" + std::to_string(s.h);
        const GameRun run = play(name, s.w, s.h, s.args);
        if (run.dump.is_discarded())
            continue;
        EXPECT_EQ(run.dump["statics"]["LocalizationService._localization"], "Turkish") << name;
        EXPECT_EQ(run.dump["prefs"]["localization"]["value"], "Turkish") << name;
        const auto shown = shownTexts(run.dump);
        EXPECT_FALSE(shown.empty()) << name;
        for (const auto& [path, text] : shown) {
            EXPECT_EQ(text.find("[ERROR KEY"), std::string::npos) << name << ": " << path;
            EXPECT_EQ(text.find("[EMPTY]"), std::string::npos) << name << ": " << path;
            EXPECT_FALSE(text.empty()) << name << ": " << path;
        }
        for (const auto& [path, text] : s.expected) {
            auto it = shown.find(path);
            ASSERT_NE(it, shown.end()) << name << ": " << path << " is not on screen";
            EXPECT_EQ(it->second, text) << name << ": " << path;
        }
        if (std::string(s.name) == "menu") {
            EXPECT_GT(share(run.picture, 480, 580, 800, 670, orange), 0.4)
                << "the Play button, bottom centre";
            // OYNA in navy on the orange pill: the letters are drawn inside the pill.
            EXPECT_GT(share(run.picture, 560, 600, 760, 650, [](int r, int, int b) { return b > r; }), 0.05);
        }
    }
}

}  // namespace
