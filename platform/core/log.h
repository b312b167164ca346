#pragma once
// The engine log. Every line is kept in memory (tests and the runner's dump read it) and written to
// stderr, and to a file when one is set (--log FILE).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace oto {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string message;
};

class Log {
  public:
    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    static const std::vector<LogLine>& lines();
    static void clear();
    // True when some captured line of `level` contains `text` (for tests).
    static bool contains(std::string_view text, LogLevel level);
    static bool contains(std::string_view text);

    // Where lines go besides memory. Passing nullptr stops that output.
    static void setStderr(bool enabled);
    static bool setFile(const std::string& path);  // false (and a warning) when it cannot be opened
    static const char* levelName(LogLevel level);
};

}  // namespace oto
