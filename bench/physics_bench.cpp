// Physics benchmarks: a collapsing-buildings scene stepped through the engine and the same scene
// written directly against Bullet, plus the costs of area queries, rays and a standing city.
// Prints each figure and, at the end, the engine's ratio to raw Bullet per scene size.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kCollapseSteps = 50;  // one second of collapse after the blast
// A building: four walls of 5 bricks by 25 rows around a 5 m room, 500 bricks in all.
constexpr int kBricksPerRow = 5;
constexpr int kRows = 25;
constexpr int kBuildingBricks = 4 * kBricksPerRow * kRows;
const glm::vec3 kBrick{1.0f, 0.5f, 0.5f};  // metres; long side along the wall
constexpr float kBlastForce = 400.0f;      // N·s at the centre
constexpr float kBlastRadius = 8.0f;
constexpr float kBlastUp = 1.0f;
constexpr float kSpacing = 20.0f;  // metres between building centres

struct Brick {
    glm::vec3 position;
    bool alongX;  // wall runs along X (else along Z, turned 90 degrees)
};

glm::vec3 BuildingCenter(int b) { return {(b % 4) * kSpacing, 0.0f, (b / 4) * kSpacing}; }

std::vector<Brick> Bricks(int count) {
    std::vector<Brick> bricks;
    const float half = kBricksPerRow * kBrick.x * 0.5f;
    for (int b = 0; b * kBuildingBricks < count; ++b) {
        const glm::vec3 c = BuildingCenter(b);
        for (int row = 0; row < kRows; ++row) {
            const float y = kBrick.y * (row + 0.5f);
            for (int i = 0; i < kBricksPerRow; ++i) {
                const float along = -half + kBrick.x * (i + 0.5f) + (row % 2 ? 0.25f : 0.0f);
                bricks.push_back({c + glm::vec3(along, y, -half), true});
                bricks.push_back({c + glm::vec3(along - 0.25f, y, half), true});
                bricks.push_back({c + glm::vec3(-half, y, along - 0.25f), false});
                bricks.push_back({c + glm::vec3(half, y, along), false});
            }
        }
    }
    bricks.resize(static_cast<size_t>(count));
    return bricks;
}

glm::vec3 BlastPoint(const Brick& brick) {
    const int b = static_cast<int>(std::lround(brick.position.x / kSpacing)) + 4 * static_cast<int>(std::lround(brick.position.z / kSpacing));
    return BuildingCenter(b) + glm::vec3(0.0f, 2.0f, 0.0f);
}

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
            const glm::vec3 at = BlastPoint({rb->position(), true});
            rb->AddExplosionForce(kBlastForce, at, kBlastRadius, kBlastUp, ForceMode::Impulse);
        }
    }
};

// ---------------------------------------------------------------------------------------------
// Directly against Bullet: the same bricks, the same settings, poses written to an array as a
// game would for drawing.

struct RawScene {
    struct Motion final : btMotionState {
        btTransform* out;
        btTransform pose;
        void getWorldTransform(btTransform& t) const override { t = pose; }
        void setWorldTransform(const btTransform& t) override { *out = pose = t; }
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btBoxShape brickShape{btVector3(kBrick.x, kBrick.y, kBrick.z) * 0.5f};
    std::unique_ptr<btCollisionObject> ground;
    std::vector<std::unique_ptr<Motion>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btTransform> poses;

    explicit RawScene(int count) {
        // Surfaces average their friction, as in the engine (Bullet multiplies by default).
        gCalculateCombinedFrictionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
            return (a->getFriction() + b->getFriction()) * 0.5f;
        };
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(&groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(30, -0.5f, 30)));
        ground->setFriction(0.6f);
        ground->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(ground.get());
        brickShape.setMargin(std::min(0.04f, 0.25f * kBrick.y * 0.5f));
        btVector3 inertia;
        brickShape.calculateLocalInertia(1.0f, inertia);
        const std::vector<Brick> bricks = Bricks(count);
        poses.resize(bricks.size());
        const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
        for (size_t i = 0; i < bricks.size(); ++i) {
            auto motion = std::make_unique<Motion>();
            motion->out = &poses[i];
            btQuaternion turn = bricks[i].alongX ? btQuaternion::getIdentity() : btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI);
            motion->pose = btTransform(turn, btVector3(bricks[i].position.x, bricks[i].position.y, bricks[i].position.z));
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, motion.get(), &brickShape, inertia);
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = 0.2f;
            info.m_angularSleepingThreshold = 0.25f;
            info.m_angularDamping = angularDamping;
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            motions.push_back(std::move(motion));
            bodies.push_back(std::move(body));
        }
        world.stepSimulation(kStep, 0);
    }

    ~RawScene() {
        for (auto& body : bodies) world.removeRigidBody(body.get());
        world.removeCollisionObject(ground.get());
    }

    // The same blast: the impulse falls off with the distance to the brick's nearest point and
    // pushes from the lowered centre towards that point, applied there.
    void Blast() {
        const btVector3 half = brickShape.getHalfExtentsWithMargin();
        for (auto& body : bodies) {
            const btTransform& pose = body->getWorldTransform();
            const glm::vec3 at = BlastPoint({{pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z()}, true});
            const btVector3 blast(at.x, at.y, at.z);
            btVector3 local = pose.invXform(blast);
            local.setMax(-half);
            local.setMin(half);
            const btVector3 nearest = pose(local);
            const float d = (nearest - blast).length();
            if (d > kBlastRadius) continue;
            const btVector3 dir = (nearest - (blast - btVector3(0, kBlastUp, 0))).normalized();
            body->applyImpulse(dir * (kBlastForce * (1.0f - d / kBlastRadius)), nearest - body->getCenterOfMassPosition());
            body->activate(true);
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

// The engine and raw Bullet take turns on the same scene, so that both see the same load on a
// shared machine; the fastest of each stands for its cost (slower runs measured others too).
void BM_Collapse(benchmark::State& state) {
    LogCapture quiet;
    const int bodies = static_cast<int>(state.range(0));
    double engine = 1e9, raw = 1e9;
    for (auto _ : state) {
        engine = std::min(engine, CollapseSeconds<EngineScene>(bodies, [](EngineScene& s) { s.world.Step(kStep); }));
        raw = std::min(raw, CollapseSeconds<RawScene>(bodies, [](RawScene& s) { s.world.stepSimulation(kStep, 0); }));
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

BENCHMARK_MAIN();
