/*
 * Reads an automation script and carries it out between frames. Load checks the file and hands its
 * text to LoadText, which fills lines_; each Tick then looks up the command of the next line in
 * ScriptCommands and acts on the ScriptResult its handler returns. The handlers here do not touch
 * the runner: a wait they ask for is stored in framesLeft_, resumeAt_ or until_, and Waiting holds
 * later Ticks back until it is over. RegisterBuiltins has to run before a script uses the commands
 * defined here, since Tick ends the script at a name it cannot find.
 */
#include "app/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/platform/Application.h"

namespace {
std::vector<std::string> SplitWords(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Compares a state value with the expected text; the text is read as the value's own type.
bool Compare(const nlohmann::json& actual, const std::string& op, const std::string& expected, std::string& error) {
    if (actual.is_number()) {
        ScriptLine probe;
        // The empty first word takes the place of the command name, so number_arg(0) reads the
        // expected text by the same rules as a script argument.
        probe.words = {"", expected};
        const auto number = probe.number_arg(0);
        if (!number) {
            error = "'" + expected + "' is not a number";
            return false;
        }
        // Compared exactly, with no tolerance: a computed fraction may miss ==, where < or > would
        // do.
        const double a = actual.get<double>(), b = *number;
        if (op == "==") return a == b;
        if (op == "!=") return a != b;
        if (op == "<") return a < b;
        if (op == "<=") return a <= b;
        if (op == ">") return a > b;
        if (op == ">=") return a >= b;
    } else if (actual.is_boolean() || actual.is_string()) {
        const std::string a = actual.is_boolean() ? (actual.get<bool>() ? "true" : "false") : actual.get<std::string>();
        if (op == "==") return a == expected;
        if (op == "!=") return a != expected;
        error = "only == and != compare text";
        return false;
    } else {
        error = "the value is not a number, text or true/false";
        return false;
    }
    error = "unknown comparison '" + op + "' (== != < <= > >=)";
    return false;
}

// Whether the state value at the line's KEY compares true with its VALUE by its OP; a key
// that is missing is simply not (yet) true, a comparison that cannot be made sets `error`.
bool Holds(const ScriptLine& line, std::string& error) {
    const nlohmann::json state = StateKeys::BuildFor(line.arg(0));
    nlohmann::json scratch;
    const nlohmann::json* value = StateKeys::Lookup(state, line.arg(0), scratch);
    // A missing key leaves error empty, which is how wait-until tells "not yet" from a comparison
    // that cannot be made.
    return value && Compare(*value, line.arg(1), line.arg(2), error);
}
}  // namespace

bool WriteStateFile(const std::string& path) {
    std::ofstream out(path);
    if (!out) {
        Debug::LogError("Cannot write the state to " + path);
        return false;
    }
    out << StateKeys::Build().dump(2) << "\n";
    return static_cast<bool>(out);
}

void ScriptRunner::RegisterBuiltins() {
    ScriptCommands::Register("wait", "wait SECONDS", [](const ScriptLine& line) {
        const auto seconds = line.number_arg(0);
        if (line.argCount() != 1 || !seconds || *seconds < 0) return ScriptResult::Fail("wait needs seconds");
        return ScriptResult::WaitSeconds(*seconds);
    });
    ScriptCommands::Register("frames", "frames COUNT", [](const ScriptLine& line) {
        const auto frames = line.whole_arg(0, 0, std::numeric_limits<int32_t>::max());
        if (line.argCount() != 1 || !frames)
            return ScriptResult::Fail("frames needs a whole count from 0 to " +
                                      std::to_string(std::numeric_limits<int32_t>::max()));
        return ScriptResult::WaitFrames(static_cast<int>(*frames));
    });
    ScriptCommands::Register("dump", "dump FILE", [](const ScriptLine& line) {
        if (line.argCount() != 1) return ScriptResult::Fail("dump needs a file");
        return WriteStateFile(line.arg(0)) ? ScriptResult::Next() : ScriptResult::Fail("cannot write " + line.arg(0));
    });
    ScriptCommands::Register("quit", "quit", [](const ScriptLine&) { return ScriptResult::Quit(); });
    ScriptCommands::Register("wait-until", "wait-until KEY OP VALUE SECONDS", [](const ScriptLine& line) {
        const auto seconds = line.number_arg(3);
        if (line.argCount() != 4 || !seconds || *seconds < 0) return ScriptResult::Fail("wait-until needs KEY OP VALUE SECONDS");
        // A comparison that can never be made fails now rather than after the wait.
        std::string error;
        if (!Holds(line, error) && !error.empty()) return ScriptResult::Fail("wait-until: " + error);
        const std::string key = line.arg(0), op = line.arg(1), value = line.arg(2);
        // The closure holds its own copy of the line, so it does not depend on lines_ staying as
        // it is.
        return ScriptResult::WaitUntil(
            [line] {
                // A key that appears later with a value that cannot be compared just counts as not
                // holding, so the wait runs to its deadline.
                std::string ignored;
                return Holds(line, ignored);
            },
            *seconds, "still not " + key + " " + op + " " + value + " after " + line.arg(3) + " s");
    });
    ScriptCommands::Register("expect", "expect KEY OP VALUE", [](const ScriptLine& line) {
        if (line.argCount() != 3) return ScriptResult::Fail("expect needs KEY OP VALUE");
        const nlohmann::json state = StateKeys::BuildFor(line.arg(0));
        nlohmann::json scratch;
        const nlohmann::json* value = StateKeys::Lookup(state, line.arg(0), scratch);
        if (!value) return ScriptResult::Fail("expect: the state has no key '" + line.arg(0) + "'", 3);
        std::string error;
        if (Compare(*value, line.arg(1), line.arg(2), error)) return ScriptResult::Next();
        if (!error.empty()) return ScriptResult::Fail("expect: " + error);
        return ScriptResult::Fail("expectation failed: " + line.arg(0) + " is " + value->dump(), 3);
    });
}

bool ScriptRunner::Load(const std::string& path, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    // Only a plain file: a folder reads as nothing, and a device or a pipe may never end.
    if (!fs::exists(status)) {
        error = "cannot read the script " + path + ": there is no such file";
        return false;
    }
    if (!fs::is_regular_file(status)) {
        error = "cannot read the script " + path + ": it is not a plain file";
        return false;
    }
    // A size that cannot be read comes back as the largest uintmax_t and is turned away here too.
    if (fs::file_size(path, failure) > kMaxScriptBytes) {
        error = "cannot read the script " + path + ": it is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
        return false;
    }
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the script " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    LoadText(text.str(), path);
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // Set after LoadText, which rebuilds lines_; a path without a directory gives an empty folder.
    for (ScriptLine& line : lines_) line.folder = folder;
    return true;
}

void ScriptRunner::LoadText(const std::string& text, const std::string& name) {
    name_ = name;
    lines_.clear();
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // The first # ends the code wherever it stands: "wait 2 # pause" leaves "wait 2 ". Without
        // one, find gives npos and the whole line is kept.
        const std::string code = raw.substr(0, raw.find('#'));
        std::vector<std::string> words = SplitWords(code);
        // Skipped after counting, so number matches the line in the file, and words[0] exists for
        // every stored line, as Tick needs.
        if (words.empty()) continue;
        lines_.push_back({number, raw, std::move(words)});
    }
    next_ = 0;
    done_ = false;
    exitCode_ = 0;
}

// Tells whether a wait is still on and also moves it along: a call spends one of framesLeft_, so
// this is not a free query.
bool ScriptRunner::Waiting() {
    if (framesLeft_ > 0) {
        --framesLeft_;
        return true;
    }
    if (resumeAt_ >= 0.0) {
        // The small margin absorbs rounding in the clock: at 1.9999995 a wait until 2.0 is over.
        if (Time::unscaledTime() + 1e-6 < resumeAt_) return true;
        resumeAt_ = -1.0;
    }
    if (until_) {
        // A wait on the state looks a few times a second: building the state walks every object.
        const double now = Time::unscaledTime();
        // At or past the deadline the look is not skipped, so the state gets a last chance. A wait
        // of 0.25 s begun at 10.0 looks at about 10.1 and 10.2, then once more at the first Tick
        // from 10.25 on, and fails only if that look is false too.
        if (untilDeadline_ >= 0.0 && now + 1e-6 < untilNextLook_ && now < untilDeadline_) return true;
        untilNextLook_ = now + kStateLookSeconds;
        if (!until_()) {
            if (untilDeadline_ < 0.0 || now < untilDeadline_) return true;
            until_ = nullptr;
            Finish(3, untilFailure_);
            // True even though the wait is over, so that Tick runs no further line.
            return true;
        }
        until_ = nullptr;
    }
    return false;
}

void ScriptRunner::Finish(int code, std::string message) {
    done_ = true;
    exitCode_ = code;
    failure_ = std::move(message);
    if (!failure_.empty()) Debug::LogError(failure_);
}

void ScriptRunner::Tick() {
    if (done_ || Waiting()) return;
    while (next_ < lines_.size()) {
        // Moved on before the handler runs, so the Tick after a wait starts at the following line.
        const ScriptLine& line = lines_[next_++];
        const std::string where = name_ + ":" + std::to_string(line.number) + ": ";
        const ScriptCommands::Entry* command = ScriptCommands::Find(line.words[0]);
        if (!command) return Finish(2, where + "unknown command '" + line.words[0] + "'");
        ScriptResult result = command->handler(line);
        switch (result.kind) {
            case ScriptResult::Kind::Next: continue;
            case ScriptResult::Kind::WaitFrames: framesLeft_ = static_cast<int>(result.amount); break;
            case ScriptResult::Kind::WaitSeconds: resumeAt_ = Time::unscaledTime() + result.amount; break;
            case ScriptResult::Kind::WaitUntil:
                until_ = std::move(result.until);
                // An exit code of 0 marks a wait with no deadline, stored as -1.
                untilDeadline_ = result.exitCode != 0 ? Time::unscaledTime() + result.amount : -1.0;
                untilNextLook_ = Time::unscaledTime() + kStateLookSeconds;
                untilFailure_ = where + result.message;
                break;
            case ScriptResult::Kind::Quit: return Finish(0);
            case ScriptResult::Kind::Fail:
                return Finish(result.exitCode, where + result.message + "  [" + command->usage + "]");
        }
        // Starts the wait within this same Tick. With "frames 2" the count drops to 1 here and to
        // 0 in the next Tick, and the third Tick runs the next line, after two frames; "frames 0"
        // falls through at once.
        if (Waiting()) return;
    }
    Finish(0);
}
