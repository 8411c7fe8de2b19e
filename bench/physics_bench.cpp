// Physics benchmarks: a collapsing-buildings scene stepped through the engine and the same scene
// written directly against Bullet, plus the costs of area queries, rays and a standing city.
// Prints each figure and, at the end, the engine's ratio to raw Bullet per scene size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "common/BrickCollapse.h"
#include "common/Results.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {
using namespace BrickCollapse;

// ---------------------------------------------------------------------------------------------
// Through the engine

struct EngineScene {
    World world;
    std::vector<Rigidbody*> bodies;

    explicit EngineScene(int count, bool kinematic = false) {
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->SetPosition({30, -0.5f, 30});
        ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
        for (const Brick& brick : Bricks(count)) {
            GameObject* o = GameObject::Create("Brick");
            o->transform()->SetPosition(brick.position);
            if (!brick.alongX) o->transform()->SetEulerAngles({0, 90, 0});
            auto* rb = o->AddComponent<Rigidbody>();
            rb->SetIsKinematic(kinematic);
            // Raw Bullet has no spin limit; lift it so that both scenes move alike (the clamp
            // itself still runs).
            rb->SetMaxAngularVelocity(1e4f);
            o->AddComponent<BoxCollider>()->SetSize(kBrick);
            bodies.push_back(rb);
        }
        world.Step(kStep);
    }

    void Blast() {
        for (Rigidbody* rb : bodies) {
            const glm::vec3 at = BlastPoint(rb->position());
            rb->AddExplosionForce(kBlastForce, at, kBlastRadius, kBlastUp, ForceMode::Impulse);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Benchmarks

// One collapse: the scene is built and blasted untimed, then kCollapseSteps steps are timed.
template <typename Scene, typename Step>
double CollapseSeconds(int bodies, Step step) {
    auto scene = std::make_unique<Scene>(bodies);
    scene->Blast();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kCollapseSteps; ++i) step(*scene);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Raw Bullet doing the engine's work: as many solver passes as the engine gives contacts.
struct RawBulletSameWork : RawBulletScene {
    explicit RawBulletSameWork(int count) : RawBulletScene(count, PhysicsWorld::kContactPasses) {}
};

// The engine and raw Bullet take turns on the same scene, so that both see the same load on a
// shared machine; the fastest of each stands for its cost (slower runs measured others too).
void BM_Collapse(benchmark::State& state) {
    LogCapture quiet;
    const int bodies = static_cast<int>(state.range(0));
    double engine = 1e9, raw = 1e9;
    for (auto _ : state) {
        engine = std::min(engine, CollapseSeconds<EngineScene>(bodies, [](EngineScene& s) { s.world.Step(kStep); }));
        raw = std::min(raw, CollapseSeconds<RawBulletSameWork>(bodies, [](RawBulletSameWork& s) { s.Step(); }));
    }
    state.counters["engine_ms"] = engine * 1e3 / kCollapseSteps;
    state.counters["bullet_ms"] = raw * 1e3 / kCollapseSteps;
    state.counters["ratio"] = engine / raw;
}

// One OverlapSphere of radius 20 among 2,000 resting bricks, centred on a building.
void BM_OverlapSphere20(benchmark::State& state) {
    LogCapture quiet;
    EngineScene scene(2000, true);
    std::vector<Collider*> found;
    for (auto _ : state) {
        Physics::OverlapSphere({10, 2, 10}, 20.0f, found);
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["colliders"] = static_cast<double>(found.size());
}

// 1,000 rays of up to 100 m through the same scene, downwards and sideways.
void BM_Raycast1000(benchmark::State& state) {
    LogCapture quiet;
    EngineScene scene(2000, true);
    Random::InitState(7);
    std::vector<std::pair<glm::vec3, glm::vec3>> rays;
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 origin(Random::Range(-10.0f, 70.0f), Random::Range(1.0f, 30.0f), Random::Range(-10.0f, 30.0f));
        const glm::vec3 dir = i % 2 ? glm::vec3(0, -1, 0) : glm::normalize(glm::vec3(Random::Range(-1.0f, 1.0f), -0.2f, Random::Range(-1.0f, 1.0f)));
        rays.emplace_back(origin, dir);
    }
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        RaycastHit hit;
        for (const auto& [origin, dir] : rays) hits += Physics::Raycast(origin, dir, hit, 100.0f);
    }
    state.counters["hits"] = hits;
}

// A frame (one fixed step and the rest of the frame) with 8,000 kinematic bricks standing,
// asleep, on the ground: what a standing city costs.
void BM_StandingCityFrame(benchmark::State& state) {
    LogCapture quiet;
    EngineScene scene(static_cast<int>(state.range(0)), true);
    for (int i = 0; i < 10; ++i) scene.world.Step(kStep);
    for (auto _ : state) scene.world.Step(kStep);
}

// Destroying every brick of a collapsed scene in one frame (debris clean-up, a scene unload).
void BM_DestroyCollapsed(benchmark::State& state) {
    LogCapture quiet;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<EngineScene>(static_cast<int>(state.range(0)));
        scene->Blast();
        for (int i = 0; i < kCollapseSteps; ++i) scene->world.Step(kStep);
        for (Rigidbody* rb : scene->bodies) Destroy(rb->gameObject());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene->world.EndFrame();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["ms"] = seconds * 1e3 / static_cast<double>(state.iterations());
}

// A standing city of kinematic bricks that a blast loosens: 200 bricks turn dynamic in each of
// 20 steps (as damaged segments do), timed with the steps they fall in.
void BM_LoosenKinematic(benchmark::State& state) {
    LogCapture quiet;
    double seconds = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<EngineScene>(static_cast<int>(state.range(0)), true);
        for (int i = 0; i < 5; ++i) scene->world.Step(kStep);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int step = 0; step < 20; ++step) {
            for (int i = 0; i < 200; ++i) scene->bodies[static_cast<size_t>(step * 200 + i) % scene->bodies.size()]->SetIsKinematic(false);
            scene->world.Step(kStep);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["ms_per_step"] = seconds * 1e3 / 20 / static_cast<double>(state.iterations());
}

BENCHMARK(BM_LoosenKinematic)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DestroyCollapsed)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Collapse)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_OverlapSphere20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StandingCityFrame)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return BenchResults::RunGoogleBenchmarks(argc, argv, "physics_bench"); }
