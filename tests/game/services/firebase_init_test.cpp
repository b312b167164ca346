// Analytics start-up in a scene: the app-open event when the object is created, the start line, the
// dependency check's answer, and every shipped scene carrying the component.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>

#include "game/services/firebase_init.h"
#include "game/services/services_types.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/sdk/analytics.h"
#include "tests/platform/device/device_test_support.h"

namespace oto {
namespace {

using Json = nlohmann::json;

// The smallest scene with the component. Its name, Level, matters: the event file is expected to
// carry it as the scene of each event.
const Json kSceneWithStartUp = Json::parse(R"({"name": "Level", "objects": [
    {"name": "firebase", "components": [{"type": "firebaseInit"}]}]})");

class FirebaseInitTest : public ::testing::Test {
  protected:
    FirebaseInitTest() {
        Log::clear();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        cfg.dataDir = data.path();
        engine = test::makeEngine(std::move(cfg));
        registerServicesTypes();
    }
    // Has to run before the scene is loaded and started, since the check begins with the
    // component. Ten milliseconds keep the tests quick while the answer still arrives after the
    // start.
    void configure(firebase::DependencyStatus status) {
        firebase::AnalyticsConfig c;
        c.dependencyStatus = status;
        c.checkSeconds = 0.01;
        firebase::analyticsSystem().setConfig(c);
    }
    // Frames (each with a short real pause) until every started check has answered.
    bool checksAnswered(int expected) {
        // The count covers all checks since the engine was made, not just those of the current
        // scene. Callers pass the running total, for example 1, 2 and 3 for three scenes in a row.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (firebase::analyticsSystem().checksFinished() < expected &&
               std::chrono::steady_clock::now() < until) {
            engine->frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more frame after the count is reached, so that work the answer leaves for the main
        // loop is done before the caller looks at the results.
        engine->frame();
        // Equality also catches a check too many, and it returns false when the five seconds ran
        // out.
        return firebase::analyticsSystem().checksFinished() == expected;
    }
    // Compares the whole message and the level, so a line with extra text or another severity does
    // not count.
    static int count(const std::string& message, LogLevel level) {
        int n = 0;
        for (const LogLine& l : Log::lines())
            n += l.level == level && l.message == message;
        return n;
    }
    static int errors() {
        int n = 0;
        for (const LogLine& l : Log::lines())
            n += l.level == LogLevel::Error;
        return n;
    }
    // Returns null when the scene has no such object or component; tests assert on that before
    // they read app.
    firebaseInit* startUp() {
        GameObject* go = engine->find("firebase");
        return go ? go->GetComponent<firebaseInit>() : nullptr;
    }

    // Declared before the engine and so destroyed after it, which keeps the folder in place while
    // the engine shuts down.
    test::TempDir data;
    std::unique_ptr<Engine> engine;
};

TEST_F(FirebaseInitTest, TheEventGoesOutWhenCreatedAndTheCheckStartsWithTheComponent) {
    configure(firebase::DependencyStatus::Available);
    ASSERT_TRUE(engine->loadSceneFromJson(kSceneWithStartUp, "level.json"));
    // Created, not started yet: the event is out, the start line is not.
    EXPECT_EQ(firebase::analyticsSystem().events(), std::vector<std::string>{"app_open"});
    EXPECT_EQ(count("run firebase--aaa", LogLevel::Info), 0);
    EXPECT_EQ(firebase::analyticsSystem().checksFinished(), 0);

    // The first frame starts the component, which writes the start line and begins the check.
    engine->frame();
    EXPECT_EQ(count("run firebase--aaa", LogLevel::Info), 1);
    ASSERT_TRUE(checksAnswered(1));
    ASSERT_NE(startUp(), nullptr);
    // app is filled only by a successful answer, so it serves as the sign that the check's result
    // reached the component.
    EXPECT_EQ(startUp()->app.get(), firebase::App::DefaultInstance());
    EXPECT_EQ(errors(), 0);
}

TEST_F(FirebaseInitTest, AFailingCheckLogsOneErrorWithTheStatusNameAndTheGameGoesOn) {
    struct Case {
        firebase::DependencyStatus status;
        const char* line;
    };
    const Case cases[] = {
        {firebase::DependencyStatus::UnavailableMissing,
         "Could not resolve all Firebase dependencies: UnavailableMissing"},
        {firebase::DependencyStatus::UnavailableUpdaterequired,
         "Could not resolve all Firebase dependencies: UnavailableUpdaterequired"},
        {firebase::DependencyStatus::UnavailableOther,
         "Could not resolve all Firebase dependencies: UnavailableOther"},
    };
    // The system keeps counting over the three cases, so the expected number grows while the log
    // is cleared each time.
    int checks = 0;
    for (const Case& c : cases) {
        Log::clear();
        configure(c.status);
        ASSERT_TRUE(engine->loadSceneFromJson(kSceneWithStartUp, "level.json"));
        engine->frame();
        ASSERT_TRUE(checksAnswered(++checks)) << c.line;
        EXPECT_EQ(count(c.line, LogLevel::Error), 1) << c.line;
        // Together with the line above: the one error is the expected one, and nothing else was
        // logged as an error.
        EXPECT_EQ(errors(), 1) << c.line;
        ASSERT_NE(startUp(), nullptr);
        EXPECT_EQ(startUp()->app.get(), nullptr);
        engine->runFrames(30);  // nothing waits for it, nothing breaks
        EXPECT_NE(startUp(), nullptr);
    }
}

TEST_F(FirebaseInitTest, EachSceneStartLogsAppOpenOnce) {
    configure(firebase::DependencyStatus::Available);
    const Json sceneWithout = Json::parse(R"({"name": "Plain", "objects": [{"name": "Car"}]})");
    // The scene in between has no start-up component, so each round destroys the old component and
    // creates a new one. Three rounds must give three events, three start lines and three checks.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(engine->loadSceneFromJson(kSceneWithStartUp, "level.json"));
        engine->runFrames(5);
        ASSERT_TRUE(engine->loadSceneFromJson(sceneWithout, "plain.json"));
        engine->runFrames(5);
    }
    ASSERT_TRUE(checksAnswered(3));
    EXPECT_EQ(firebase::analyticsSystem().events(), (std::vector<std::string>(3, "app_open")));
    EXPECT_EQ(count("run firebase--aaa", LogLevel::Info), 3);
    // Events are also written to a file, one JSON object per line. Reading it line by line checks
    // that each entry can be parsed on its own.
    std::ifstream file(firebase::analyticsSystem().eventsPath());
    int lines = 0;
    for (std::string line; std::getline(file, line); ++lines) {
        Json j = Json::parse(line);
        EXPECT_EQ(j["event"], "app_open");
        EXPECT_EQ(j["scene"], "Level");
    }
    EXPECT_EQ(lines, 3);
}

TEST_F(FirebaseInitTest, ASceneGoneBeforeTheAnswerIsFine) {
    firebase::AnalyticsConfig c;
    // Long enough for the scene to be replaced while the check is still running. The single frame
    // below is needed, since without it the check would not have started.
    c.checkSeconds = 0.2;
    firebase::analyticsSystem().setConfig(c);
    ASSERT_TRUE(engine->loadSceneFromJson(kSceneWithStartUp, "level.json"));
    engine->frame();
    ASSERT_TRUE(engine->loadSceneFromJson(Json::parse(R"({"name": "Next", "objects": []})"), "next.json"));
    ASSERT_TRUE(checksAnswered(1));  // the continuation filled a slot nobody holds any more
    EXPECT_EQ(errors(), 0);
}

// Every scene of the build list carries one analytics start-up at its root.
TEST(FirebaseInitContent, EveryShippedSceneStartsAnalyticsOnce) {
    const std::string assets = OTOPARK_ASSETS_DIR;
    std::ifstream buildFile(assets + "/build.json");
    Json build = Json::parse(buildFile);
    // A set, so that a scene listed twice in the build file is opened and counted once.
    std::set<std::string> paths;
    for (const Json& s : build["scenes"])
        paths.insert(s["path"].get<std::string>());
    // Without this check an empty or shrunken list would let the loop below pass without testing
    // anything.
    ASSERT_GE(paths.size(), 4u);
    // Counts through all levels of children. It is a std::function because a lambda held in an
    // auto variable could not call itself by name; a missing components or children field counts
    // as empty.
    std::function<int(const Json&)> countIn = [&](const Json& object) {
        int n = 0;
        for (const Json& c : object.value("components", Json::array()))
            n += c.value("type", "") == "firebaseInit";
        for (const Json& child : object.value("children", Json::array()))
            n += countIn(child);
        return n;
    };
    for (const std::string& path : paths) {
        std::ifstream f(assets + "/" + path);
        Json scene = Json::parse(f);
        int n = 0;
        for (const Json& o : scene["objects"])
            n += countIn(o);
        // Zero would leave the scene without its app-open event, and two would send it twice, as
        // every created component sends its own.
        EXPECT_EQ(n, 1) << path;
    }
}

}  // namespace
}  // namespace oto
