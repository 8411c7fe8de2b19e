/*
 * Keeps two registries, script commands by name and state writers by owner, and parses script
 * arguments. Subsystems register first; a command is then found by name, while state is built by
 * running writers into a fresh JSON object. To read one value, BuildFor produces enough state and
 * Lookup walks the dotted path through it.
 */
#include "engine/Automation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "engine/NumberText.h"

std::optional<double> ScriptLine::number_arg(size_t i) const {
    if (i + 1 >= words.size()) return std::nullopt;
    const std::string& word = words[i + 1];
    double value = 0.0;
    if (!NumberText::Parse(word, value) || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Accepts any spelling whose value is whole, so 2.0 passes as 2 while 2.5 gives nothing. Both
// bounds are inclusive.
std::optional<int64_t> ScriptLine::whole_arg(size_t i, int64_t min, int64_t max) const {
    const std::optional<double> value = number_arg(i);
    // Compared as doubles first: a huge value must not reach the conversion.
    if (!value || *value != std::floor(*value) || *value < static_cast<double>(min) || *value > static_cast<double>(max))
        return std::nullopt;
    return static_cast<int64_t>(*value);
}

namespace {
std::map<std::string, ScriptCommands::Entry>& commands() {
    // Built on first use, so registering is possible even while other source files' static objects
    // are being initialised.
    static std::map<std::string, ScriptCommands::Entry> table;
    return table;
}

std::vector<std::pair<std::string, StateKeys::Writer>>& writers() {
    static std::vector<std::pair<std::string, StateKeys::Writer>> list;
    return list;
}
}  // namespace

// Registering a name again replaces its entry, which a pointer obtained earlier from Find then
// shows too.
void ScriptCommands::Register(std::string name, std::string usage, Handler handler) {
    commands()[std::move(name)] = {std::move(usage), std::move(handler)};
}

const ScriptCommands::Entry* ScriptCommands::Find(const std::string& name) {
    auto it = commands().find(name);
    return it == commands().end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptCommands::Names() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : commands()) names.push_back(name);
    return names;
}

// A repeated owner has its writer replaced in place, so it keeps its turn in the running order and
// does not run twice.
void StateKeys::Register(std::string owner, Writer writer) {
    for (auto& [name, existing] : writers())
        if (name == owner) {
            existing = std::move(writer);
            return;
        }
    writers().emplace_back(std::move(owner), std::move(writer));
}

nlohmann::json StateKeys::Build() {
    nlohmann::json state = nlohmann::json::object();
    for (const auto& [owner, writer] : writers()) writer(state);
    return state;
}

nlohmann::json StateKeys::BuildFor(const std::string& path) {
    // Without a dot, find returns npos and substr takes the whole path, so "panels" is its own
    // first part.
    const std::string top = path.substr(0, path.find('.'));
    for (const auto& [owner, writer] : writers())
        if (owner == top) {
            nlohmann::json state = nlohmann::json::object();
            writer(state);
            return state;
        }
    return Build();
}

// Returns a pointer into state or scratch, so both must outlive its use; null means the path leads
// nowhere. For "panels.length" with three panels, the first pass steps to the array and the second
// puts 3 in scratch. An empty part, as after a trailing dot, is looked up like any other.
const nlohmann::json* StateKeys::Lookup(const nlohmann::json& state, const std::string& path, nlohmann::json& scratch) {
    const nlohmann::json* at = &state;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (at->is_object()) {
            auto it = at->find(part);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            if (part == "length") {
                // The length exists nowhere in the state, so it needs the caller's storage to
                // outlive this call. Any further part fails, because a number has no members.
                scratch = at->size();
                at = &scratch;
            } else {
                size_t index = 0;
                const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), index);
                // The whole part must be digits: "3rd" parses as 3 but leaves "rd" over, so it is
                // searched for as a name.
                if (error != std::errc() || end != part.data() + part.size()) {
                    auto named = std::find_if(at->begin(), at->end(), [&](const nlohmann::json& item) {
                        return item.is_object() && item.value("name", std::string()) == part;
                    });
                    if (named == at->end()) return nullptr;
                    at = &*named;
                } else {
                    if (index >= at->size()) return nullptr;
                    at = &(*at)[index];
                }
            }
        } else {
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return at;
}
