/*
 * Checks a JSON configuration, writes events to a size-limited file and runs a timed dependency
 * check on worker threads. A check shares one state object between its worker and the task
 * handles; the worker sleeps, stores the status under the state's mutex and then calls the waiting
 * continuations. The system's own mutex guards a different set of data, the worker list and the
 * stop flag, and the destructor uses both to wake and join the threads. Event logging and the
 * configuration take no lock, so they belong to the main thread, and a worker gets copies of the
 * values it needs.
 */
#include "platform/sdk/analytics.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/device/device.h"

namespace oto::firebase {

namespace {

using Json = nlohmann::json;

// The order must follow DependencyStatus, because the enum value is used as the index here and the
// index is cast back to the enum.
constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};

// Carries the offending key apart from the message; an empty key means the problem concerns the
// whole file.
struct FieldProblem : std::runtime_error {
    FieldProblem(std::string f, const std::string& what) : std::runtime_error(what), field(std::move(f)) {}
    std::string field;
};

const Json& member(const Json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        throw FieldProblem(key, "is missing");
    return *it;
}

// Both bounds are allowed: with 0 to 30, the value 30 passes and 31 is refused. The type is tested
// first because get<double> on a string throws a library exception, which parseAnalyticsConfig
// does not catch.
double readNumber(const Json& object, const char* key, double lo, double hi, const char* unit) {
    const Json& v = member(object, key);
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
        throw FieldProblem(key, std::string("must be a number from ") + Json(lo).dump() + " to " +
                                    Json(hi).dump() + " " + unit + " (it is " + v.dump() + ")");
    return v.get<double>();
}

AnalyticsConfig parseOrThrow(const std::string& text) {
    // With the last argument false, bad JSON comes back as a discarded value instead of an
    // exception.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded())
        throw FieldProblem("", "is not valid JSON");
    if (!root.is_object())
        throw FieldProblem("", "must hold one JSON object");
    static const std::set<std::string> known = {"dependencyStatus", "checkSeconds", "eventsFileBytes"};
    // Unknown keys are looked for before required ones, so a misspelt "checkSecond" is reported
    // under the name that was typed, not as a missing "checkSeconds".
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!known.count(it.key()))
            throw FieldProblem(it.key(), "is not a field of the analytics configuration");
    AnalyticsConfig c;
    const Json& status = member(root, "dependencyStatus");
    // Stays empty for a value that is not a string as well as for an unknown name, so both get the
    // same message with the list of choices.
    std::optional<DependencyStatus> s;
    if (status.is_string())
        s = dependencyStatusByName(status.get<std::string>());
    if (!s) {
        std::string names;
        for (const char* n : kStatusNames)
            names += std::string(names.empty() ? "" : ", ") + n;
        throw FieldProblem("dependencyStatus", "must be one of " + names + " (it is " + status.dump() + ")");
    }
    c.dependencyStatus = *s;
    c.checkSeconds = readNumber(root, "checkSeconds", 0, 30, "seconds");
    // The range is checked before the cast, so the value fits; a fraction is dropped, 2048.5
    // becoming 2048.
    c.eventsFileBytes = size_t(readNumber(root, "eventsFileBytes", 1024, 64.0 * 1024 * 1024, "bytes"));
    return c;
}

std::string utcNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    // gmtime_r fills the local struct, where gmtime would use a buffer shared by the whole
    // process.
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

}  // namespace

const char* dependencyStatusName(DependencyStatus status) {
    // A negative value turns into a huge index, so this one comparison catches values out of range
    // on both sides.
    const size_t i = size_t(status);
    return i < std::size(kStatusNames) ? kStatusNames[i] : "UnavailableOther";
}

std::optional<DependencyStatus> dependencyStatusByName(const std::string& name) {
    for (size_t i = 0; i < std::size(kStatusNames); ++i)
        if (name == kStatusNames[i])
            return DependencyStatus(i);
    return std::nullopt;
}

// Turns the exception into a configuration marked unusable, whose other fields hold their
// defaults, so callers must look at usable first. A missing field gives a problem such as:
// config/analytics.json: "checkSeconds" is missing.
AnalyticsConfig parseAnalyticsConfig(const std::string& text, const std::string& fileName) {
    try {
        return parseOrThrow(text);
    } catch (const FieldProblem& p) {
        AnalyticsConfig broken;
        broken.usable = false;
        broken.problem =
            fileName + ": " + (p.field.empty() ? "the file" : "\"" + p.field + "\"") + " " + p.what();
        return broken;
    }
}

// --- the task

namespace detail {
// The mutex guards done, status and the continuations. The system pointer is set before the state
// is shared and never changes, so it is read without the lock.
struct TaskState {
    AnalyticsSystem* system = nullptr;  // joins every worker before it goes
    std::mutex mutex;
    bool done = false;
    DependencyStatus status = DependencyStatus::UnavailableOther;
    std::vector<DependencyTask::Continuation> continuations;
};
}  // namespace detail

// Testing done and adding to the list happen under one lock, the same one the worker holds while
// it sets done and takes the list. A continuation is therefore either in the list taken or finds
// done set; it is not lost between the two.
void DependencyTask::ContinueWith(Continuation continuation) {
    if (!m_state || !continuation)
        return;
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        if (!m_state->done) {
            m_state->continuations.push_back(std::move(continuation));
            // The stored pointer is compared with the running engine's system before it is
            // followed, so a task kept past its engine drops the continuation.
            return;
        }
    }
    // Completed already: the continuation still runs off the calling thread, as the SDK's would.
    if (Engine::exists() && Engine::get().system<AnalyticsSystem>() == m_state->system)
        m_state->system->runOnWorker([task = *this, c = std::move(continuation)] { c(task); });
}

bool DependencyTask::IsCompleted() const {
    if (!m_state)
        return false;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->done;
}

DependencyStatus DependencyTask::Result() const {
    if (!m_state)
        return DependencyStatus::UnavailableOther;
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->done ? m_state->status : DependencyStatus::UnavailableOther;
}

App* App::DefaultInstance() {
    static App app;
    return &app;
}

DependencyTask App::CheckAndFixDependenciesAsync() {
    return analyticsSystem().startCheck();
}

void analytics::LogEvent(const std::string& name) {
    analyticsSystem().logEvent(name);
}

// --- the system

AnalyticsSystem::AnalyticsSystem() = default;

// The flag is set under the mutex so that a worker about to wait in sleepFor cannot miss the
// wake-up. The joins come after the lock is released, because a waking worker must take the same
// mutex to leave its wait; joining while holding it would deadlock.
AnalyticsSystem::~AnalyticsSystem() {
    std::vector<Worker> workers;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        workers.swap(m_workers);
    }
    m_wake.notify_all();
    for (Worker& w : workers)
        w.thread.join();
}

const AnalyticsConfig& AnalyticsSystem::config() {
    if (!m_config) {
        std::optional<std::string> text = Resources::ReadFile(AnalyticsConfig::kFile);
        if (text) {
            m_config = parseAnalyticsConfig(*text, AnalyticsConfig::kFile);
        } else {
            AnalyticsConfig missing;
            missing.usable = false;
            missing.problem = std::string(AnalyticsConfig::kFile) +
                              ": the analytics configuration file is missing under assets/";
            m_config = std::move(missing);
        }
        if (!m_config->usable)
            Log::error(m_config->problem + "; the dependency check reports UnavailableOther");
    }
    return *m_config;
}

void AnalyticsSystem::setConfig(AnalyticsConfig c) {
    m_config = std::move(c);
    if (!m_config->usable)
        Log::error(m_config->problem + "; the dependency check reports UnavailableOther");
}

std::string AnalyticsSystem::eventsPath() {
    return Application::persistentDataPath() + "/" + kEventsFolder + "/" + kEventsFile;
}

void AnalyticsSystem::logEvent(const std::string& name) {
    // The event is stored before any file work, so events() is complete even when the write fails.
    // The sequence number also advances then, leaving a gap in the file.
    m_events.push_back(name);
    Json line = {{"event", name},
                 {"time", utcNow()},
                 {"scene", Engine::get().activeScene().name},
                 {"seq", ++m_sequence}};
    // Bytes that are not valid UTF-8 are replaced, where the default would throw. Line breaks
    // inside a name are escaped, so each event stays on one line.
    const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";

    const std::string path = eventsPath();
    const std::string folder = Application::persistentDataPath() + "/" + kEventsFolder;
    auto problem = [&](const std::string& what) {
        // One line per kind of failure, not one per event: a full disk would otherwise fill the log.
        if (what != m_lastWriteProblem)
            Log::warning("analytics: " + what + "; events stay in memory");
        m_lastWriteProblem = what;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder))
        return problem("cannot create the folder " + folder + (ec ? ": " + ec.message() : ""));
    const auto size = std::filesystem::file_size(path, ec);
    const size_t cap = config().usable ? config().eventsFileBytes : AnalyticsConfig::kDefaultEventsFileBytes;
    // The error is tested first, since the size of a file that does not exist yet is meaningless.
    // With a cap of 1024 and 1000 bytes in the file, a line of 24 is appended and one of 25
    // rotates first. An empty file is not rotated, even for a line larger than the cap.
    if (!ec && size > 0 && size + text.size() > cap) {
        std::filesystem::rename(path, path + ".1", ec);
        if (ec)
            return problem("cannot rotate " + path + ": " + ec.message());
    }
    FILE* f = std::fopen(path.c_str(), "ab");
    if (!f)
        return problem("cannot open " + path + ": " + std::strerror(errno));
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // Closing flushes the buffer, so a full disk may show up only here; both results count.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed)
        return problem("cannot write " + path + ": " + std::strerror(errno));
    // A good write forgets the last problem, so the same failure is logged again if it returns.
    m_lastWriteProblem.clear();
}

DependencyTask AnalyticsSystem::startCheck() {
    auto state = std::make_shared<detail::TaskState>();
    state->system = this;
    const AnalyticsConfig& c = config();
    // Status and wait are copied out here, so a later setConfig neither changes a running check
    // nor races with its worker.
    const DependencyStatus status = c.usable ? c.dependencyStatus : DependencyStatus::UnavailableOther;
    const double seconds = c.usable ? c.checkSeconds : 0.0;
    runOnWorker([this, state, status, seconds] {
        // When the wait is cut short the task never completes: its continuations do not run and
        // the finished count stays as it was.
        if (!sleepFor(seconds))
            return;  // the engine is ending: nobody is left to hear the answer
        std::vector<DependencyTask::Continuation> continuations;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->status = status;
            // The list is taken under the lock but run after it is released: a continuation
            // usually calls Result(), which locks this same mutex and would deadlock.
            continuations.swap(state->continuations);
        }
        DependencyTask task(state);
        for (auto& c : continuations)
            c(task);
        noteCheckFinished();
    });
    return DependencyTask(state);
}

// Work asked for once the destructor has begun is dropped, as nobody would join its thread.
void AnalyticsSystem::runOnWorker(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopping)
        return;
    // Finished workers are joined here, so a long session of scene loads keeps no dead threads.
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        // Only workers whose flag is set are joined, so this does not wait for running work. A
        // worker can get here itself through ContinueWith; its own flag is still false then, so it
        // does not try to join itself.
        if (it->finished->load()) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    auto finished = std::make_shared<std::atomic<bool>>(false);
    m_workers.push_back({std::thread([fn = std::move(fn), finished] {
                             fn();
                             finished->store(true);
                         }),
                         finished});
}

// The wait releases the mutex, so other workers can sleep or start meanwhile. The condition is
// tested before waiting and after each wake-up: a stop already requested returns false at once,
// and a stray wake-up does not shorten the wait.
bool AnalyticsSystem::sleepFor(double seconds) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_stopping; });
}

AnalyticsSystem& analyticsSystem() {
    return Engine::get().requiredSystem<AnalyticsSystem>("AnalyticsSystem");
}

}  // namespace oto::firebase
