// ScriptRunner: carries out an automation script a line at a time, between frames.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Automation.h"

class ScriptRunner {
public:
    // Reads and splits the script; false with a message when the file cannot be read.
    bool Load(const std::string& path, std::string& error);
    static constexpr uintmax_t kMaxScriptBytes = 4 * 1024 * 1024;
    void LoadText(const std::string& text, const std::string& name = "script");

    // Runs lines until one asks to wait. Call once a frame, before the frame runs.
    void Tick();
    bool done() const { return done_; }
    // 0 when the script ran to its end or quit; 2 for a line that cannot be carried out;
    // 3 for a failed expectation.
    int exitCode() const { return exitCode_; }
    const std::string& failure() const { return failure_; }

    // The built-in commands: wait, frames, dump, expect, quit.
    static void RegisterBuiltins();

private:
    bool Waiting();
    void Finish(int code, std::string message = {});

    std::string name_;
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    int framesLeft_ = 0;
    double resumeAt_ = -1.0;  // unscaled seconds
    std::function<bool()> until_;
    double untilDeadline_ = -1.0;  // unscaled seconds; past it a wait that still does not hold fails
    std::string untilFailure_;
    double untilNextLook_ = 0.0;  // unscaled seconds
    static constexpr double kStateLookSeconds = 0.1;
    bool done_ = false;
    int exitCode_ = 0;
    std::string failure_;
};

// Writes the state JSON to a file; false (logged) when it cannot be written.
bool WriteStateFile(const std::string& path);
