// The outside links: read from the configuration file, opened by their buttons, and a broken file
// reported by name and field.
#include <vector>

#include "game/menu/menu_links.h"
#include "menu_test_support.h"
#include "platform/device/device.h"

namespace oto::menu_test {
namespace {

// Stands in for the device by replacing the link opener: each call stores the last word of its
// command line, so tests can compare which addresses were opened and in what order. The menu
// itself is not started here, because some tests change the scene first.
class MenuLinksTest : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        Application::setLinkOpener(
            [this](const std::vector<std::string>& argv) { opened.push_back(argv.back()); });
    }
    std::vector<std::string> opened;
};

TEST_F(MenuLinksTest, EachButtonOpensItsConfiguredAddress) {
    startMenu();
    const std::pair<const char*, const char*> cases[] = {
        {"Facebook", "https://example.com/social/maker"},
        {"Youtube", "https://example.com/videos/maker"},
        {"Ratestar", "market://details?id=com.example.otopark"},
        {"More", "https://example.com/store/dev?id=maker&hl=en"},
    };
    // The record is emptied for each button, and the whole list is then compared, so a press that
    // opens nothing and a press that opens twice both fail.
    for (const auto& [handler, url] : cases) {
        opened.clear();
        press(handler);
        EXPECT_EQ(opened, std::vector<std::string>{url}) << handler;
    }
}

TEST_F(MenuLinksTest, AnAddressGivenByTheSceneWins) {
    Json scene = menuSceneJson();
    // Sets just the one field on the menu component. The Facebook press below shows that fields
    // the scene leaves out still come from the configuration file.
    scene["objects"][1]["components"][0]["tube"] = "https://example.com/other";
    startMenu(scene);
    press("Youtube");
    press("Facebook");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.com/other", "https://example.com/social/maker"}));
}

TEST_F(MenuLinksTest, AnEmptyLinkOpensNothing) {
    Json scene = menuSceneJson();
    scene["objects"][1]["components"][0]["star"] = "";
    startMenu(scene);
    press("Ratestar");
    // GoogleTest builds a new fixture object for each test, so the record starts empty and needs
    // no clearing here.
    EXPECT_TRUE(opened.empty());
}

// One input text with the links it must give. The expected links are filled by position: face,
// tube, star, more. An empty errorsMention also means that no content error may be logged.
struct ParseCase {
    const char* name;
    const char* text;
    MenuLinks expected;
    std::vector<const char*> errorsMention;  // each must appear in some error line
};

TEST(MenuLinksParse, BrokenFilesAndFieldsAreNamedAndGiveNoLink) {
    // Text that cannot be read as an object loses all four links, while one bad field loses only
    // its own: with face given as the number 7, face comes back empty and the other three are
    // kept. The last case has two refused links, and both must be named.
    const ParseCase cases[] = {
        {"all good",
         R"({"face": "https://a.example/f", "tube": "https://a.example/t", "star": "market://details?id=x", "more": "https://a.example/m"})",
         {"https://a.example/f", "https://a.example/t", "market://details?id=x", "https://a.example/m"},
         {}},
        {"not JSON", R"({"face": "https://a.example/f",)", {}, {"links.json", "expected {"}},
        {"not an object", R"(["https://a.example/f"])", {}, {"links.json", "expected {"}},
        {"a field missing",
         R"({"face": "https://a.example/f", "tube": "https://a.example/t", "star": "https://a.example/s"})",
         {"https://a.example/f", "https://a.example/t", "https://a.example/s", ""},
         {"links.json", "\"more\" is missing"}},
        {"a field not text",
         R"({"face": 7, "tube": "https://a.example/t", "star": "https://a.example/s", "more": "https://a.example/m"})",
         {"", "https://a.example/t", "https://a.example/s", "https://a.example/m"},
         {"links.json", "\"face\" must be a link"}},
        {"a link the device refuses",
         R"({"face": "https://a.example/f", "tube": "file:///etc/passwd", "star": "https://a.example/s;rm -rf ~", "more": "https://a.example/m"})",
         {"https://a.example/f", "", "", "https://a.example/m"},
         {"\"tube\"", "\"star\"", "cannot be opened"}},
    };
    for (const ParseCase& c : cases) {
        // The log outlives a case, so without this an error from an earlier row could satisfy the
        // search in a later one.
        Log::clear();
        // The text is passed in directly. The path is there to be named in the error lines, which
        // the table looks for.
        const MenuLinks got = parseMenuLinks(c.text, "config/links.json");
        EXPECT_EQ(got.face, c.expected.face) << c.name;
        EXPECT_EQ(got.tube, c.expected.tube) << c.name;
        EXPECT_EQ(got.star, c.expected.star) << c.name;
        EXPECT_EQ(got.more, c.expected.more) << c.name;
        for (const char* text : c.errorsMention)
            EXPECT_TRUE(Log::contains(text, LogLevel::Error)) << c.name << ": " << text;
        if (c.errorsMention.empty()) {
            EXPECT_FALSE(Log::contains("content error", LogLevel::Error)) << c.name;
        }
    }
}

// An assets folder without config/links.json.
class MenuWithoutLinksFile : public MenuTest {
  protected:
    // Points the base fixture at another assets folder. The path is joined from adjacent string
    // literals, so the macro has to expand to a literal.
    MenuWithoutLinksFile() : MenuTest(OTOPARK_FIXTURES_DIR "/level_flow") {}
};

TEST_F(MenuWithoutLinksFile, IsAContentErrorAndTheLinksDoNothing) {
    // Set before the menu starts, so an opening during the start would fail the test just as one
    // caused by a press would.
    Application::setLinkOpener(
        [](const std::vector<std::string>&) { ADD_FAILURE() << "nothing should open"; });
    startMenu(menuSceneJson());
    EXPECT_TRUE(Log::contains("content error in config/links.json", LogLevel::Error));
    for (const char* handler : {"Facebook", "Youtube", "Ratestar", "More"})
        press(handler);
}

}  // namespace
}  // namespace oto::menu_test

namespace oto::menu_test {
namespace {

// Parses the file from the real assets folder instead of a fixture, so an edit that breaks it
// fails here.
TEST(MenuLinksParse, TheShippedLinksFileGivesFourLinks) {
    std::ifstream in(OTOPARK_ASSETS_DIR "/config/links.json");
    // Stops the test at a file that cannot be opened. Otherwise the parser would be handed empty
    // text and the failure would point at the wrong cause.
    ASSERT_TRUE(in) << "assets/config/links.json";
    std::stringstream ss;
    ss << in.rdbuf();
    Log::clear();
    const MenuLinks links = parseMenuLinks(ss.str(), "config/links.json");
    EXPECT_FALSE(Log::contains("content error", LogLevel::Error));
    // Checks only that each link is present, so an address can be changed in the file without
    // touching this test.
    for (const std::string* link : {&links.face, &links.tube, &links.star, &links.more})
        EXPECT_FALSE(link->empty());
}

}  // namespace
}  // namespace oto::menu_test
