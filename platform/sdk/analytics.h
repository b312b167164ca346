#pragma once
// Stand-in for the analytics SDK: the start-up dependency check and event logging. Nothing leaves the
// machine: events are appended as JSON Lines to a file in the data folder, and the dependency check
// answers what the configuration says, after a short wait, on a worker thread of its own — as the
// real SDK's task system does, so a continuation must not touch the game.
//
//   firebase::analytics::LogEvent(firebase::analytics::kEventAppOpen);
//   firebase::App::CheckAndFixDependenciesAsync().ContinueWith([slot](const firebase::DependencyTask& t) {
//       if (t.Result() != firebase::DependencyStatus::Available) Log::error(...);   // any thread
//       else slot.set(firebase::App::DefaultInstance());
//   });
//
// assets/config/analytics.json (every field is required; an unknown field is an error):
//   {
//     "dependencyStatus": "Available",   what the check reports: a DependencyStatus name below
//     "checkSeconds": 0.2,               real seconds the check takes, 0..30
//     "eventsFileBytes": 1048576         the events file is rotated before it grows past this, 1 KB..64 MB
//   }
// A broken file is reported once as an error naming the file and the field; the check then reports
// UnavailableOther and events are still written.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"

namespace oto::firebase {

// What the dependency check found; 0 is the only good answer.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

// "Available", "UnavailableMissing", …: the names the configuration and the log use.
const char* dependencyStatusName(DependencyStatus status);
std::optional<DependencyStatus> dependencyStatusByName(const std::string& name);

// The SDK's default app object: one for the process, made on first use (any thread).
class App {
  public:
    static App* DefaultInstance();
    // Starts the check; the task completes on a worker thread after the configured time.
    static class DependencyTask CheckAndFixDependenciesAsync();
    const std::string& name() const { return m_name; }

  private:
    App() = default;
    std::string m_name = "[DEFAULT]";
};

// A reference to the default app that a worker may set and the main thread read. Copies share one
// slot, so a continuation can hold it after the component that asked is gone.
class AppSlot {
  public:
    AppSlot() : m_app(std::make_shared<std::atomic<App*>>(nullptr)) {}
    void set(App* app) const { m_app->store(app, std::memory_order_release); }
    App* get() const { return m_app->load(std::memory_order_acquire); }

  private:
    std::shared_ptr<std::atomic<App*>> m_app;
};

namespace detail {
struct TaskState;
}

// The running check. Continuations run on the check's worker thread once it completes (one attached
// after that runs on a worker of its own); none runs after the engine ended.
class DependencyTask {
  public:
    using Continuation = std::function<void(const DependencyTask&)>;
    explicit DependencyTask(std::shared_ptr<detail::TaskState> state) : m_state(std::move(state)) {}
    void ContinueWith(Continuation continuation);
    bool IsCompleted() const;
    DependencyStatus Result() const;  // UnavailableOther until completed

  private:
    std::shared_ptr<detail::TaskState> m_state;
};

namespace analytics {
inline constexpr const char* kEventAppOpen = "app_open";  // the SDK's predefined app-open event
// Records an event without parameters (main thread).
void LogEvent(const std::string& name);
}  // namespace analytics

struct AnalyticsConfig {
    static constexpr const char* kFile = "config/analytics.json";  // under assets/
    static constexpr size_t kDefaultEventsFileBytes = 1u << 20;

    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double checkSeconds = 0.2;
    size_t eventsFileBytes = kDefaultEventsFileBytes;

    bool usable = true;
    std::string problem;  // names the file and the field when not usable
};

// Reads the configuration from JSON text; nothing is logged here.
AnalyticsConfig parseAnalyticsConfig(const std::string& text, const std::string& fileName);

// The engine system behind the stand-in: the configuration, the events file and the worker threads,
// which it wakes and joins when the engine ends.
class AnalyticsSystem : public EngineSystem {
  public:
    static constexpr const char* kEventsFolder = "analytics";
    static constexpr const char* kEventsFile = "events.jsonl";  // the older one: events.jsonl.1

    AnalyticsSystem();
    ~AnalyticsSystem() override;

    const AnalyticsConfig& config();
    void setConfig(AnalyticsConfig config);

    // Appends {"event": name, "time": "…Z", "scene": …, "seq": n} to the events file, first moving a
    // file that would grow past eventsFileBytes to events.jsonl.1 (replacing the one before). A write
    // that fails is logged once per kind of failure and the event is kept only in memory.
    void logEvent(const std::string& name);
    std::string eventsPath();
    // Every event of this engine, in order (tests, the dump).
    const std::vector<std::string>& events() const { return m_events; }

    DependencyTask startCheck();
    // Runs `fn` on a new worker thread (joined when the system ends).
    void runOnWorker(std::function<void()> fn);
    // Checks whose continuations have all run (tests wait on it).
    int checksFinished() const { return m_checksFinished.load(); }

    // The worker's wait: true when the time passed, false when the system is ending.
    bool sleepFor(double seconds);
    void noteCheckFinished() { m_checksFinished.fetch_add(1); }

  private:
    std::optional<AnalyticsConfig> m_config;
    std::vector<std::string> m_events;
    int m_sequence = 0;
    std::string m_lastWriteProblem;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    std::vector<Worker> m_workers;
    std::atomic<int> m_checksFinished{0};
};

// The engine's analytics system (installed with the other systems by installEngineSystems).
AnalyticsSystem& analyticsSystem();

}  // namespace oto::firebase
