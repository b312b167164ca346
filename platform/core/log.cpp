#include "platform/core/log.h"

namespace oto {
namespace {

struct LogState {
    std::vector<LogLine> lines;
    size_t dropped = 0;  // lines[0] is the note about them while this is not 0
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

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    const std::string message = capped(text);
    keep(s, level, message);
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

const std::vector<LogLine>& Log::lines() {
    return state().lines;
}
void Log::clear() {
    state().lines.clear();
    state().dropped = 0;
}

size_t Log::droppedLines() {
    return state().dropped;
}

bool Log::contains(std::string_view text, LogLevel level) {
    for (const LogLine& l : state().lines)
        if (l.level == level && l.message.find(text) != std::string::npos)
            return true;
    return false;
}

bool Log::contains(std::string_view text) {
    for (const LogLine& l : state().lines)
        if (l.message.find(text) != std::string::npos)
            return true;
    return false;
}

void Log::setStderr(bool enabled) {
    state().toStderr = enabled;
}

bool Log::setFile(const std::string& path) {
    LogState& s = state();
    if (s.file)
        std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
    if (!path.empty() && !s.file) {
        warning("cannot open log file " + path);
        return false;
    }
    return true;
}

}  // namespace oto
