// City benchmarks: loading each city scene, a frame (logic and physics, no rendering) with the
// whole city standing, and the physics steps while a large triple bomb brings down the densest
// block of Bayport. Each prints its figure (the main thread's processor time) and its ratio to
// the budget; the blast's to the raw-Bullet reference measured beside it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/BrickCollapse.h"
#include "common/Results.h"
#include "content/Content.h"
#include "content/buildings/CityDirectory.h"
#include "content/sounds/SoundBank.h"
#include "engine/CpuTime.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/World.h"
#include "engine/Template.h"
#include "frame/GameData.h"

namespace {
constexpr double kLoadBudgetMs = 500.0;
constexpr double kFrameBudgetMs = 0.3;     // a standing frame, p50
constexpr double kTripleBudgetRatio = 0.6;  // the triple bomb's physics p99 over the raw-Bullet reference
const char* kCities[] = {"Bayport", "Ironvale"};

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    Preferences::Open((std::filesystem::temp_directory_path() / "rubble-city-bench").string());
    std::string error;
    if (!GameData::Load(RUBBLE_DATA_DIR, error)) Debug::LogError(error);
    SoundBank::Register();
    Content::RegisterAll();
}

// Processor time of this thread since `since` (CpuTime::ThreadMs), as the game's own figures.
double Ms(double since) { return CpuTime::ThreadMs() - since; }

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// From LoadScene to the end of the first frame of the new scene (proxies make their copies then).
void BM_CityLoad(benchmark::State& state) {
    Prepare();
    const char* city = kCities[state.range(0)];
    double total = 0.0;
    for (auto _ : state) {
        World world;
        const double start = CpuTime::ThreadMs();
        world.LoadScene(city);
        world.Step(0.02);
        world.Step(0.02);
        total += Ms(start);
    }
    const double ms = total / static_cast<double>(state.iterations());
    state.SetLabel(city);
    state.counters["ms"] = ms;
    state.counters["ratio_to_budget"] = ms / kLoadBudgetMs;
}

// One frame of 0.02 s (one fixed step, logic and physics) once the city has settled.
void BM_CityStandingFrame(benchmark::State& state) {
    Prepare();
    World world;
    world.LoadScene(kCities[state.range(0)]);
    for (int i = 0; i < 100; ++i) world.Step(0.02);
    double total = 0.0;
    for (auto _ : state) {
        const double start = CpuTime::ThreadMs();
        world.Step(0.02);
        total += Ms(start);
    }
    const double ms = total / static_cast<double>(state.iterations());
    state.SetLabel(kCities[state.range(0)]);
    state.counters["ms"] = ms;
    state.counters["ratio_to_budget"] = ms / kFrameBudgetMs;
}

// Three large blasts 20 m apart along the densest block (Bayport's towers and offices round the
// main crossing), then 4 s of collapse: the physics time of every step.
void BM_TripleLargeBombOnDensestBlock(benchmark::State& state) {
    Prepare();
    std::vector<double> steps;
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        world.LoadScene("Bayport");
        for (int i = 0; i < 10; ++i) world.Step(0.02);
        state.ResumeTiming();
        const Template* blast = Templates::Find("ExplosionLarge");
        for (float x : {-30.0f, -10.0f, 10.0f}) Instantiate(*blast, {x, 14.0f, -25.0f}, glm::quat(1, 0, 0, 0));
        for (int i = 0; i < 200; ++i) {
            world.Step(0.02);
            steps.push_back(world.physicsMsLastFrame());
        }
    }
    const double p50 = Percentile(steps, 0.5), p99 = Percentile(steps, 0.99);
    // The reference, measured here so that it sees the machine as the blast did.
    double reference = BrickCollapse::RawBulletStepMs(2000);
    for (int i = 0; i < 2; ++i) reference = std::min(reference, BrickCollapse::RawBulletStepMs(2000));
    state.counters["physics_p50_ms"] = p50;
    state.counters["physics_p99_ms"] = p99;
    state.counters["reference_ms"] = reference;
    state.counters["p99_ratio_to_reference"] = p99 / reference;
    state.counters["ratio_to_budget"] = p99 / reference / kTripleBudgetRatio;
}
}  // namespace

BENCHMARK(BM_CityLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CityStandingFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TripleLargeBombOnDensestBlock)->Unit(benchmark::kMillisecond)->Iterations(2);
int main(int argc, char** argv) { return BenchResults::RunGoogleBenchmarks(argc, argv, "city_bench"); }
