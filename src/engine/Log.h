// The engine's log: plain messages and errors, to stderr, with a capture hook for tests.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Message, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace Debug {
void Log(std::string_view message);
void LogError(std::string_view message);
// Number of errors logged since the process started; the script runner and soaks read it.
int ErrorCount();
}  // namespace Debug

// Collects every log line while it lives (and keeps them off stderr). Used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> Errors() const;
    bool HasError(std::string_view fragment) const;
    bool HasMessage(std::string_view fragment) const;
    void Clear() { entries_.clear(); }

private:
    friend void WriteLog(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
    LogCapture* previous_;
};
