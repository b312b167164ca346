// The analytics stand-in: its configuration, the dependency check answering on a worker thread, and
// the events file in the data folder with its rotation.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/sdk/analytics.h"
#include "tests/platform/device/device_test_support.h"

namespace oto::firebase {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// Opening a missing file yields an empty list, not an error, so callers that use front() or back()
// must know the file has lines. A last line without its newline is returned too, so a half-written
// event would show up as a line.
std::vector<std::string> fileLines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class AnalyticsTest : public ::testing::Test {
  protected:
    // Clears the log before the engine is built, because it is shared by the whole program and
    // tests here count or match its lines. The data folder must already exist at this point, since
    // its path goes into the engine's configuration.
    AnalyticsTest() {
        Log::clear();
        EngineConfig cfg;
        cfg.assetsDir = OTOPARK_FIXTURES_DIR;
        cfg.dataDir = data.path();
        engine = test::makeEngine(std::move(cfg));
    }
    // Shortens the check to 10 ms and leaves eventsFileBytes at its default, which the rotation
    // test depends on.
    AnalyticsConfig quickConfig(DependencyStatus status = DependencyStatus::Available) {
        AnalyticsConfig c;
        c.dependencyStatus = status;
        c.checkSeconds = 0.01;
        return c;
    }
    // Real time until `done` holds (the check runs on its own thread), at most five seconds.
    static bool waitFor(const std::function<bool()>& done) {
        // Polls every 2 ms on the caller's thread, so whatever the condition reads must be safe to
        // share with the worker. The condition is evaluated once more after the deadline, so one
        // that came true during the last sleep still counts.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return done();
    }

    // Declared before the engine because members are destroyed in reverse order: the engine goes
    // first, while its data folder object still exists.
    test::TempDir data;
    std::unique_ptr<Engine> engine;
};

TEST(AnalyticsConfigTest, ReadsTheShippedFileAndNamesTheFieldOfABrokenOne) {
    AnalyticsConfig ok = parseAnalyticsConfig(
        R"({"dependencyStatus": "UnavailableUpdaterequired", "checkSeconds": 1.5, "eventsFileBytes": 4096})",
        "f.json");
    ASSERT_TRUE(ok.usable) << ok.problem;
    EXPECT_EQ(ok.dependencyStatus, DependencyStatus::UnavailableUpdaterequired);
    EXPECT_DOUBLE_EQ(ok.checkSeconds, 1.5);
    EXPECT_EQ(ok.eventsFileBytes, 4096u);

    struct Case {
        const char* text;
        const char* field;  // expected in the problem
    };
    // Each case breaks one rule: not JSON, not an object, an unknown status name, a status of the
    // wrong type, a negative time, a size that is too small, a missing field, an unknown field.
    // The expected field names carry their quotes, so "x" can't match a stray letter in the
    // message.
    const Case cases[] = {
        {"not json", "the file"},
        {"[1]", "the file"},
        {R"({"dependencyStatus": "Fine", "checkSeconds": 1, "eventsFileBytes": 4096})",
         "\"dependencyStatus\""},
        {R"({"dependencyStatus": 0, "checkSeconds": 1, "eventsFileBytes": 4096})", "\"dependencyStatus\""},
        {R"({"dependencyStatus": "Available", "checkSeconds": -1, "eventsFileBytes": 4096})",
         "\"checkSeconds\""},
        {R"({"dependencyStatus": "Available", "checkSeconds": 1, "eventsFileBytes": 10})",
         "\"eventsFileBytes\""},
        {R"({"dependencyStatus": "Available", "checkSeconds": 1})", "\"eventsFileBytes\""},
        {R"({"dependencyStatus": "Available", "checkSeconds": 1, "eventsFileBytes": 4096, "x": 1})", "\"x\""},
    };
    for (const Case& c : cases) {
        AnalyticsConfig bad = parseAnalyticsConfig(c.text, "config/analytics.json");
        EXPECT_FALSE(bad.usable) << c.text;
        EXPECT_NE(bad.problem.find("config/analytics.json"), std::string::npos) << bad.problem;
        EXPECT_NE(bad.problem.find(c.field), std::string::npos) << bad.problem;
    }

    std::ifstream shipped(std::string(OTOPARK_ASSETS_DIR) + "/config/analytics.json");
    // The extra parentheses around the first iterator are needed: without them C++ would read this
    // line as a function declaration.
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    AnalyticsConfig game = parseAnalyticsConfig(text, "config/analytics.json");
    ASSERT_TRUE(game.usable) << game.problem;
    EXPECT_EQ(game.dependencyStatus, DependencyStatus::Available);
    EXPECT_EQ(game.eventsFileBytes, 1u << 20);
}

TEST(AnalyticsConfigTest, EveryStatusHasANameThatReadsBack) {
    // Relies on the statuses being numbered from 0 without gaps and on UnavailableOther being the
    // last; one added after it would not be covered.
    for (int i = 0; i <= int(DependencyStatus::UnavailableOther); ++i) {
        const char* name = dependencyStatusName(DependencyStatus(i));
        EXPECT_EQ(dependencyStatusByName(name), DependencyStatus(i)) << name;
    }
    // The round trip alone would accept any consistent set of names, so one spelling is pinned
    // here. The lookup is also case-sensitive.
    EXPECT_STREQ(dependencyStatusName(DependencyStatus::Available), "Available");
    EXPECT_EQ(dependencyStatusByName("available"), std::nullopt);
}

TEST_F(AnalyticsTest, TheCheckAnswersTheConfiguredStatusOnAWorkerThread) {
    for (DependencyStatus status : {DependencyStatus::Available, DependencyStatus::UnavailableMissing}) {
        analyticsSystem().setConfig(quickConfig(status));
        // Compared as a difference, so the second pass of the loop doesn't depend on where the
        // count starts.
        const int before = analyticsSystem().checksFinished();
        std::atomic<bool> offMain{false};
        std::atomic<int> seen{-1};
        const std::thread::id mainThread = std::this_thread::get_id();
        DependencyTask task = App::CheckAndFixDependenciesAsync();
        // The check lasts only 10 ms, so nothing slow may come between starting it and this line.
        EXPECT_FALSE(task.IsCompleted());  // it takes its time: the caller goes on
        task.ContinueWith([&](const DependencyTask& t) {
            offMain = std::this_thread::get_id() != mainThread;
            seen = int(t.Result());
        });
        // The results are read right after this wait, so the count must rise only once the
        // continuation has run.
        ASSERT_TRUE(waitFor([&] { return analyticsSystem().checksFinished() == before + 1; }));
        EXPECT_TRUE(offMain);
        EXPECT_EQ(seen.load(), int(status));
        EXPECT_EQ(task.Result(), status);

        // Attached after the answer: still runs, still off the main thread.
        std::atomic<bool> late{false}, lateOffMain{false};
        // The finished count tells nothing about a late continuation, so it has its own flag. That
        // flag is set last: once the wait sees it, lateOffMain has already been stored.
        task.ContinueWith([&](const DependencyTask&) {
            lateOffMain = std::this_thread::get_id() != mainThread;
            late = true;
        });
        ASSERT_TRUE(waitFor([&] { return late.load(); }));
        EXPECT_TRUE(lateOffMain);
    }
}

TEST_F(AnalyticsTest, AnEngineEndingMidCheckStopsAtOnceAndRunsNoContinuation) {
    AnalyticsConfig slow = quickConfig();
    // Far longer than the 10 s limit below, so waiting the check out would fail the test, while a
    // slow machine still has slack.
    slow.checkSeconds = 30;
    analyticsSystem().setConfig(slow);
    // Held by shared pointer and captured by value, so the flag stays valid for as long as the
    // continuation exists.
    auto ran = std::make_shared<std::atomic<bool>>(false);
    App::CheckAndFixDependenciesAsync().ContinueWith([ran](const DependencyTask&) { *ran = true; });
    const auto t0 = std::chrono::steady_clock::now();
    engine.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    EXPECT_FALSE(*ran);
}

TEST_F(AnalyticsTest, WorkerLinesReachTheLogInOrder) {
    analyticsSystem().setConfig(quickConfig());
    const int before = analyticsSystem().checksFinished();
    App::CheckAndFixDependenciesAsync().ContinueWith([](const DependencyTask&) {
        for (int i = 0; i < 100; ++i)
            Log::info("worker " + std::to_string(i));
    });
    for (int i = 0; i < 100; ++i)
        Log::info("main " + std::to_string(i));
    // The log is walked only after the worker has finished writing to it.
    ASSERT_TRUE(waitFor([&] { return analyticsSystem().checksFinished() == before + 1; }));
    int worker = 0, main = 0;
    for (const LogLine& l : Log::lines()) {
        // With a start position of 0, rfind only matches at the beginning of the line. Each
        // thread's lines may interleave with the other's but must count up on their own: after
        // "worker 4" the next worker line has to be "worker 5".
        if (l.message.rfind("worker ", 0) == 0) {
            EXPECT_EQ(l.message, "worker " + std::to_string(worker++));
        }
        if (l.message.rfind("main ", 0) == 0) {
            EXPECT_EQ(l.message, "main " + std::to_string(main++));
        }
    }
    EXPECT_EQ(worker, 100);
    EXPECT_EQ(main, 100);
}

TEST_F(AnalyticsTest, EventsAreJsonLinesInTheDataFolder) {
    analyticsSystem().setConfig(quickConfig());
    analytics::LogEvent(analytics::kEventAppOpen);
    analytics::LogEvent("level_end");
    const std::string path = data.path() + "/analytics/events.jsonl";
    EXPECT_EQ(analyticsSystem().eventsPath(), path);
    // Read straight after logging, with the engine still running, so each event must have reached
    // the file by the time LogEvent returns.
    std::vector<std::string> lines = fileLines(path);
    ASSERT_EQ(lines.size(), 2u);
    Json first = Json::parse(lines[0]);
    EXPECT_EQ(first["event"], "app_open");
    EXPECT_EQ(first["seq"], 1);
    EXPECT_TRUE(first["time"].is_string());
    EXPECT_EQ(Json::parse(lines[1])["event"], "level_end");
    EXPECT_EQ(analyticsSystem().events(), (std::vector<std::string>{"app_open", "level_end"}));
}

TEST_F(AnalyticsTest, TheEventsFileIsRotatedBeforeItPassesOneMegabyte) {
    AnalyticsConfig c = quickConfig();
    ASSERT_EQ(c.eventsFileBytes, 1u << 20);
    analyticsSystem().setConfig(c);
    const std::string path = analyticsSystem().eventsPath();
    size_t largest = 0;
    int events = 0;
    // The size is taken after each event, so even one line past the limit would be caught. It also
    // requires the current file to exist again as soon as the rotating call returns.
    while (!fs::exists(path + ".1")) {
        analytics::LogEvent(analytics::kEventAppOpen);
        ++events;
        largest = std::max(largest, size_t(fs::file_size(path)));
        // Ends the loop if rotation never happens: lines averaging more than about 10.5 bytes fill
        // 1048576 bytes within this bound.
        ASSERT_LT(events, 100000) << "never rotated";
    }
    // Once more: the older file is replaced, never appended to, and the newer one starts after it.
    auto seqOf = [](const std::string& line) { return Json::parse(line)["seq"].get<int>(); };
    const int olderLast = seqOf(fileLines(path + ".1").back());
    // The second rotation shows when the older file starts with a later event than the first one
    // ended with. Events go in batches of 500 to avoid parsing that file after each one; at under
    // 200 bytes a line, a batch stays below 100000 bytes and can't rotate twice.
    while (seqOf(fileLines(path + ".1").front()) <= olderLast) {
        for (int i = 0; i < 500; ++i) {
            analytics::LogEvent(analytics::kEventAppOpen);
            largest = std::max(largest, size_t(fs::file_size(path)));
        }
        events += 500;
        ASSERT_LT(events, 100000) << "never rotated again";
    }
    // Numbering runs on across files: if the first rotated file ended at 9000, the next must start
    // at 9001, so no event is lost or repeated.
    EXPECT_EQ(seqOf(fileLines(path + ".1").front()), olderLast + 1);
    EXPECT_EQ(seqOf(fileLines(path).front()), seqOf(fileLines(path + ".1").back()) + 1);
    EXPECT_LE(largest, 1u << 20);
    EXPECT_LE(fs::file_size(path + ".1"), 1u << 20);
    // Rotation must not come early either: the space left over may be no more than about one line,
    // for which 200 bytes are allowed.
    EXPECT_GT(fs::file_size(path + ".1"), (1u << 20) - 200);
    for (const std::string& line : fileLines(path + ".1"))
        EXPECT_EQ(Json::parse(line)["event"], "app_open");  // whole lines only
}

TEST_F(AnalyticsTest, AnEventsFileThatCannotBeWrittenWarnsOnceAndTheGameGoesOn) {
    analyticsSystem().setConfig(quickConfig());
    // An ordinary file takes the folder's name, so the folder can't be created. The temporary
    // stream closes at the end of this statement, before the first event is logged.
    std::ofstream(data.path() + "/analytics") << "a file where the folder should be";
    for (int i = 0; i < 50; ++i)
        analytics::LogEvent(analytics::kEventAppOpen);
    int warnings = 0;
    // Counts warnings whatever their text, so an unrelated one would fail the test as well.
    for (const LogLine& l : Log::lines())
        warnings += l.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    // The list in memory still receives each event when the file can't be written.
    EXPECT_EQ(analyticsSystem().events().size(), 50u);
}

}  // namespace
}  // namespace oto::firebase
