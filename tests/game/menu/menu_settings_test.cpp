// The settings panel: control scheme, master volume, manual gearbox and language.
#include <vector>

#include "menu_test_support.h"

namespace oto::menu_test {
namespace {

// Starts the menu before the test body, so a preference written in a body reaches a menu that is
// already running. Each test then presses a handler and looks at both sides of its work: the
// stored key, and what the scene or the global state shows.
class MenuSettings : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        startMenu();
    }
};

TEST_F(MenuSettings, ControlSchemeButtonsStoreTheSchemeAndMoveTheBox) {
    struct Case {
        const char* handler;
        int scheme;
        Vector2 anchor;
    };
    // The order matters: each anchor must differ from where the box already stands, or the share
    // below divides by zero. The box starts at scheme 0, so SteeringLeft cannot come first.
    const Case cases[] = {
        {"Tilt", 3, {450, 100}},
        {"SteeringRight", 1, {-150, 100}},
        {"Ok", 2, {150, 100}},
        {"SteeringLeft", 0, {-450, 100}},
    };
    runFor(1.1);  // the start's own move of the box is over
    for (const Case& c : cases) {
        const Vector2 from = localXY("Canvas/Settings/Box");
        press(c.handler);
        EXPECT_EQ(Prefs::GetInt("control", -1), c.scheme) << c.handler << ": stored at once";
        runFor(0.5);
        // The part of the way covered at half time. The usual ease-out, 1 - 2^(-10t), gives about
        // 0.97 there: some 872 of the 900 units from scheme 0 to scheme 3.
        const float share = glm::length(localXY("Canvas/Settings/Box") - from) / glm::length(c.anchor - from);
        EXPECT_GT(share, 0.9f) << c.handler << ": exponential ease-out";
        runFor(0.55);
        EXPECT_TRUE(near2(localXY("Canvas/Settings/Box"), c.anchor)) << c.handler;
    }
}

TEST_F(MenuSettings, TheVolumeSliderStoresItsValueAndTheGlobalVolumeFollowsAtOnce) {
    Slider* slider = object("Canvas/Settings/Sound")->GetComponent<Slider>();
    // Wires the slider by hand to the running menu's handler, so setValue() takes the path a
    // player's move would.
    slider->onValueChangedCalls = {{engine->find("MenuController"), "Menu", "Slider_sound", nullptr}};
    for (float v : {0.25f, 1.0f, 0.0f}) {
        slider->setValue(v);
        // The fallback of -1 is none of the tested values, so a key that was never written cannot
        // pass.
        EXPECT_FLOAT_EQ(Prefs::GetFloat("sound", -1), v);
        EXPECT_FLOAT_EQ(AudioListener::volume, v) << "no frame needed";
    }
}

TEST_F(MenuSettings, ManuelGearTwiceReturnsTheKeyAndTheTick) {
    struct Case {
        int stored;  // -1: never written
        int afterOne;
    };
    // A missing key counts as off: the first press writes 1 and the second 0. The key is not
    // removed again, which is why the last check expects 0 for the -1 case.
    for (Case c : {Case{-1, 1}, Case{0, 1}, Case{1, 0}}) {
        restart();
        if (c.stored >= 0)
            Prefs::SetInt("manuelGear", c.stored);
        startMenu();
        const bool tickAtStart = active("Canvas/Settings/GearTick");
        press("ManuelGear");
        EXPECT_EQ(Prefs::GetInt("manuelGear", -1), c.afterOne) << "from " << c.stored;
        EXPECT_EQ(active("Canvas/Settings/GearTick"), c.afterOne == 1) << "from " << c.stored;
        press("ManuelGear");
        EXPECT_EQ(Prefs::GetInt("manuelGear", -1), c.stored < 0 ? 0 : c.stored) << "from " << c.stored;
        EXPECT_EQ(active("Canvas/Settings/GearTick"), tickAtStart) << "from " << c.stored;
    }
}

class MenuLanguage : public MenuSettings {
  protected:
    // Reads the service's static field, so it shows the language applied, as distinct from the one
    // stored in the preferences.
    std::string language() const { return LocalizationService::_localization; }
    // The label on the settings panel's language button, read with the panel open.
    std::string languageLabel() {
        object("Canvas/Settings")->SetActive(true);
        return object("Canvas/Settings/Language")->GetComponent<Text>()->text;
    }
};

TEST_F(MenuLanguage, SetLanguageStoresAndAppliesOnlyEnglishAndTurkish) {
    press("SetLanguage", 1);
    EXPECT_EQ(Prefs::GetInt("language", -1), 1);
    EXPECT_EQ(language(), "Turkish");
    EXPECT_EQ(Prefs::GetString("localization"), "Turkish");
    EXPECT_EQ(languageLabel(), "Türkçe");
    press("SetLanguage", 0);
    EXPECT_EQ(Prefs::GetInt("language", -1), 0);
    EXPECT_EQ(language(), "English");
    EXPECT_EQ(languageLabel(), "English");

    // Starts from English with 0 stored. Comparing the key as well as the language shows that the
    // number is ignored, not stored and then treated as English.
    for (int other : {5, -1, 2}) {
        press("SetLanguage", other);
        EXPECT_EQ(Prefs::GetInt("language", -1), 0) << other << " changes nothing";
        EXPECT_EQ(language(), "English") << other;
    }
}

TEST_F(MenuLanguage, ChangeLanguageFlipsBetweenEnglishAndTurkish) {
    Prefs::SetInt("language", 0);
    press("ChangeLanguage");
    EXPECT_EQ(Prefs::GetInt("language", -1), 1);
    EXPECT_EQ(language(), "Turkish");
    press("ChangeLanguage");
    EXPECT_EQ(Prefs::GetInt("language", -1), 0);
    EXPECT_EQ(language(), "English");
    // Written behind the menu's back while English is in use. The next press gives English and not
    // Turkish, so the choice is made from the stored key and not from the current language.
    Prefs::SetInt("language", 2);
    press("ChangeLanguage");
    EXPECT_EQ(Prefs::GetInt("language", -1), 0) << "anything but 0 goes to English";
    EXPECT_EQ(language(), "English");
}

TEST_F(MenuLanguage, TheMoneyLabelGroupsThousandsAsTheLanguageWrites) {
    // Stored after the menu has started, so the label can show it only if a language change reads
    // the money again, besides changing the separators.
    Prefs::SetInt("money", 1234567);
    press("SetLanguage", 1);
    EXPECT_EQ(object("Canvas/Main/Money")->GetComponent<Text>()->text, "1.234.567");
    press("SetLanguage", 0);
    EXPECT_EQ(object("Canvas/Main/Money")->GetComponent<Text>()->text, "1,234,567");
}

}  // namespace
}  // namespace oto::menu_test
