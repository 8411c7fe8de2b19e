// Scenario benchmarks: the game run headless under generated scripts, with figures read back
// from the state dumps. See bench/scenarios/README.md.
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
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

struct Run {
    std::string scenario, scene;
    std::vector<json> dumps;  // in order
};

fs::path WorkDir() {
    fs::path dir = fs::temp_directory_path() / "rubble-scenarios";
    fs::create_directories(dir);
    return dir;
}

// Runs the game on `scene` under `script`; `dumpEvery` seconds a state dump is taken.
std::vector<json> Play(const std::string& scene, const std::string& script, bool render) {
    const fs::path dir = WorkDir() / scene;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script.txt") << script;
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
    const fs::path cwd = fs::current_path();
    fs::current_path(dir);
    const int code = RunApp(options);
    fs::current_path(cwd);
    if (code != 0) std::fprintf(stderr, "%s on %s exited with %d\n", script.substr(0, 40).c_str(), scene.c_str(), code);
    std::vector<json> dumps;
    for (int i = 0;; ++i) {
        std::ifstream in(dir / ("dump" + std::to_string(i) + ".json"));
        if (!in) break;
        dumps.push_back(json::parse(in));
    }
    return dumps;
}

std::string Dump(int& counter) { return "dump dump" + std::to_string(counter++) + ".json\n"; }

// Where the buildings stand closest together: the building with the most neighbours within 40.
glm::vec2 DensestPoint(const json& state) {
    const json& items = state["buildings"]["items"];
    glm::vec2 best(0.0f);
    int bestCount = -1;
    for (const json& a : items) {
        const glm::vec2 pa(a["x"].get<float>(), a["z"].get<float>());
        int count = 0;
        for (const json& b : items)
            if (glm::length(pa - glm::vec2(b["x"].get<float>(), b["z"].get<float>())) < 40.0f) ++count;
        if (count > bestCount) {
            bestCount = count;
            best = pa;
        }
    }
    return best;
}

glm::vec2 Centre(const json& state) {
    const json& items = state["buildings"]["items"];
    glm::vec2 sum(0.0f);
    for (const json& b : items) sum += glm::vec2(b["x"].get<float>(), b["z"].get<float>());
    return items.empty() ? sum : sum / static_cast<float>(items.size());
}

json Probe(const std::string& scene) {
    int n = 0;
    const std::vector<json> dumps = Play(scene, "frames 2\n" + Dump(n), false);
    return dumps.empty() ? json::object() : dumps.front();
}

std::string Aim(glm::vec2 p) {
    std::ostringstream s;
    s << "aim " << p.x << " " << p.y << "\n";
    return s.str();
}

std::string StandingScript() {
    int n = 0;
    std::string s;
    for (int i = 0; i < 10; ++i) s += "wait 1\n" + Dump(n);
    return s;
}

std::string OneShotScript(const char* weapon, glm::vec2 at, int seconds) {
    int n = 0;
    std::string s = "frames 5\ngive " + std::string(weapon) + " 1\nselect " + weapon + "\n" + Aim(at) + "fire\n";
    for (int i = 0; i < seconds; ++i) s += "wait 1\n" + Dump(n);
    return s;
}

std::string SoakScript(const json& probe) {
    // Anywhere over the built-up area.
    float xMin = 1e9f, xMax = -1e9f, zMin = 1e9f, zMax = -1e9f;
    for (const json& b : probe["buildings"]["items"]) {
        xMin = std::min(xMin, b["x"].get<float>());
        xMax = std::max(xMax, b["x"].get<float>());
        zMin = std::min(zMin, b["z"].get<float>());
        zMax = std::max(zMax, b["z"].get<float>());
    }
    if (xMin > xMax) xMin = zMin = -150.0f, xMax = zMax = 150.0f;
    Random::InitState(99);
    int n = 0;
    std::string s = "frames 5\ngive BombLarge1x 1000\nselect BombLarge1x\n";
    for (int second = 1; second <= 600; ++second) {
        s += Aim({Random::Range(xMin, xMax), Random::Range(zMin, zMax)}) + "fire\nwait 1\n";
        if (second % 30 == 0 || second == 60 || second == 300) s += Dump(n);
    }
    return s;
}

void PrintHeader() {
    std::printf("%-9s %-9s %9s %9s %9s %9s %7s %7s %9s %6s %8s\n", "scenario", "scene", "frame50", "frame99",
                "phys50", "phys99", "awake", "bodies", "particles", "draws", "peakMB");
}

void PrintRun(const Run& run) {
    if (run.dumps.empty()) {
        std::printf("%-9s %-9s (no figures: the run failed)\n", run.scenario.c_str(), run.scene.c_str());
        return;
    }
    const json& last = run.dumps.back();
    int awake = 0, bodies = 0, particles = 0, draws = 0;
    double peak = 0.0;
    for (const json& d : run.dumps) {
        awake = std::max(awake, d["physics"]["awake"].get<int>());
        bodies = std::max(bodies, d["physics"]["bodies"].get<int>());
        particles = std::max(particles, d["render"]["particles"].get<int>());
        draws = std::max(draws, d["render"]["drawCalls"].get<int>());
        peak = std::max(peak, d["memory"]["rssMB"].get<double>());
    }
    std::printf("%-9s %-9s %9.3f %9.3f %9.3f %9.3f %7d %7d %9d %6d %8.1f\n", run.scenario.c_str(), run.scene.c_str(),
                last["perf"]["frameP50"].get<double>(), last["perf"]["frameP99"].get<double>(),
                last["perf"]["physicsP50"].get<double>(), last["perf"]["physicsP99"].get<double>(), awake, bodies,
                particles, draws, peak);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: scenario_bench standing|triple|tsar|soak [--render]\n");
        return 2;
    }
    const std::string scenario = argv[1];
    const bool render = argc > 2 && std::string(argv[2]) == "--render";
    std::vector<Run> runs;
    for (const char* city : kCities) {
        Run run{scenario, city, {}};
        if (scenario == "standing") {
            run.dumps = Play(city, StandingScript(), render);
        } else if (scenario == "triple") {
            run.dumps = Play(city, OneShotScript("BombLarge3x", DensestPoint(Probe(city)), 15), render);
        } else if (scenario == "tsar") {
            run.dumps = Play(city, OneShotScript("BombTsar", Centre(Probe(city)), 25), render);
        } else if (scenario == "soak") {
            run.dumps = Play(city, SoakScript(Probe(city)), render);
        } else {
            std::fprintf(stderr, "unknown scenario '%s'\n", scenario.c_str());
            return 2;
        }
        runs.push_back(std::move(run));
    }
    PrintHeader();
    for (const Run& run : runs) PrintRun(run);
    if (scenario == "soak")
        for (const Run& run : runs) {
            auto at = [&](size_t i) { return i < run.dumps.size() ? run.dumps[i]["memory"]["rssMB"].get<double>() : 0.0; };
            // Dumps are taken every 30 s; 1 min is the 2nd, 5 min the 10th, 10 min the 20th.
            std::printf("%-9s memory MB at minute 1: %.1f  minute 5: %.1f  minute 10: %.1f  errors: %d\n", run.scene.c_str(),
                        at(1), at(9), at(19), run.dumps.empty() ? -1 : run.dumps.back()["errors"].get<int>());
        }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory of the process: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
