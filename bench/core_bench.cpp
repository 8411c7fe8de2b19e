// Engine core costs: instantiating a template, a frame of idle components, Ref checks and a
// preferences write. Each reports its figure and its ratio to a baseline or budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "common/Results.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Preferences.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "engine/World.h"

namespace {

struct Idle : Component {
    int value = 0;
};

struct Ticking : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

// 200 objects: a root, 20 groups of 9 children each under 20 group nodes, one component each.
const Template& BigTemplate() {
    static const Template& t = Templates::Register("bench.200", [](GameObject& root) {
        for (int g = 0; g < 20; ++g) {
            GameObject* group = GameObject::Create("group", root.transform());
            group->AddComponent<Idle>();
            for (int i = 0; i < 9; ++i) GameObject::Create("piece", group->transform())->AddComponent<Idle>();
        }
    });
    return t;
}

void BM_Instantiate200(benchmark::State& state) {
    World world;
    const Template& t = BigTemplate();
    for (auto _ : state) {
        GameObject* copy = Instantiate(t, {0, 0, 0}, Math::identity);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(world.objectCount() + 201);
}
BENCHMARK(BM_Instantiate200)->Unit(benchmark::kMicrosecond);

// One frame (logic only, no physics bodies) with 50,000 idle components and 100 ticking ones:
// the budget for a whole city standing is 0.3 ms (p50).
void BM_FrameWith50kIdleComponents(benchmark::State& state) {
    World world;
    for (int i = 0; i < 50000; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    for (int i = 0; i < 100; ++i) GameObject::Create("tick")->AddComponent<Ticking>();
    world.Step(0.02f);
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) world.Step(0.02f);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() /
                      static_cast<double>(state.iterations());
    state.counters["ofBudget0.3ms"] = ms / 0.3;
}
BENCHMARK(BM_FrameWith50kIdleComponents)->Unit(benchmark::kMicrosecond);

// Reading 10,000 live Refs against reading the raw pointers.
void BM_RefCheck(benchmark::State& state) {
    World world;
    std::vector<Ref<Idle>> refs;
    for (int i = 0; i < 10000; ++i) refs.emplace_back(GameObject::Create("o")->AddComponent<Idle>());
    for (auto _ : state) {
        int sum = 0;
        for (const Ref<Idle>& r : refs)
            if (Idle* c = r.get()) sum += c->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RefCheck);

void BM_RawPointerBaseline(benchmark::State& state) {
    World world;
    std::vector<Idle*> ptrs;
    for (int i = 0; i < 10000; ++i) ptrs.push_back(GameObject::Create("o")->AddComponent<Idle>());
    for (auto _ : state) {
        int sum = 0;
        for (Idle* c : ptrs)
            if (c) sum += c->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_RawPointerBaseline);

// One write-through preferences write (the design figure is about 20 µs).
void BM_PreferencesWrite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "rubble-bench-prefs";
    std::filesystem::remove_all(dir);
    Preferences::Open(dir.string());
    int32_t value = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) Preferences::SetInt("Balance", ++value);
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() /
                      static_cast<double>(state.iterations());
    state.counters["ofDesign20us"] = us / 20.0;
    Preferences::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferencesWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return BenchResults::RunGoogleBenchmarks(argc, argv, "core_bench"); }
