// The automation interface: the script commands a test or benchmark can run, and the state
// keys it can read back. Subsystems register their own commands and keys here; the app's
// script runner and state dump use them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One line of a script, split into words.
struct ScriptLine {
    int number = 0;
    std::string text;
    std::vector<std::string> words;
    std::string folder;  // of the script file the line comes from; empty for a script given as text

    size_t argCount() const { return words.empty() ? 0 : words.size() - 1; }
    const std::string& arg(size_t i) const { return words.at(i + 1); }
    // Argument i as a number, or nothing when it is missing or not a number.
    std::optional<double> number_arg(size_t i) const;
    // Argument i as a whole number from `min` to `max`, or nothing.
    std::optional<int64_t> whole_arg(size_t i, int64_t min, int64_t max) const;
};

// What a command asks of the runner.
struct ScriptResult {
    enum class Kind { Next, WaitFrames, WaitSeconds, WaitUntil, Quit, Fail };
    Kind kind = Kind::Next;
    double amount = 0.0;
    int exitCode = 0;
    std::string message;
    std::function<bool()> until;

    static ScriptResult Next() { return {}; }
    static ScriptResult WaitFrames(int frames) { return {Kind::WaitFrames, static_cast<double>(frames)}; }
    static ScriptResult WaitSeconds(double seconds) { return {Kind::WaitSeconds, seconds}; }
    // Runs the next line once `done` holds (tested once a frame), e.g. after a press and release.
    static ScriptResult WaitUntil(std::function<bool()> done) {
        ScriptResult r{Kind::WaitUntil};
        r.until = std::move(done);
        return r;
    }
    // The same, but the run stops with `message` (exit code 3) when `done` still does not hold
    // after `seconds` of game time.
    static ScriptResult WaitUntil(std::function<bool()> done, double seconds, std::string message) {
        ScriptResult r = WaitUntil(std::move(done));
        r.amount = seconds;
        r.exitCode = 3;
        r.message = std::move(message);
        return r;
    }
    static ScriptResult Quit() { return {Kind::Quit}; }
    // exit code 2: the line cannot be carried out; 3: an expectation failed.
    static ScriptResult Fail(std::string message, int exitCode = 2) {
        ScriptResult r{Kind::Fail};
        r.exitCode = exitCode;
        r.message = std::move(message);
        return r;
    }
};

class ScriptCommands {
public:
    using Handler = std::function<ScriptResult(const ScriptLine&)>;
    static void Register(std::string name, std::string usage, Handler handler);
    struct Entry {
        std::string usage;
        Handler handler;
    };
    static const Entry* Find(const std::string& name);
    static std::vector<std::string> Names();
};

class StateKeys {
public:
    using Writer = std::function<void(nlohmann::json& state)>;
    // Writers run in registration order; each adds its keys to the state object.
    static void Register(std::string owner, Writer writer);
    static nlohmann::json Build();
    // Enough of the state to look `path` up in: when the path's first part names a writer (as
    // "lastExplosion" or "buildings" do), only that writer runs; otherwise all of them do.
    static nlohmann::json BuildFor(const std::string& path);
    // The value at a dotted path ("weapons.BombTsar.amount", "panels.0", "panels.length"); in
    // an array, a part that is not a number picks the element whose "name" it is
    // ("buildings.items.Centre-3.segments").
    static const nlohmann::json* Lookup(const nlohmann::json& state, const std::string& path, nlohmann::json& scratch);
};
