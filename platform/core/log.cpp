#include "platform/core/log.h"

namespace oto {
namespace {

struct LogState {
    std::vector<LogLine> lines;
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

void Log::write(LogLevel level, std::string_view message) {
    LogState& s = state();
    s.lines.push_back({level, std::string(message)});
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
