#include "content/templates/CarTemplates.h"

#include <algorithm>

#include "content/art/MeshBuilder.h"
#include "content/effects/ParticleLooks.h"
#include "damage/DamageCar.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/GameData.h"
#include "frame/Layers.h"
#include "traffic/CarCtrl.h"
#include "traffic/CarTrigger.h"

namespace {
constexpr glm::vec3 kBody{1.8f, 1.45f, 4.2f};  // width, height, length, metres
constexpr float kLookAhead = 2.5f;              // metres of road the front trigger watches

// A small hatchback on y = 0, nose along +z: painted body, dark glass, tyres and lights in
// vertex colours (the paint is the material's colour, which multiplies them).
MeshPtr CarMesh() {
    MeshBuilder b;
    const glm::vec4 paint(1.0f), glass(0.16f, 0.2f, 0.25f, 1.0f), tyre(0.07f, 0.07f, 0.07f, 1.0f),
        trim(0.25f, 0.25f, 0.27f, 1.0f), lamp(1.6f, 1.5f, 1.2f, 1.0f), rear(1.2f, 0.15f, 0.1f, 1.0f);
    b.SetColor(trim);
    b.BoxCentered({0.0f, 0.38f, 0.0f}, {1.78f, 0.2f, 4.15f});  // sills and bumpers
    b.SetColor(paint);
    b.BoxCentered({0.0f, 0.72f, 0.0f}, {1.8f, 0.5f, 4.1f});     // lower body
    b.BoxCentered({0.0f, 1.12f, -0.35f}, {1.62f, 0.42f, 2.3f}); // cabin
    b.SetColor(glass);
    b.BoxCentered({0.0f, 1.1f, -0.35f}, {1.66f, 0.34f, 2.0f});  // side windows
    b.BoxCentered({0.0f, 1.08f, 0.82f}, {1.5f, 0.36f, 0.06f});  // windscreen
    b.SetColor(lamp);
    b.BoxCentered({0.62f, 0.72f, 2.05f}, {0.34f, 0.16f, 0.04f});
    b.BoxCentered({-0.62f, 0.72f, 2.05f}, {0.34f, 0.16f, 0.04f});
    b.SetColor(rear);
    b.BoxCentered({0.66f, 0.76f, -2.05f}, {0.26f, 0.14f, 0.04f});
    b.BoxCentered({-0.66f, 0.76f, -2.05f}, {0.26f, 0.14f, 0.04f});
    b.SetColor(tyre);
    for (float x : {-0.78f, 0.78f})
        for (float z : {-1.35f, 1.35f}) b.BoxCentered({x, 0.32f, z}, {0.28f, 0.64f, 0.64f});
    return b.Build("Car");
}

void BuildCar(GameObject& root) {
    static const MeshPtr mesh = CarMesh();
    static const PhysicMaterialPtr tyres = [] {
        auto m = std::make_shared<PhysicMaterial>();
        m->dynamicFriction = m->staticFriction = 0.05f;  // rolling, not sliding
        return m;
    }();
    root.AddComponent<MeshFilter>(mesh);
    auto* renderer = root.AddComponent<MeshRenderer>(Material::Create("Standard"));
    auto* body = root.AddComponent<Rigidbody>();
    body->SetMass(180.0f);  // light, as the buildings' pieces are, so blasts throw it about
    body->SetIsKinematic(true);
    auto* box = root.AddComponent<BoxCollider>();
    box->SetSize({kBody.x, kBody.y - 0.45f, kBody.z});
    box->SetCenter({0.0f, 0.45f + (kBody.y - 0.45f) * 0.5f, 0.0f});

    auto* car = root.AddComponent<CarCtrl>();
    for (float z : {-1.35f, 1.35f}) {
        GameObject* axle = GameObject::Create(z < 0 ? "WheelsRear" : "WheelsFront", root.transform());
        axle->transform()->SetLocalPosition({0.0f, 0.32f, z});
        auto* wheels = axle->AddComponent<BoxCollider>();
        wheels->SetSize({kBody.x - 0.1f, 0.6f, 0.6f});
        wheels->SetMaterial(tyres);
        car->wheels.emplace_back(wheels);
    }

    // The front trigger covers the car and the road just ahead of it, so that two cars in a
    // lane meet trigger to trigger before they meet body to body.
    GameObject* front = GameObject::Create("FrontTrigger", root.transform());
    front->SetLayer(LayersInt::TriggerCar);
    auto* sensor = front->AddComponent<BoxCollider>();
    sensor->SetIsTrigger(true);
    sensor->SetSize({1.6f, 1.0f, kBody.z + kLookAhead});
    sensor->SetCenter({0.0f, 0.8f, kLookAhead * 0.5f});
    auto* driver = front->AddComponent<CarTrigger>();
    driver->carRgd = body;
    car->trigger = front;

    auto* damage = root.AddComponent<DamageCar>();
    damage->rgdBody = body;
    damage->meshR = renderer;
}

}  // namespace

// Flames licking up off a wreck with a column of dark smoke over them; loops until the
// burnout fades it and lets it go.
void BuildVehicleFire(GameObject& root, glm::vec3 area) {
    using namespace ParticleLooks;
    auto* fire = root.AddComponent<ParticleSystem>();
    fire->main.loop = true;
    fire->main.duration = 2.0f;
    fire->main.simulationSpace = ParticleSystemSimulationSpace::World;
    fire->main.startLifetime = MinMaxCurve::Between(0.6f, 1.1f);
    fire->main.startSpeed = MinMaxCurve::Between(0.0f, 0.3f);
    fire->main.startSize = MinMaxCurve::Between(1.5f, 2.6f);
    fire->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    fire->main.startColor = glm::vec4(1.0f, 0.62f, 0.25f, 1.0f);
    fire->main.gravityModifier = -0.08f;
    // As many flames for each square metre of wreck as a car burns with.
    const float spread = std::clamp(area.x * area.z / (1.5f * 3.2f), 1.0f, 3.0f);
    fire->main.maxParticles = static_cast<int>(60.0f * spread);
    fire->emission.rateOverTime = 45.0f * spread;
    // The car puts its fire on unturned, so the flames rise by their own velocity, not along
    // the emitter's axis.
    fire->shape.shapeType = ParticleSystemShapeType::Box;
    fire->shape.scale = area;
    fire->velocityOverLifetime.enabled = true;
    fire->velocityOverLifetime.y = MinMaxCurve::Between(1.2f, 2.4f);
    fire->colorOverLifetime.enabled = true;
    fire->colorOverLifetime.color =
        Gradient({{{1.0f, 0.85f, 0.5f}, 0.0f}, {{1.0f, 0.4f, 0.08f}, 0.45f}, {{0.35f, 0.08f, 0.02f}, 1.0f}},
                 {{0.0f, 0.0f}, {0.8f, 0.15f}, {0.5f, 0.6f}, {0.0f, 1.0f}});
    fire->sizeOverLifetime.enabled = true;
    fire->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 1.0f, 1, 0.4f));
    fire->renderer.material = Fire();
    fire->renderer.sortingOrder = 2;

    GameObject* smokeObject = GameObject::Create("Smoke", root.transform());
    smokeObject->transform()->SetLocalRotation(Math::Euler(-90.0f, 0.0f, 0.0f));  // the cone emits along +Z: up
    auto* smoke = smokeObject->AddComponent<ParticleSystem>();
    smoke->main.loop = true;
    smoke->main.duration = 2.0f;
    smoke->main.maxParticles = 40;
    smoke->main.simulationSpace = ParticleSystemSimulationSpace::World;
    smoke->main.startLifetime = MinMaxCurve::Between(3.0f, 4.5f);
    smoke->main.startSpeed = MinMaxCurve::Between(1.5f, 2.5f);
    smoke->main.startSize = MinMaxCurve::Between(1.8f, 2.8f);
    smoke->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    smoke->main.startColor = glm::vec4(0.16f, 0.15f, 0.14f, 0.8f);
    smoke->emission.rateOverTime = 10.0f;
    smoke->shape.shapeType = ParticleSystemShapeType::Cone;
    smoke->shape.angle = 12.0f;
    smoke->shape.radius = 0.6f;
    smoke->colorOverLifetime.enabled = true;
    smoke->colorOverLifetime.color = Fade({1, 1, 1}, {1, 1, 1}, {0.0f, 0.9f, 0.6f, 0.0f});
    smoke->sizeOverLifetime.enabled = true;
    smoke->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.7f, 1, 2.6f));
    smoke->renderer.material = Smoke();
    smoke->renderer.sortingOrder = 1;
}

void FillCarColours() {
    auto& colors = GameData::Ins().materialsVehicle.allColors;
    if (!colors.empty()) return;
    const glm::vec4 paints[] = {{0.78f, 0.1f, 0.08f, 1}, {0.1f, 0.25f, 0.62f, 1}, {0.92f, 0.92f, 0.9f, 1},
                                {0.12f, 0.12f, 0.13f, 1}, {0.95f, 0.72f, 0.1f, 1}, {0.2f, 0.45f, 0.22f, 1},
                                {0.6f, 0.62f, 0.64f, 1},  {0.35f, 0.62f, 0.8f, 1}};
    for (const glm::vec4& paint : paints) {
        MaterialPtr m = Material::Create("Standard");
        m->SetColor(paint);
        m->SetFloat("_Glossiness", 0.6f);
        colors.push_back(m);
    }
}

void RegisterCarTemplates() {
    FillCarColours();
    Templates::Register("Car", BuildCar);
    Templates::Register("CarFire", [](GameObject& root) { BuildVehicleFire(root, {1.5f, 0.3f, 3.2f}); });
}
