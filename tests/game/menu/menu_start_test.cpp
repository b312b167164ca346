// The menu scene starting: the single controller, the mode flags and level indices cleared, the
// settings shown as stored (gear tick, volume slider, control-scheme box, money).
#include "menu_test_support.h"

namespace oto::menu_test {
namespace {

// Adds nothing to the base fixture, and in particular does not start the menu. The tests first put
// preferences, static flags or scene changes in place, then call startMenu() and look at what the
// start sequence made of them.
class MenuStart : public MenuTest {};

TEST_F(MenuStart, ClearsTheModeFlagsAndTheFiveSelectedLevels) {
    // All seven statics get values the start must replace. Left at their defaults, they would let
    // the test pass without any clearing.
    Menu::checkpoint = Menu::career = true;
    Level_Career::selectedLeveL_career = 3;
    Level_Cp::selectedLeveL_cp = 4;
    Level_Lap::selectedLeveL_lap = 5;
    Level_Park::selectedLeveL_park = 6;
    Level_Ramps::selectedLeveL_ramps = 39;
    startMenu();
    EXPECT_FALSE(Menu::checkpoint);
    EXPECT_FALSE(Menu::career);
    for (int i :
         {Level_Career::selectedLeveL_career, Level_Cp::selectedLeveL_cp, Level_Lap::selectedLeveL_lap,
          Level_Park::selectedLeveL_park, Level_Ramps::selectedLeveL_ramps})
        EXPECT_EQ(i, -1);
}

TEST_F(MenuStart, ShowsTheGearTickOnlyForTheManualGearbox) {
    struct Case {
        int stored;  // -1: never written
        bool shown;
    };
    // A missing key counts as the automatic gearbox, and a stored 2 shows the tick just as 1 does.
    for (Case c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{2, true}}) {
        restart();
        if (c.stored >= 0)
            Prefs::SetInt("manuelGear", c.stored);
        startMenu();
        EXPECT_EQ(active("Canvas/Settings/GearTick"), c.shown) << "manuelGear " << c.stored;
    }
}

TEST_F(MenuStart, SetsTheVolumeSliderButNotTheGlobalVolume) {
    // Differs from the stored 0.3, so the checks can tell whether the start touched the global
    // volume or only the slider.
    AudioListener::volume = 0.8f;
    Prefs::SetFloat("sound", 0.3f);
    startMenu();
    EXPECT_FLOAT_EQ(object("Canvas/Settings/Sound")->GetComponent<Slider>()->value(), 0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.8f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("sound", -1), 0.3f);
}

TEST_F(MenuStart, AFreshStoreShowsHalfVolume) {
    startMenu();
    EXPECT_FLOAT_EQ(object("Canvas/Settings/Sound")->GetComponent<Slider>()->value(), 0.5f);
    // The slider's default of one half is for display only: the global volume is still full,
    // because nothing passes the value on here.
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
}

// The scene's slider is normally wired to Slider_sound: the stored value then reaches the global
// volume through the slider, as a player's move would.
TEST_F(MenuStart, AWiredSliderPassesTheStoredVolumeOn) {
    // Finds the slider by walking the scene tree by name, as its position among the children is
    // not fixed here. If Settings or Sound were renamed, nothing would be wired and the last check
    // would fail.
    Json scene = menuSceneJson();
    for (Json& canvasChild : scene["objects"][0]["children"])
        if (canvasChild["name"] == "Settings")
            for (Json& c : canvasChild["children"])
                if (c["name"] == "Sound")
                    c["components"][0]["onValueChangedCalls"] = Json::array(
                        {{{"target", "MenuController"}, {"component", "Menu"}, {"method", "Slider_sound"}}});
    Prefs::SetFloat("sound", 0.3f);
    startMenu(scene);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.3f);
}

TEST_F(MenuStart, MovesTheBoxOntoTheStoredControlSchemeWithAnEaseOut) {
    // Indexed by scheme, 300 units apart. The box itself starts at (0, 400), off all four, so
    // every scheme gives a real move to measure.
    const Vector2 anchors[] = {{-450, 100}, {-150, 100}, {150, 100}, {450, 100}};
    const Vector2 start{0, 400};
    for (int scheme = -1; scheme < 4; ++scheme) {
        restart();
        if (scheme >= 0)
            Prefs::SetInt("control", scheme);
        const Vector2 target = anchors[scheme < 0 ? 0 : scheme];  // never written: scheme 0
        startMenu();
        // Exponential ease-out: well past 90 % of the way at half time, there at one second.
        runFor(0.5);
        const Vector2 half = localXY("Canvas/Settings/Box");
        // For scheme 0 the way from (0, 400) to (-450, 100) is about 541 units, and an exponential
        // ease-out has covered about 524 of them at half time. The upper limit below shows that
        // the box is still moving and did not jump.
        const float share = glm::length(half - start) / glm::length(target - start);
        EXPECT_GT(share, 0.9f) << "scheme " << scheme;
        EXPECT_LT(share, 1.0f) << "scheme " << scheme;
        runFor(0.6);
        EXPECT_TRUE(near2(localXY("Canvas/Settings/Box"), target)) << "scheme " << scheme;
        // The fallback of -7 comes back only if the key is still missing, so the default scheme is
        // shown without being stored.
        EXPECT_EQ(Prefs::GetInt("control", -7), scheme < 0 ? -7 : scheme) << "the start only reads it";
    }
}

TEST_F(MenuStart, AStoredSchemeOutOfRangeLeavesTheBoxWhereItIs) {
    // Only 0 to 3 have an anchor. The start must neither read past them nor pick another scheme:
    // the box stays and a warning names the number.
    Prefs::SetInt("control", 9);
    startMenu();
    runFor(1.1);
    EXPECT_TRUE(near2(localXY("Canvas/Settings/Box"), {0, 400}));
    EXPECT_TRUE(Log::contains("control scheme 9", LogLevel::Warning));
}

TEST_F(MenuStart, ShowsTheMoneyWithThousandsGrouped) {
    startMenu();
    EXPECT_EQ(object("Canvas/Main/Money")->GetComponent<Text>()->text, "17,500") << "a fresh store";

    Prefs::SetInt("money", 1234567);
    // A second start without restart(), so the money just stored is still there to be read.
    startMenu();
    EXPECT_EQ(object("Canvas/Main/Money")->GetComponent<Text>()->text, "1,234,567");
}

TEST_F(MenuStart, ASecondMenuDestroysItsOwnObjectAndDoesNotRunTheStart) {
    startMenu();
    Menu* first = menu();
    // Raised after the first start. Since the start sequence clears this flag, it also serves as
    // the proof that the second menu never ran it.
    Menu::career = true;  // as a mode button would leave it
    GameObject* extra = GameObject::Create("SecondMenu");
    extra->AddComponent<Menu>();
    // The reference turns false once the object is destroyed, whereas the raw pointer would dangle
    // and could not be tested after the frame.
    Ref<GameObject> extraRef = extra;
    engine->frame();
    EXPECT_EQ(menu(), first);
    EXPECT_FALSE(extraRef) << "the newcomer's object is gone";
    EXPECT_NE(engine->find("MenuController"), nullptr) << "the first one stays";
    EXPECT_TRUE(Menu::career) << "the newcomer ran no start sequence";
}

TEST_F(MenuStart, ReturningToTheMenuClearsTheModeFlags) {
    startMenu();
    press("Career");
    // Covers the seven seconds of waiting and leaves a few frames for the load itself.
    runFor(7.1);
    ASSERT_EQ(engine->activeScene().buildIndex, 3);
    ASSERT_TRUE(Menu::career);
    ASSERT_EQ(menu(), nullptr) << "the old menu went with its scene";

    engine->LoadScene(0);
    // The load takes effect during a frame, so the new menu exists only after this one.
    engine->frame();
    ASSERT_NE(menu(), nullptr) << "the new menu registered itself";
    EXPECT_FALSE(Menu::career);
    EXPECT_FALSE(Menu::checkpoint);
}

// A stored setting wins over the device, and the device language counts only when the key is
// missing. Either way the outcome is written back as 0 or 1: a stored 2 on a Turkish device gives
// English and becomes 0.
TEST_F(MenuStart, TheLanguageIsTheStoredSettingElseTheDevicesAndIsStored) {
    struct Case {
        int stored;  // -1: never written
        const char* device;
        const char* language;
        int storedAfter;
    };
    // clang-format off
    const Case cases[] = {
        {-1, "Turkish", "Turkish", 1},  // a first start on a Turkish phone
        {-1, "English", "English", 0},
        {-1, "German",  "English", 0},
        {1,  "English", "Turkish", 1},  // the player's choice wins over the device
        {0,  "Turkish", "English", 0},
        {2,  "Turkish", "English", 0},  // anything but 1 is English, and is replaced by 0
        {-7, "Turkish", "English", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        restart();
        Application::setSystemLanguageOverride(std::string(c.device));
        // Compares with -1 exactly, unlike the tables above that test for zero or more, because -7
        // is a value this table really stores.
        if (c.stored != -1)
            Prefs::SetInt("language", c.stored);
        startMenu();
        EXPECT_EQ(LocalizationService::_localization, c.language) << c.stored << " on " << c.device;
        EXPECT_EQ(Prefs::GetInt("language", -99), c.storedAfter) << c.stored << " on " << c.device;
        EXPECT_EQ(Prefs::GetString("localization"), c.language) << c.stored << " on " << c.device;
        object("Canvas/Settings")->SetActive(true);  // the panel opens in the chosen language
        // The conversion to std::string makes this a comparison of text; two char pointers would
        // be compared by address.
        EXPECT_EQ(object("Canvas/Settings/Language")->GetComponent<Text>()->text,
                  std::string(c.language) == "Turkish" ? "Türkçe" : "English");
    }
}

}  // namespace
}  // namespace oto::menu_test
