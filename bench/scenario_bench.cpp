// Scenario benchmarks: the game run headless under generated scripts, with figures read back
// from the state dumps. Each run is a child process of its own, so that its peak memory is its
// own. See bench/scenarios/README.md.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "engine/Random.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const char* kCities[] = {"Bayport", "Ironvale"};
const char* kScenarios[] = {"standing", "triple", "tsar", "tsar-dense", "antimatter", "soak"};
constexpr int kSoakSeconds = 600;
constexpr int kSoakDumpEvery = 30;  // seconds

struct Run {
    std::string scenario, scene;
    int exitCode = 0;
    double peakMB = 0.0;     // the child's peak resident memory
    std::vector<json> dumps;  // in order
};

fs::path WorkDir() {
    static const fs::path dir = fs::temp_directory_path() / ("rubble-scenarios-" + std::to_string(getpid()));
    return dir;
}

// Runs the game on `scene` under `script` in a child process; the script's dumps are named
// dump0.json, dump1.json, ... in the run's folder.
Run Play(const std::string& scenario, const std::string& scene, const std::string& script, bool render) {
    Run run{scenario, scene};
    const fs::path dir = WorkDir() / scenario / scene;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        Options options;
        options.headless = true;
        options.noRender = !render;
        options.fixedDt = 0.02;
        options.seed = 1;
        options.mute = true;
        options.width = 1280;
        options.height = 720;
        options.scene = scene;
        options.dataDir = (dir / "prefs").string();
        options.script = (dir / "script.txt").string();
        fs::current_path(dir);
        const int code = RunApp(options);
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        std::fprintf(stderr, "cannot run %s on %s\n", scenario.c_str(), scene.c_str());
        run.exitCode = -1;
        return run;
    }
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (run.exitCode != 0) std::fprintf(stderr, "%s on %s exited with %d\n", scenario.c_str(), scene.c_str(), run.exitCode);
    for (int i = 0;; ++i) {
        std::ifstream in(dir / ("dump" + std::to_string(i) + ".json"));
        if (!in) break;
        run.dumps.push_back(json::parse(in));
    }
    return run;
}

std::string Dump(int& counter) { return "dump dump" + std::to_string(counter++) + ".json\n"; }

struct Site {
    glm::vec2 at;
    int storeys;  // standing storeys of the building
};

std::vector<Site> Buildings(const json& state) {
    std::vector<Site> sites;
    for (const json& b : state["buildings"]["items"])
        sites.push_back({{b["x"].get<float>(), b["z"].get<float>()}, b["storeys"].get<int>()});
    return sites;
}

// The densest block: the building with the most standing storeys within 30 m of it (the reach
// of three large bombs 20 m apart), itself included.
glm::vec2 DensestPoint(const json& state) {
    const std::vector<Site> sites = Buildings(state);
    glm::vec2 best(0.0f);
    int bestStoreys = -1;
    for (const Site& a : sites) {
        int storeys = 0;
        for (const Site& b : sites)
            if (glm::length(a.at - b.at) < 30.0f) storeys += b.storeys;
        if (storeys > bestStoreys) {
            bestStoreys = storeys;
            best = a.at;
        }
    }
    return best;
}

glm::vec2 Centre(const json& state) {
    const std::vector<Site> sites = Buildings(state);
    glm::vec2 sum(0.0f);
    for (const Site& s : sites) sum += s.at;
    return sites.empty() ? sum : sum / static_cast<float>(sites.size());
}

json Probe(const std::string& scene) {
    int n = 0;
    const Run run = Play("probe", scene, "frames 2\n" + Dump(n), false);
    return run.dumps.empty() ? json::object() : run.dumps.front();
}

std::string Aim(glm::vec2 p) {
    std::ostringstream s;
    s << "aim " << p.x << " " << p.y << "\n";
    return s.str();
}

// Every script lets the scene load and settle for 5 frames, then starts the figures afresh.
const char* kWarmUp = "frames 5\nrestart-perf\n";

std::string StandingScript() {
    int n = 0;
    std::string s = kWarmUp;
    for (int i = 0; i < 10; ++i) s += "wait 1\n" + Dump(n);
    return s;
}

std::string OneShotScript(const char* weapon, glm::vec2 at, int seconds) {
    int n = 0;
    std::string s = "frames 5\ngive " + std::string(weapon) + " 1\nselect " + weapon + "\n" + Aim(at) + "restart-perf\nfire\n";
    for (int i = 0; i < seconds; ++i) s += "wait 1\n" + Dump(n);
    return s;
}

std::string SoakScript(const json& probe) {
    // Anywhere over the built-up area.
    float xMin = 1e9f, xMax = -1e9f, zMin = 1e9f, zMax = -1e9f;
    for (const Site& b : Buildings(probe)) {
        xMin = std::min(xMin, b.at.x);
        xMax = std::max(xMax, b.at.x);
        zMin = std::min(zMin, b.at.y);
        zMax = std::max(zMax, b.at.y);
    }
    if (xMin > xMax) xMin = zMin = -150.0f, xMax = zMax = 150.0f;
    Random::InitState(99);
    int n = 0;
    std::string s = std::string(kWarmUp) + "give BombLarge1x " + std::to_string(kSoakSeconds) + "\nselect BombLarge1x\n";
    for (int second = 1; second <= kSoakSeconds; ++second) {
        s += Aim({Random::Range(xMin, xMax), Random::Range(zMin, zMax)}) + "fire\nwait 1\n";
        if (second % kSoakDumpEvery == 0) s += Dump(n);
    }
    return s;
}

Run RunScenario(const std::string& scenario, const char* city, bool render) {
    if (scenario == "standing") return Play(scenario, city, StandingScript(), render);
    if (scenario == "triple") return Play(scenario, city, OneShotScript("BombLarge3x", DensestPoint(Probe(city)), 15), render);
    if (scenario == "tsar") return Play(scenario, city, OneShotScript("BombTsar", Centre(Probe(city)), 25), render);
    if (scenario == "tsar-dense") return Play(scenario, city, OneShotScript("BombTsar", DensestPoint(Probe(city)), 25), render);
    if (scenario == "antimatter")
        return Play(scenario, city, OneShotScript("BombAntimatter", DensestPoint(Probe(city)), 25), render);
    return Play(scenario, city, SoakScript(Probe(city)), render);
}

double Number(const json& state, const char* group, const char* key) {
    return state.contains(group) && state[group].contains(key) ? state[group][key].get<double>() : 0.0;
}

void PrintHeader() {
    std::printf("%-10s %-9s %8s %8s %8s %8s %7s %7s %9s %6s %7s\n", "scenario", "scene", "frame50", "frame99", "phys50",
                "phys99", "awake", "bodies", "particles", "draws", "peakMB");
}

// Percentiles and peaks are since the run's start (the last dump holds them all); bodies are
// the most seen in any dump.
void PrintRun(const Run& run, bool render) {
    if (run.dumps.empty()) {
        std::printf("%-10s %-9s (no figures: the run failed with %d)\n", run.scenario.c_str(), run.scene.c_str(), run.exitCode);
        return;
    }
    const json& last = run.dumps.back();
    int bodies = 0;
    for (const json& d : run.dumps) bodies = std::max(bodies, d["physics"]["bodies"].get<int>());
    char draws[16] = "-";
    if (render) std::snprintf(draws, sizeof draws, "%d", static_cast<int>(Number(last, "perf", "drawCallsPeak")));
    std::printf("%-10s %-9s %8.3f %8.3f %8.3f %8.3f %7d %7d %9d %6s %7.1f%s\n", run.scenario.c_str(), run.scene.c_str(),
                Number(last, "perf", "frameP50"), Number(last, "perf", "frameP99"), Number(last, "perf", "physicsP50"),
                Number(last, "perf", "physicsP99"), static_cast<int>(Number(last, "perf", "awakePeak")), bodies,
                static_cast<int>(Number(last, "perf", "particlesPeak")), draws, run.peakMB,
                run.exitCode == 0 ? "" : "  (the run failed)");
}

// Memory at minutes 1, 5 and 10, the objects alive then, errors logged, and how the game
// answered at the end: the mean frame over the last second.
void PrintSoak(const Run& run) {
    auto at = [&](int minute) -> const json* {
        const size_t i = static_cast<size_t>(minute * 60 / kSoakDumpEvery - 1);
        return i < run.dumps.size() ? &run.dumps[i] : nullptr;
    };
    std::printf("%-9s", run.scene.c_str());
    for (int minute : {1, 5, 10}) {
        const json* d = at(minute);
        if (!d) {
            std::printf("  min %2d: (no dump)", minute);
            continue;
        }
        std::printf("  min %2d: rss %6.1f heap %6.1f objects %6d", minute, Number(*d, "memory", "rssMB"),
                    Number(*d, "memory", "heapMB"), (*d)["objects"]["total"].get<int>());
    }
    if (const json* end = at(kSoakSeconds / 60)) {
        const double frame = Number(*end, "frameMs", "logic") + Number(*end, "frameMs", "physics") + Number(*end, "frameMs", "render");
        std::printf("  errors %d  last-second frame %.2f ms", (*end)["errors"].get<int>(), frame);
    }
    std::printf("\n");
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> scenarios;
    std::vector<const char*> cities;
    bool render = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--render") {
            render = true;
        } else if (arg == "--city" && i + 1 < argc) {
            cities.push_back(argv[++i]);
        } else if (arg == "all") {
            scenarios.assign(std::begin(kScenarios), std::end(kScenarios));
        } else if (std::find(std::begin(kScenarios), std::end(kScenarios), arg) != std::end(kScenarios)) {
            scenarios.push_back(arg);
        } else {
            scenarios.clear();
            break;
        }
    }
    if (scenarios.empty()) {
        std::fprintf(stderr, "usage: scenario_bench standing|triple|tsar|tsar-dense|antimatter|soak|all ... [--city NAME] [--render]\n");
        return 2;
    }
    if (cities.empty()) cities.assign(std::begin(kCities), std::end(kCities));

    std::vector<Run> runs;
    for (const std::string& scenario : scenarios)
        for (const char* city : cities) runs.push_back(RunScenario(scenario, city, render));
    fs::remove_all(WorkDir());

    PrintHeader();
    bool failed = false;
    for (const Run& run : runs) {
        PrintRun(run, render);
        failed |= run.exitCode != 0;
    }
    if (std::find(scenarios.begin(), scenarios.end(), "soak") != scenarios.end()) {
        std::printf("\nsoak memory in MB (resident, allocator in use) and objects alive:\n");
        for (const Run& run : runs)
            if (run.scenario == "soak") PrintSoak(run);
    }
    return failed ? 1 : 0;
}
