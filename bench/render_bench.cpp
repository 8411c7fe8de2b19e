// Renderer costs on a test city: 3,000 boxes in 40 materials on a terrain with its apron, 5,000 live
// particles, seen from a game camera high above and pitched 50 degrees down (1280 x 720,
// offscreen). Reports draw calls, instances and particles drawn (budget: at most 300 draw
// calls), the CPU milliseconds of culling, batching and packing (independent of the GPU),
// and the wall milliseconds of a whole frame on this machine's software GL.
//
//   render_bench [--screenshot FILE] [--quality N] [benchmark flags]
// --screenshot writes a picture of the scene and exits, to look at what is measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/Results.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Random.h"
#include "engine/TerrainData.h"
#include "engine/World.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Terrain.h"

namespace {

constexpr int kBoxes = 3000;
constexpr int kMaterials = 40;
constexpr int kParticleSystems = 25;
constexpr int kDrawCallBudget = 300;

int quality = 0;

struct City {
    std::unique_ptr<World> world;
    Camera* camera = nullptr;
};

// glossKinds: how many of the 40 materials differ in more than colour (each kind is a batch).
void BuildCity(City& city, int glossKinds = 4) {
    city.world = std::make_unique<World>();
    Random::InitState(7);  // the same layout on every run
    QualitySettings::SetQualityLevel(quality);
    RenderSettings::fog = true;
    RenderSettings::fogColor = RenderSettings::skyHorizonColor;
    RenderSettings::fogDensity = 0.0025f;

    GameObject* sunObject = GameObject::Create("sun");
    sunObject->transform()->SetRotation(Math::Euler(40.0f, 130.0f, 0.0f));
    Light* sun = sunObject->AddComponent<Light>();
    sun->color = {1.0f, 0.95f, 0.85f, 1.0f};
    sun->shadows = LightShadows::Soft;
    sun->shadowStrength = 0.8f;

    // Terrain: 300 x 300 units of grass with paved blocks.
    auto data = std::make_shared<TerrainData>(129, glm::vec3(300, 20, 300), 128, 3);
    TerrainData::Grid3 paint(128, std::vector<std::vector<float>>(128, std::vector<float>(3, 0.0f)));
    for (int z = 0; z < 128; ++z)
        for (int x = 0; x < 128; ++x) {
            const bool road = (x % 16) < 3 || (z % 16) < 3;
            paint[z][x][road ? 1 : 0] = 1.0f;
        }
    data->SetAlphamaps(0, 0, paint);
    GameObject* ground = GameObject::Create("terrain");
    ground->transform()->SetPosition({-150, 0, -150});
    Terrain* terrain = ground->AddComponent<Terrain>(data);
    terrain->layers = {{nullptr, {0.36f, 0.47f, 0.27f, 1}, {8, 8}},
                       {nullptr, {0.33f, 0.33f, 0.35f, 1}, {8, 8}},
                       {nullptr, {0.15f, 0.13f, 0.12f, 1}, {8, 8}}};
    terrain->apronReach = 800.0f;  // the ground goes on to the far plane, as in the cities

    // 40 materials: shades of concrete, brick, sandstone and glass, in four kinds of gloss.
    const glm::vec3 families[4] = {{0.62f, 0.62f, 0.60f}, {0.58f, 0.32f, 0.24f}, {0.76f, 0.68f, 0.52f}, {0.40f, 0.50f, 0.58f}};
    std::vector<MaterialPtr> materials;
    for (int m = 0; m < kMaterials; ++m) {
        auto material = Material::Create("Standard");
        const float shade = 0.8f + 0.35f * Random::value();
        material->SetColor(glm::vec4(families[m % 4] * shade, 1.0f));
        material->SetFloat("_Glossiness", 0.1f + 0.8f * static_cast<float>(m % glossKinds) / static_cast<float>(glossKinds));
        materials.push_back(material);
    }
    // Buildings on the blocks between the roads, each a stack of storey boxes.
    const MeshPtr& cube = Primitives::Cube();
    int placed = 0;
    for (uint32_t b = 0; placed < kBoxes; ++b) {
        const int bx = static_cast<int>(b % 16), bz = static_cast<int>(b / 16 % 16);
        const int slot = static_cast<int>(b / 256);
        const glm::vec2 corner(-150.0f + bx * 18.75f + 4.5f + (slot % 2) * 6.5f, -150.0f + bz * 18.75f + 4.5f + (slot / 2 % 2) * 6.5f);
        const int storeys = 2 + static_cast<int>(Random::value() * 8.0f);
        const MaterialPtr& material = materials[b % kMaterials];
        for (int s = 0; s < storeys && placed < kBoxes; ++s, ++placed) {
            GameObject* box = GameObject::Create("storey");
            box->transform()->SetPosition({corner.x + 2.5f, 1.5f + s * 3.0f, corner.y + 2.5f});
            box->transform()->SetLocalScale({5.0f - 0.1f * (s % 2), 3.0f, 5.0f - 0.1f * (s % 2)});
            box->AddComponent<MeshFilter>(cube);
            box->AddComponent<MeshRenderer>(material);
        }
    }

    // Smoke columns and fires over the city, filled up to 200 particles each.
    auto smoke = Material::Create("Particles/Lit");
    auto fire = Material::Create("Particles/Additive");
    for (int p = 0; p < kParticleSystems; ++p) {
        GameObject* object = GameObject::Create("smoke");
        object->transform()->SetPosition({-120.0f + 240.0f * Random::value(), 2.0f, -120.0f + 240.0f * Random::value()});
        object->transform()->SetRotation(Math::Euler(-90.0f, 0.0f, 0.0f));
        ParticleSystem* ps = object->AddComponent<ParticleSystem>();
        const bool isFire = p % 3 == 0;
        ps->main.startLifetime = 5.0f;
        ps->main.startSpeed = MinMaxCurve::Between(2.0f, 4.0f);
        ps->main.startSize = MinMaxCurve::Between(2.0f, 4.0f);
        ps->main.startColor = isFire ? MinMaxGradient(glm::vec4(1.0f, 0.55f, 0.2f, 0.6f)) : MinMaxGradient(glm::vec4(0.35f, 0.35f, 0.37f, 0.8f));
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        ps->emission.rateOverTime = 40.0f;
        ps->shape.shapeType = ParticleSystemShapeType::Cone;
        ps->shape.radius = 1.5f;
        ps->shape.angle = 15.0f;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = Gradient({{glm::vec3(1.0f), 0.0f}, {glm::vec3(1.0f), 1.0f}}, {{0.0f, 0.0f}, {1.0f, 0.15f}, {0.0f, 1.0f}});
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0.0f, 0.6f, 1.0f, 2.0f));
        ps->renderer.material = isFire ? fire : smoke;
        ps->Simulate(5.0f);
        ps->Play();
    }

    GameObject* cameraObject = GameObject::Create("camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0.0f, 110.0f, -150.0f});
    cameraObject->transform()->SetRotation(Math::Euler(50.0f, 0.0f, 0.0f));
    city.camera = cameraObject->AddComponent<Camera>();
    city.camera->farClipPlane = 800.0f;
    city.world->Step(0.02f);
}

bool OpenDisplay() {
    if (Display::isOpen()) return true;
    return Display::Open(DisplayMode::Headless, 1280, 720);
}

void Report(benchmark::State& state, const RenderStats& stats) {
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["shadowDraws"] = stats.shadowDrawCalls;
    state.counters["instances"] = stats.instances;
    state.counters["particles"] = stats.particles;
    state.counters["drawCallsVsBudget"] = static_cast<double>(stats.drawCalls + stats.shadowDrawCalls) / kDrawCallBudget;
}

// Culling, batching and packing a frame of the city without GL: the CPU cost that does not
// depend on the GPU, and the draws the frame makes. The argument is how many of the 40
// materials differ in more than colour: 4 (the usual case) or all 40 (the worst).
void BM_PrepareCityFrame(benchmark::State& state) {
    City city;
    BuildCity(city, static_cast<int>(state.range(0)));
    RenderStats stats;
    for (auto _ : state) stats = Renderer::PrepareFrame();
    Report(state, stats);
    city.world.reset();
}
BENCHMARK(BM_PrepareCityFrame)->Arg(4)->Arg(40)->Unit(benchmark::kMillisecond);

// A whole frame of the city drawn by this machine's software GL (wall time includes its
// rasterising threads; prepareMs is the renderer's own CPU share).
void BM_RenderCityFrame(benchmark::State& state) {
    if (!OpenDisplay()) {
        state.SkipWithError("no offscreen GL display");
        return;
    }
    City city;
    BuildCity(city);
    Renderer::RenderFrame();
    double prepare = 0.0;
    for (auto _ : state) {
        Renderer::RenderFrame();
        prepare += Renderer::lastFrameStats().prepareMs;
    }
    glFinish();
    Report(state, Renderer::lastFrameStats());
    state.counters["prepareMs"] = prepare / static_cast<double>(state.iterations());
    city.world.reset();
    Renderer::Shutdown();
}
BENCHMARK(BM_RenderCityFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The particle simulation alone (what runs headless too): 5,000 live particles a frame.
void BM_SimulateCityParticles(benchmark::State& state) {
    City city;
    BuildCity(city);
    for (auto _ : state) city.world->Step(1.0f / 60.0f);
    state.counters["particles"] = ParticleSystem::liveParticleCount();
    city.world.reset();
}
BENCHMARK(BM_SimulateCityParticles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    std::string screenshot;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (!std::strcmp(argv[i], "--quality") && i + 1 < argc) {
            quality = std::atoi(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (!screenshot.empty()) {
        if (!OpenDisplay()) return 1;
        City city;
        BuildCity(city);
        Renderer::RenderFrame();
        const RenderStats& stats = Renderer::lastFrameStats();
        std::printf("draw calls %d (+%d shadow), instances %d, particles %d\n", stats.drawCalls, stats.shadowDrawCalls,
                    stats.instances, stats.particles);
        const bool ok = ScreenCapture::CaptureScreenshot(screenshot);
        city.world.reset();
        Renderer::Shutdown();
        return ok ? 0 : 1;
    }
    return BenchResults::RunGoogleBenchmarks(static_cast<int>(rest.size()), rest.data(), "render_bench");
}
