// Scenario benchmarks: the game run headless under generated scripts, with figures read back
// from the state dumps. Each run is a child process of its own, so that its peak memory is its
// own. See bench/scenarios/README.md.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "common/BrickCollapse.h"
#include "common/Results.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "frame/GameData.h"
#include "frame/Saves.h"

namespace {
namespace fs = std::filesystem;
using nlohmann::json;

const char* kCities[] = {"Bayport", "Ironvale"};
const char* kScenarios[] = {"standing", "triple", "tsar", "tsar-dense", "antimatter", "soak"};
// Not a figure of speed and not in "all": what clearing a city pays, over several seeds.
const char* kClear = "clear";
constexpr int kSoakSeconds = 600;
constexpr int kSoakDumpEvery = 30;  // seconds

struct Run {
    std::string scenario, scene;
    unsigned seed = 1;
    int exitCode = 0;
    double peakMB = 0.0;     // the child's peak resident memory
    std::vector<json> dumps;  // in order
};

fs::path WorkDir() {
    static const fs::path dir = fs::temp_directory_path() / ("rubble-scenarios-" + std::to_string(getpid()));
    return dir;
}

// How the child runs besides the script: its seed, the content it reads (the shipped data
// when empty), and whether the rate-us question counts as answered already (it would pause
// the game after the first smooth nuclear explosion).
struct PlaySetup {
    unsigned seed = 1;
    std::string contentDir;
    bool rateUsAnswered = false;
};

// Runs the game on `scene` under `script` in a child process; the script's dumps are named
// dump0.json, dump1.json, ... in the run's folder.
Run Play(const std::string& scenario, const std::string& scene, const std::string& script, bool render,
         const PlaySetup& setup = {}) {
    Run run{scenario, scene, setup.seed};
    const fs::path dir = WorkDir() / scenario / scene / std::to_string(setup.seed);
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
        options.seed = setup.seed;
        options.contentDir = setup.contentDir;
        options.mute = true;
        options.width = 1280;
        options.height = 720;
        options.scene = scene;
        options.dataDir = (dir / "prefs").string();
        options.script = (dir / "script.txt").string();
        if (setup.rateUsAnswered) {
            Preferences::Open(options.dataDir);
            Saves::WriteRateUs(1);
            Preferences::Close();
        }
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

// One dump, at the end: writing the state takes a few milliseconds and leaves the caches cold
// for the frame after, which in a quiet city would be most of its slowest frames.
std::string StandingScript() {
    int n = 0;
    return std::string(kWarmUp) + "wait 10\n" + Dump(n);
}

std::string OneShotScript(const char* weapon, glm::vec2 at, int seconds) {
    int n = 0;
    std::string s = "frames 5\ngive " + std::string(weapon) + " 1\nselect " + weapon + "\n" + Aim(at) + "restart-perf\nfire\n";
    for (int i = 0; i < seconds; ++i) s += "wait 1\n" + Dump(n);
    return s;
}

// The built-up area: the rectangle of the buildings' centres (x, z); a default square when
// the city has none.
struct Area {
    glm::vec2 min, max;
};
Area BuiltUpArea(const json& probe) {
    Area a{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const Site& b : Buildings(probe)) {
        a.min = glm::min(a.min, b.at);
        a.max = glm::max(a.max, b.at);
    }
    if (a.min.x > a.max.x) a = {glm::vec2(-150.0f), glm::vec2(150.0f)};
    return a;
}

std::string SoakScript(const json& probe) {
    // Anywhere over the built-up area.
    const Area area = BuiltUpArea(probe);
    const float xMin = area.min.x, xMax = area.max.x, zMin = area.min.y, zMax = area.max.y;
    Random::InitState(99);
    int n = 0;
    std::string s = std::string(kWarmUp) + "give BombLarge1x " + std::to_string(kSoakSeconds) + "\nselect BombLarge1x\n";
    for (int second = 1; second <= kSoakSeconds; ++second) {
        s += Aim({Random::Range(xMin, xMax), Random::Range(zMin, zMax)}) + "fire\nwait 1\n";
        if (second % kSoakDumpEvery == 0) s += Dump(n);
    }
    return s;
}

// Clearing the city, as a player with every weapon might: nuclear bombs on a 3 × 3 grid over
// the built-up area, then two rounds of a large bomb aimed at every building by name, which
// finish what the blasts left.
std::string ClearScript(const json& probe) {
    const Area area = BuiltUpArea(probe);
    int n = 0;
    std::string s = std::string(kWarmUp) + "give BombNuclear 9\nselect BombNuclear\n";
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const glm::vec2 cell((static_cast<float>(i) + 0.5f) / 3.0f, (static_cast<float>(j) + 0.5f) / 3.0f);
            const glm::vec2 at = area.min + (area.max - area.min) * cell;
            s += Aim(at) + "fire\nwait 1\nwait-until nuclearAlive == false 60\n";
        }
    s += "give BombLarge1x 1000\nselect BombLarge1x\n";
    for (int round = 0; round < 2; ++round) {
        for (const json& b : probe["buildings"]["items"])
            s += "aim-building " + b["name"].get<std::string>() + "\nfire\nwait 1\n";
        s += "wait 10\n";
    }
    return s + Dump(n);
}

// The shipped content with every weapon's unlock out of reach, so that every star a building
// pays stays with the first weapon mined (an unlock drops the stars past its target) and the
// dump counts them all.
std::string UnreachableUnlocksContent() {
    const fs::path dir = WorkDir() / "content";
    if (fs::exists(dir)) return dir.string();
    fs::create_directories(dir);
    fs::copy(RUBBLE_DATA_DIR, dir, fs::copy_options::recursive);
    json weapons = json::parse(std::ifstream(dir / "weapons.json"));
    int far = 1000000;
    for (auto& [name, weapon] : weapons["weapons"].items())
        if (weapon["starsToUnlock"].get<int>() > 0) weapon["starsToUnlock"] = far++;
    std::ofstream(dir / "weapons.json") << weapons.dump(2);
    return dir.string();
}

Run RunScenario(const std::string& scenario, const char* city, bool render, unsigned seed = 1) {
    if (scenario == "standing") return Play(scenario, city, StandingScript(), render);
    if (scenario == "triple") return Play(scenario, city, OneShotScript("BombLarge3x", DensestPoint(Probe(city)), 15), render);
    if (scenario == "tsar") return Play(scenario, city, OneShotScript("BombTsar", Centre(Probe(city)), 25), render);
    if (scenario == "tsar-dense") return Play(scenario, city, OneShotScript("BombTsar", DensestPoint(Probe(city)), 25), render);
    if (scenario == "antimatter")
        return Play(scenario, city, OneShotScript("BombAntimatter", DensestPoint(Probe(city)), 25), render);
    if (scenario == "clear") return Play(scenario, city, ClearScript(Probe(city)), render, {seed, UnreachableUnlocksContent(), true});
    return Play(scenario, city, SoakScript(Probe(city)), render);
}

// What clearing each city pays, over several seeds, and what that buys at the shipped prices.
void PrintClearings(const std::vector<Run>& runs) {
    std::string error;
    if (!GameData::Load(RUBBLE_DATA_DIR, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    std::vector<WeaponData*> weapons = {&GameData::Ins().weaponDataHub.bombMedium1x,
                                        &GameData::Ins().weaponDataHub.bombLarge1x};
    for (WeaponData* w : GameData::Ins().weaponDataHub.GetWeaponArray())
        if (std::find(weapons.begin(), weapons.end(), w) == weapons.end()) weapons.push_back(w);
    std::printf("\nclearing a city (a building in five pays 1-20 coins, each pays 1-10 stars):\n");
    std::printf("%-9s %5s %9s %6s %6s\n", "scene", "seed", "destroyed", "coins", "stars");
    for (const char* city : kCities) {
        int count = 0;
        double coins = 0.0, stars = 0.0;
        for (const Run& run : runs) {
            if (run.scenario != "clear" || run.scene != city || run.dumps.empty()) continue;
            const json& d = run.dumps.back();
            const int c = d["balance"].get<int>();
            const int s = d["weapons"]["BombMedium1x"]["minedStars"].get<int>();
            std::printf("%-9s %5u %5d/%-3d %6d %6d\n", city, run.seed, d["buildings"]["destroyed"].get<int>(),
                        d["buildings"]["total"].get<int>(), c, s);
            coins += c;
            stars += s;
            ++count;
        }
        if (count == 0) continue;
        coins /= count;
        stars /= count;
        std::printf("%-9s  mean %.0f coins and %.0f stars; the coins buy", city, coins, stars);
        for (size_t i = 0; i < 2; ++i) std::printf(" %.1f %s%s", coins / weapons[i]->price, weapons[i]->name.c_str(), i ? "\n" : " or");
    }
    std::printf("an ad's %d coins buy", GameData::Ins().economy.rewardBuyCoins);
    for (const WeaponData* w : weapons) std::printf(" %d %s (%d),", GameData::Ins().economy.rewardBuyCoins / w->price, w->name.c_str(), w->price);
    std::printf("\nstars to unlock, in order:");
    int total = 0;
    for (const WeaponData* w : GameData::Ins().weaponDataHub.GetWeaponArray()) {
        total += w->starsToUnlock;
        std::printf(" %s %d (%d in all),", w->name.c_str(), w->starsToUnlock, total);
    }
    std::printf("\n");
}

double Number(const json& state, const char* group, const char* key) {
    return state.contains(group) && state[group].contains(key) ? state[group][key].get<double>() : 0.0;
}

// One scenario on one city, run `repeat` times: the quietest run (the lowest physics p99)
// stands for it, the others give the spread.
struct Result {
    std::vector<Run> runs;
    const Run* quietest = nullptr;
    double phys99Min = 0.0, phys99Max = 0.0;

    static double Phys99(const Run& run) { return run.dumps.empty() ? 1e9 : Number(run.dumps.back(), "perf", "physicsP99"); }

    void Choose() {
        quietest = nullptr;
        phys99Min = 1e9;
        phys99Max = 0.0;
        for (const Run& run : runs) {
            if (run.dumps.empty()) continue;
            const double p = Phys99(run);
            if (!quietest || p < Phys99(*quietest)) quietest = &run;
            phys99Min = std::min(phys99Min, p);
            phys99Max = std::max(phys99Max, p);
        }
    }
};

// The reference every physics figure is compared with: raw Bullet stepping 2,000 collapsing
// bricks, measured in this process between the scenarios so that it sees the machine as they
// do; the fastest measurement stands for it.
constexpr int kReferenceBricks = 2000;
struct Reference {
    std::vector<double> samples;
    void Measure() { samples.push_back(BrickCollapse::RawBulletStepMs(kReferenceBricks)); }
    double ms() const { return samples.empty() ? 0.0 : *std::min_element(samples.begin(), samples.end()); }
    double slowest() const { return samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end()); }
};

struct Row {
    std::string scenario, scene;
    bool failed = true;
    int runs = 0;
    double frame50 = 0, frame99 = 0, phys50 = 0, phys99 = 0, phys99Min = 0, phys99Max = 0, ratio = 0;
    int awake = 0, bodies = 0, particles = 0, draws = -1, destroyed = 0, standing = 0;
    double peakMB = 0;
};

// Percentiles and peaks are since the run's start (the last dump holds them all); bodies are
// the most seen in any dump.
Row Figures(const std::string& scenario, const std::string& scene, const Result& result, const Reference& reference,
            bool render) {
    Row row{scenario, scene};
    row.runs = static_cast<int>(result.runs.size());
    const Run* run = result.quietest;
    if (!run) return row;
    const json& last = run->dumps.back();
    row.failed = run->exitCode != 0;
    row.frame50 = Number(last, "perf", "frameP50");
    row.frame99 = Number(last, "perf", "frameP99");
    row.phys50 = Number(last, "perf", "physicsP50");
    row.phys99 = Number(last, "perf", "physicsP99");
    row.phys99Min = result.phys99Min;
    row.phys99Max = result.phys99Max;
    row.ratio = reference.ms() > 0.0 ? row.phys99 / reference.ms() : 0.0;
    row.awake = static_cast<int>(Number(last, "perf", "awakePeak"));
    for (const json& d : run->dumps) row.bodies = std::max(row.bodies, d["physics"]["bodies"].get<int>());
    row.particles = static_cast<int>(Number(last, "perf", "particlesPeak"));
    if (render) row.draws = static_cast<int>(Number(last, "perf", "drawCallsPeak"));
    row.destroyed = static_cast<int>(Number(last, "buildings", "destroyed"));
    row.standing = static_cast<int>(Number(last, "buildings", "standing"));
    row.peakMB = run->peakMB;
    return row;
}

void PrintHeader() {
    std::printf("%-10s %-9s %8s %8s %8s %8s %6s %13s %6s %7s %9s %6s %7s %9s\n", "scenario", "scene", "frame50", "frame99",
                "phys50", "phys99", "xref", "phys99 spread", "awake", "bodies", "particles", "draws", "peakMB", "destroyed");
}

void PrintRow(const Row& row) {
    if (row.runs == 0 || (row.failed && row.bodies == 0)) {
        std::printf("%-10s %-9s (no figures: the run failed)\n", row.scenario.c_str(), row.scene.c_str());
        return;
    }
    char draws[16] = "-";
    if (row.draws >= 0) std::snprintf(draws, sizeof draws, "%d", row.draws);
    char spread[32] = "-";
    if (row.runs > 1) std::snprintf(spread, sizeof spread, "%.2f-%.2f", row.phys99Min, row.phys99Max);
    std::printf("%-10s %-9s %8.3f %8.3f %8.3f %8.3f %6.2f %13s %6d %7d %9d %6s %7.1f %9d%s\n", row.scenario.c_str(),
                row.scene.c_str(), row.frame50, row.frame99, row.phys50, row.phys99, row.ratio, spread, row.awake, row.bodies,
                row.particles, draws, row.peakMB, row.destroyed, row.failed ? "  (the run failed)" : "");
}

BenchResults::Table ResultsTable(const std::vector<Row>& rows, const Reference& reference) {
    using BenchResults::Number;
    BenchResults::Table table;
    table.columns = {"scenario", "city", "measured_at", "runs", "frame_p50_ms", "frame_p99_ms", "physics_p50_ms",
                     "physics_p99_ms", "physics_p99_min_ms", "physics_p99_max_ms", "reference_ms", "physics_p99_ratio",
                     "awake_peak", "bodies_peak", "particles_peak", "draw_calls_peak", "peak_mb", "buildings_destroyed",
                     "buildings_standing"};
    table.keyColumns = 2;
    std::time_t now = std::time(nullptr);
    char at[16];
    std::strftime(at, sizeof at, "%H:%M", std::localtime(&now));
    for (const Row& r : rows) {
        if (r.runs == 0 || (r.failed && r.bodies == 0)) continue;
        table.rows.push_back({r.scenario, r.scene, at, std::to_string(r.runs), Number(r.frame50), Number(r.frame99),
                              Number(r.phys50), Number(r.phys99), Number(r.phys99Min), Number(r.phys99Max),
                              Number(reference.ms()), Number(r.ratio), std::to_string(r.awake), std::to_string(r.bodies),
                              std::to_string(r.particles), r.draws >= 0 ? std::to_string(r.draws) : "",
                              Number(r.peakMB, 1), std::to_string(r.destroyed), std::to_string(r.standing)});
    }
    return table;
}

// The slowest physics steps of a run with what each had to do (see StepRecord).
void PrintSpikes(const std::string& scenario, const Run& run) {
    std::printf("\n%s on %s: the slowest steps (s = seconds since the scenario began)\n", scenario.c_str(), run.scene.c_str());
    std::printf("  %6s %7s %8s %6s %6s %6s %8s %9s %9s %7s\n", "step", "s", "ms", "awake", "woken", "freed", "removed",
                "newPairs", "manifolds", "joints");
    const json& last = run.dumps.back();
    if (!last.contains("perf") || !last["perf"].contains("spikes")) return;
    for (const json& s : last["perf"]["spikes"])
        std::printf("  %6d %7.2f %8.3f %6d %6d %6d %8d %9d %9d %7d\n", s["step"].get<int>(), s["step"].get<int>() * 0.02,
                    s["ms"].get<double>(), s["awake"].get<int>(), s["woken"].get<int>(), s["freed"].get<int>(),
                    s["removed"].get<int>(), s["newPairs"].get<int>(), s["manifolds"].get<int>(), s["jointsBroken"].get<int>());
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
    bool render = false, spikes = false, clearing = false;
    int repeat = 1;
    unsigned seeds = 5;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--render") {
            render = true;
        } else if (arg == "--seeds" && i + 1 < argc) {
            seeds = static_cast<unsigned>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == kClear) {
            clearing = true;
        } else if (arg == "--spikes") {
            spikes = true;
        } else if (arg == "--repeat" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            repeat = std::atoi(argv[++i]);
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
    if (scenarios.empty() && !clearing) {
        std::fprintf(stderr,
                     "usage: scenario_bench standing|triple|tsar|tsar-dense|antimatter|soak|all ... [--city NAME] [--render] "
                     "[--repeat N] [--spikes]\n"
                     "       scenario_bench clear [--city NAME] [--seeds N]\n");
        return 2;
    }
    if (cities.empty()) cities.assign(std::begin(kCities), std::end(kCities));

    if (clearing) {
        std::vector<Run> runs;
        bool failed = false;
        for (const char* city : cities)
            for (unsigned seed = 1; seed <= seeds; ++seed) {
                runs.push_back(RunScenario(kClear, city, false, seed));
                failed |= runs.back().exitCode != 0;
            }
        fs::remove_all(WorkDir());
        PrintClearings(runs);
        return failed ? 1 : 0;
    }

    // Runs take turns (each scenario and city once, then again), with the reference measured
    // before each, so that a busy minute on the machine spreads over all of them.
    Reference reference;
    std::vector<Result> results(scenarios.size() * cities.size());
    for (int r = 0; r < repeat; ++r)
        for (size_t s = 0; s < scenarios.size(); ++s)
            for (size_t c = 0; c < cities.size(); ++c) {
                reference.Measure();
                results[s * cities.size() + c].runs.push_back(RunScenario(scenarios[s], cities[c], render));
            }
    reference.Measure();
    fs::remove_all(WorkDir());

    std::printf("reference: raw Bullet stepping %d collapsing bricks, %.3f ms a step (fastest of %zu, slowest %.3f)\n",
                kReferenceBricks, reference.ms(), reference.samples.size(), reference.slowest());
    std::printf("xref: physics p99 over the reference; figures of the quietest of %d run(s)\n\n", repeat);
    PrintHeader();
    bool failed = false;
    std::vector<Row> rows;
    for (size_t s = 0; s < scenarios.size(); ++s)
        for (size_t c = 0; c < cities.size(); ++c) {
            Result& result = results[s * cities.size() + c];
            result.Choose();
            rows.push_back(Figures(scenarios[s], cities[c], result, reference, render));
            PrintRow(rows.back());
            for (const Run& run : result.runs) failed |= run.exitCode != 0;
        }
    if (std::find(scenarios.begin(), scenarios.end(), "soak") != scenarios.end()) {
        std::printf("\nsoak memory in MB (resident, allocator in use) and objects alive:\n");
        for (size_t s = 0; s < scenarios.size(); ++s)
            for (size_t c = 0; c < cities.size(); ++c)
                if (scenarios[s] == "soak" && results[s * cities.size() + c].quietest)
                    PrintSoak(*results[s * cities.size() + c].quietest);
    }
    if (spikes)
        for (size_t s = 0; s < scenarios.size(); ++s)
            for (size_t c = 0; c < cities.size(); ++c)
                if (const Run* run = results[s * cities.size() + c].quietest) PrintSpikes(scenarios[s], *run);
    std::printf("\n");
    if (!BenchResults::Save("scenario_bench", ResultsTable(rows, reference))) failed = true;
    return failed ? 1 : 0;
}
