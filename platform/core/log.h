#pragma once
// The engine log. Lines are kept in memory (tests and the runner's dump read it) and written to
// stderr, and to a file when one is set (--log FILE).
//
// Both are bounded, whatever the game or its data does: a line longer than kMaxLineBytes is cut there
// (at a character boundary) with a note of its full length, and memory keeps the last kMaxLines lines;
// when older ones go, the first kept line says how many were dropped.
//
// Any thread may write (an SDK's completion runs on a worker): such a line reaches stderr and the file
// at once and memory at the main thread's next log call. Reading memory is the main thread's.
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
    static constexpr size_t kMaxLineBytes = 4096;
    static constexpr size_t kMaxLines = 10000;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);

    // The kept lines, oldest first (after a drop, the first is the note of how many went).
    static const std::vector<LogLine>& lines();
    // Lines dropped from memory since the last clear().
    static size_t droppedLines();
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
