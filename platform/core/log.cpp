#include "platform/core/log.h"

#include <mutex>
#include <thread>

namespace oto {
namespace {

// Static initialisation runs on the main thread: the thread whose lines go straight into memory.
const std::thread::id kMainThread = std::this_thread::get_id();

struct LogState {
    std::mutex mutex;             // held for every line written and every read of `lines`
    std::vector<LogLine> lines;   // touched on the main thread only
    std::vector<LogLine> queued;  // lines of other threads, moved into `lines` by the main thread
    size_t dropped = 0;           // lines[0] is the note about them while this is not 0
    bool toStderr = true;
    FILE* file = nullptr;
    ~LogState() {
        if (file)
            std::fclose(file);
    }
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* Log::levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

namespace {

// The message cut to kMaxLineBytes, never inside a UTF-8 sequence (the dump is JSON and must stay
// valid), with a note of how long it was.
std::string capped(std::string_view message) {
    if (message.size() <= Log::kMaxLineBytes)
        return std::string(message);
    size_t cut = Log::kMaxLineBytes;
    while (cut > 0 && (static_cast<unsigned char>(message[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(message.substr(0, cut)) + "... (line cut, " + std::to_string(message.size()) +
           " bytes in all)";
}

void keep(LogState& s, LogLevel level, std::string message) {
    if (s.lines.size() >= Log::kMaxLines) {
        // Drop the oldest tenth at once (not one per line: that would move the whole log each time)
        // and keep one note in their place.
        const size_t first = s.dropped ? 1 : 0;
        const size_t drop = Log::kMaxLines / 10;
        s.lines.erase(s.lines.begin() + std::ptrdiff_t(first),
                      s.lines.begin() + std::ptrdiff_t(first + drop));
        s.dropped += drop;
        const std::string note = std::to_string(s.dropped) + " earlier log lines were dropped";
        if (first)
            s.lines[0].message = note;
        else
            s.lines.insert(s.lines.begin(), LogLine{LogLevel::Warning, note});
    }
    s.lines.push_back({level, std::move(message)});
}

// Moves the lines other threads wrote into memory, in the order they came. Main thread, mutex held.
void takeQueued(LogState& s) {
    for (LogLine& l : s.queued)
        keep(s, l.level, std::move(l.message));
    s.queued.clear();
}

bool onMainThread() {
    return std::this_thread::get_id() == kMainThread;
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    const std::string message = capped(text);
    std::lock_guard<std::mutex> lock(s.mutex);
    if (onMainThread()) {
        takeQueued(s);
        keep(s, level, message);
    } else {
        // A worker (an SDK's completion) may log; the main thread reads memory, so the line waits
        // for it there. Stderr and the file get it at once.
        if (s.queued.size() < Log::kMaxLines)
            s.queued.push_back({level, message});
    }
    const char* tag = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    if (s.toStderr)
        std::fprintf(stderr, "%s%.*s\n", tag, int(message.size()), message.data());
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", tag, int(message.size()), message.data());
        std::fflush(s.file);
    }
}

void Log::info(std::string_view message) {
    write(LogLevel::Info, message);
}
void Log::warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void Log::error(std::string_view message) {
    write(LogLevel::Error, message);
}

// Reads are the main thread's (the dump, tests): each first takes in what workers queued.
const std::vector<LogLine>& Log::lines() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    takeQueued(s);
    return s.lines;
}
void Log::clear() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.queued.clear();
    s.lines.clear();
    s.dropped = 0;
}

size_t Log::droppedLines() {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    takeQueued(s);
    return s.dropped;
}

bool Log::contains(std::string_view text, LogLevel level) {
    for (const LogLine& l : lines())
        if (l.level == level && l.message.find(text) != std::string::npos)
            return true;
    return false;
}

bool Log::contains(std::string_view text) {
    for (const LogLine& l : lines())
        if (l.message.find(text) != std::string::npos)
            return true;
    return false;
}

void Log::setStderr(bool enabled) {
    LogState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.toStderr = enabled;
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    bool opened = true;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.file)
            std::fclose(s.file);
        s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
        opened = path.empty() || s.file;
    }
    if (!opened) {
        warning("cannot open log file " + path);
        return false;
    }
    return true;
}

}  // namespace oto
