// The device facts and actions: links, language, data folder, reachability, quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "device_test_support.h"
#include "platform/device/device.h"
#include "platform/device/links.h"
#include "platform/device/system_language.h"
#include "tests/support/engine_fixture.h"

namespace oto {
namespace {

namespace fs = std::filesystem;

// Swaps the link opener for one that records the argument list, so these tests can check what
// would be started without starting a process.
class LinkTest : public test::DeviceTest {
  protected:
    LinkTest() {
        Application::setLinkOpener([this](const std::vector<std::string>& argv) { started.push_back(argv); });
    }
    std::vector<std::vector<std::string>> started;
};

TEST_F(LinkTest, RefusedLinksStartNothing) {
    const std::vector<std::string> refused = {
        "file:///etc/passwd",
        "FILE:///home/player/.ssh/id_rsa",
        "javascript:alert(1)",
        "ftp://example.com/x",
        "intent://scan/#Intent;scheme=zxing;end",
        "market:details?id=com.melu",  // no "//"
        "https://",
        "",
        "https://example.com/`reboot`",
        "https://example.com/$(reboot)",
        "https://example.com/a;reboot",
        "https://example.com/a|sh",
        "https://example.com/a>out",
        "https://example.com/a<in",
        "https://example.com/'quoted'",
        "https://example.com/\"quoted\"",
        "https://example.com/a\\b",
        "https://example.com/!x",
        "https://example.com/*",
        "https://example.com/{a,b}",
        "https://example.com/a b",
        "https://example.com/a\tb",
        "https://example.com/a\nxdg-open file:///etc",
        std::string("https://example.com/a\0b", 23),
        "https://example.com/\x7f",
        "https://example.com/caf\xc3\xa9",
    };
    for (const std::string& url : refused) {
        // Cleared for each link, otherwise the warning from the first refusal would satisfy the
        // check for all the later ones.
        Log::clear();
        EXPECT_FALSE(Application::OpenURL(url)) << url;
        EXPECT_TRUE(Log::contains("refused to open the link", LogLevel::Warning)) << url;
        EXPECT_FALSE(linkRefusal(url).empty()) << url;
    }
    EXPECT_TRUE(started.empty());
}

TEST_F(LinkTest, AcceptedLinksGoToTheOpenerAsOneArgument) {
    // Upper-case schemes count as the same scheme, and "&", "#" and "~" are allowed although a
    // shell treats them specially: the link travels as a single argument.
    const std::vector<std::string> accepted = {
        "https://www.facebook.com/melugames",
        "http://example.com",
        "HTTPS://EXAMPLE.COM/Path",
        "market://details?id=com.melu.otopark",
        "https://www.youtube.com/watch?v=abc_DEF-1&t=10s",
        "https://play.google.com/store/apps/dev?id=5700313618786177705#top",
        "https://example.com/~user/a%20b+c,d=e@f:[1]",
    };
    for (const std::string& url : accepted)
        EXPECT_TRUE(Application::OpenURL(url)) << url << ": " << linkRefusal(url);
    // Stops the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(started.size(), accepted.size());
    for (size_t i = 0; i < accepted.size(); ++i)
        EXPECT_EQ(started[i], (std::vector<std::string>{"xdg-open", accepted[i]}));
}

// The newline and the escape byte each become "?", while the printable rest of the sequence,
// "[2J", stays. A link of 500 characters is cut to 203.
TEST(LinkLog, ControlCharactersNeverReachTheLog) {
    EXPECT_EQ(printableLink("a\nb\x1b[2J"), "a?b?[2J");
    EXPECT_EQ(printableLink(std::string(500, 'x')).size(), 203u);
}

// The real opener path: spawned without a shell, not waited for, reaped later.
class SpawnTest : public test::DeviceTest {
  protected:
    // The link is added after these two entries, so the probe receives the output file as its
    // first argument and the link as its second. The folder member is already built when this body
    // runs.
    SpawnTest() { deviceSystem().linkOpenerCommand = {OTOPARK_ARGV_PROBE, out.file("argv.txt")}; }
    // Gives an empty string when the probe has not written its file.
    std::string startedWith() {
        std::ifstream in(out.file("argv.txt"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    test::TempDir out;
};

TEST_F(SpawnTest, OpenerGetsTheLinkVerbatimAndIsReaped) {
    // The variable makes a desktop appear present. The probe does not use a display, so the value
    // need not name a real one.
    test::ScopedEnv display("DISPLAY", ":77");
    const std::string url = "https://www.youtube.com/watch?v=abc&t=10s#x";
    ASSERT_TRUE(Application::OpenURL(url));
    // OpenURL returns without waiting for the child, and running frames is what collects it. The
    // wait gives up after five seconds, so the count is checked again below to tell success from a
    // timeout.
    framesUntil([&] { return deviceSystem().childrenRunning() == 0; });
    EXPECT_EQ(deviceSystem().childrenRunning(), 0u);
    EXPECT_EQ(startedWith(), url + "\n");  // one argument, nothing split or expanded
}

TEST_F(SpawnTest, WithoutADesktopTheLinkIsLoggedAndNothingStarts) {
    // Both display variables are removed so that the result does not depend on the session the
    // tests run in.
    test::ScopedEnv display("DISPLAY", std::nullopt);
    test::ScopedEnv wayland("WAYLAND_DISPLAY", std::nullopt);
    Log::clear();
    // True means the link was accepted, not that something opened it; compare the refused link in
    // the next test, which gives false.
    EXPECT_TRUE(Application::OpenURL("market://details?id=com.melu.otopark"));
    EXPECT_EQ(deviceSystem().childrenRunning(), 0u);
    EXPECT_TRUE(Log::contains("market://details?id=com.melu.otopark", LogLevel::Info));
    // A child started by mistake gets a few frames to write its file before the check.
    engine->runFrames(3);
    EXPECT_FALSE(fs::exists(out.file("argv.txt")));
}

TEST_F(SpawnTest, RefusedLinkStartsNoProcessEvenWithADesktop) {
    test::ScopedEnv display("DISPLAY", ":77");
    EXPECT_FALSE(Application::OpenURL("https://example.com/$(touch /tmp/pwned)"));
    EXPECT_EQ(deviceSystem().childrenRunning(), 0u);
    engine->runFrames(3);
    EXPECT_FALSE(fs::exists(out.file("argv.txt")));
}

TEST_F(SpawnTest, AMissingOpenerIsAWarning) {
    test::ScopedEnv display("DISPLAY", ":77");
    // The link itself is valid, so OpenURL still returns true. The failed start shows up as a
    // warning and leaves no child in the count.
    deviceSystem().linkOpenerCommand = {"/nonexistent/otopark-opener"};
    Log::clear();
    EXPECT_TRUE(Application::OpenURL("https://example.com/"));
    EXPECT_TRUE(Log::contains("cannot start /nonexistent/otopark-opener", LogLevel::Warning));
    EXPECT_EQ(deviceSystem().childrenRunning(), 0u);
}

TEST(SystemLanguage, FromLocaleNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Case is ignored, and the encoding after "." and the modifier after "@" do not matter. For
    // Chinese a script tag outranks the region: "zh-Hant-CN" is traditional and "zh-Hans-HK" is
    // not, while without a script TW and HK mean traditional.
    const Case cases[] = {
        {"tr_TR.UTF-8", "Turkish"},
        {"tr", "Turkish"},
        {"TR_tr", "Turkish"},
        {"en_US.UTF-8", "English"},
        {"en_GB", "English"},
        {"de_DE@euro", "German"},
        {"pt_BR.UTF-8", "Portuguese"},
        {"nb_NO.UTF-8", "Norwegian"},
        {"sr_RS@latin", "SerboCroatian"},
        {"zh_CN.UTF-8", "Chinese"},
        {"zh_SG", "Chinese"},
        {"zh", "Chinese"},
        {"zh_TW.Big5", "ChineseTraditional"},
        {"zh_HK.UTF-8", "ChineseTraditional"},
        {"zh-Hant-CN", "ChineseTraditional"},
        {"zh-Hans-HK", "Chinese"},
        {"C", "Unknown"},
        {"C.UTF-8", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(languageFromLocale(c.locale), c.language) << c.locale;
}

TEST_F(LinkTest, SystemLanguageFollowsTheLocaleVariablesInOrder) {
    // All three variables are pinned, so the developer's own locale cannot decide the result.
    // LC_ALL outranks LC_MESSAGES, which outranks LANG.
    test::ScopedEnv all("LC_ALL", std::nullopt);
    test::ScopedEnv messages("LC_MESSAGES", std::nullopt);
    test::ScopedEnv lang("LANG", "tr_TR.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "Turkish");
    {
        test::ScopedEnv m("LC_MESSAGES", "de_DE.UTF-8");
        EXPECT_EQ(Application::systemLanguage(), "German");
        test::ScopedEnv a("LC_ALL", "zh_CN.UTF-8");
        EXPECT_EQ(Application::systemLanguage(), "Chinese");
        // With LC_ALL empty the lookup falls through to LC_MESSAGES, hence German again. The
        // scopes unwind in reverse order, so LC_ALL goes back to Chinese and then to unset when
        // the block ends.
        test::ScopedEnv empty("LC_ALL", "");  // set but empty counts as not set
        EXPECT_EQ(Application::systemLanguage(), "German");
    }
    // The override wins even after LANG changes to English. Removing it gives English rather than
    // the earlier Turkish, so the environment is read again and not remembered.
    Application::setSystemLanguageOverride("Turkish");
    test::ScopedEnv other("LANG", "en_US.UTF-8");
    EXPECT_EQ(Application::systemLanguage(), "Turkish");
    Application::setSystemLanguageOverride(std::nullopt);
    EXPECT_EQ(Application::systemLanguage(), "English");
}

TEST_F(LinkTest, ReachabilityCanBeSetForScriptedRuns) {
    Application::setInternetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::NotReachable);
    Application::setInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Application::setInternetReachabilityOverride(std::nullopt);
    // Without an override the answer depends on the machine running the test, so the check just
    // rules out the carrier network.
    NetworkReachability probed = Application::internetReachability();
    EXPECT_NE(probed, NetworkReachability::ReachableViaCarrierDataNetwork);  // never on the desktop
}

TEST_F(LinkTest, QuitIsAFlagForTheMainLoopAndEachEngineStartsWithoutIt) {
    EXPECT_FALSE(Application::quitRequested());
    Application::Quit();
    EXPECT_TRUE(Application::quitRequested());
    // A frame still runs after Quit and leaves the flag set, so the main loop can read it after
    // the frame.
    engine->frame();
    EXPECT_TRUE(Application::quitRequested());
    // The old engine is destroyed before the next is built, so the two do not overlap. The flag
    // was still set just before this, so the false below shows that it did not carry over.
    engine.reset();
    Engine next(test::memoryConfig());
    test::InstalledSystems systems{next};
    EXPECT_FALSE(Application::quitRequested());
}

TEST(DataFolder, IsTheEnginesDataDirCreatedOnDemand) {
    test::TempDir root;
    // Neither "player" nor "otopark" exists yet, so the parent has to be created as well. The root
    // is declared outside the block and outlives the engine, which lets the last check look at the
    // folder afterwards.
    const std::string dir = root.file("player/otopark");
    {
        EngineConfig c = test::memoryConfig();
        c.dataDir = dir;
        Engine engine(std::move(c));
        test::InstalledSystems systems{engine};
        EXPECT_EQ(Application::persistentDataPath(), dir);
        EXPECT_EQ(Device::persistentDataPath(), dir);
        EXPECT_TRUE(fs::is_directory(dir));
    }
    EXPECT_TRUE(fs::is_directory(dir));  // the player's data stays
}

TEST(DataFolder, AnEngineWithoutOneGetsAScratchFolderOfItsOwn) {
    std::string first, second;
    {
        Engine engine(test::memoryConfig());
        test::InstalledSystems systems{engine};
        first = Application::persistentDataPath();
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_EQ(Application::persistentDataPath(), first);
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // the engine goes and its removal covers a folder with content.
        std::ofstream(first + "/cached.jpg") << "x";
    }
    EXPECT_FALSE(fs::exists(first));  // gone with its engine: no test sees another's cache
    {
        Engine engine(test::memoryConfig());
        test::InstalledSystems systems{engine};
        second = Application::persistentDataPath();
        // Looks for the leftover file rather than comparing the two paths, so the check holds even
        // if a folder name is used again.
        EXPECT_FALSE(fs::exists(second + "/cached.jpg"));
    }
}

}  // namespace
}  // namespace oto
