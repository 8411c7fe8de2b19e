/*
 * Sends each log line either to the innermost living LogCapture or to stderr, and counts errors on
 * the way. Captures form a chain through previous_, so they must be destroyed in the reverse order
 * of their creation.
 */
#include "engine/Log.h"

#include <cstdio>

namespace {
LogCapture* activeCapture = nullptr;
int errorCount = 0;
}  // namespace

void WriteLog(LogLevel level, std::string_view text) {
    // Counted before the capture is checked, so captured errors count too.
    if (level == LogLevel::Error) ++errorCount;
    if (activeCapture) {
        activeCapture->entries_.push_back({level, std::string(text)});
        return;
    }
    // A string_view need not end in a null character, so the length is passed along.
    std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "", static_cast<int>(text.size()),
                 text.data());
}

namespace Debug {
void Log(std::string_view message) { WriteLog(LogLevel::Message, message); }
void LogError(std::string_view message) { WriteLog(LogLevel::Error, message); }
int ErrorCount() { return errorCount; }
}  // namespace Debug

LogCapture::LogCapture() : previous_(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = previous_; }

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> errors;
    for (const auto& e : entries_)
        if (e.level == LogLevel::Error) errors.push_back(e.text);
    return errors;
}

bool LogCapture::HasError(std::string_view fragment) const {
    // A plain, case-sensitive substring search; an empty fragment matches any error.
    for (const auto& e : entries_)
        if (e.level == LogLevel::Error && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::HasMessage(std::string_view fragment) const {
    for (const auto& e : entries_)
        if (e.level == LogLevel::Message && e.text.find(fragment) != std::string::npos) return true;
    return false;
}
