/*
 * Registers the orbital laser and the sparks of its impulse. The cannon's builder sets six beams
 * in a circle around the root and an impulse body high above it, all inactive, and gives them to
 * OrbitCannon to switch on. ImpulseCtrl on the body points back to the cannon and refers by name
 * to the sparks and to the warhead of the explosion that the game data sets for this weapon.
 */
#include "content/templates/LaserTemplates.h"

#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/MeshBuilder.h"
#include "content/effects/ParticleLooks.h"
#include "content/templates/WarheadTemplates.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/GameData.h"
#include "weapons/ImpulseCtrl.h"
#include "weapons/OrbitCannon.h"

namespace {
constexpr int kBeams = 6;
constexpr float kBeamCircle = 10.0f;    // radius of the circle the beams start on, world units
// At the 50 m/s the push gives, this fall takes about 1.6 seconds, or less with gravity.
constexpr float kImpulseHeight = 80.0f; // the impulse body waits this far above the aim point
constexpr float kImpulseRadius = 1.5f;
constexpr float kImpulseMass = 3.0f;    // kg: the 150 N·s push gives 50 m/s

// One material serves the beams and the impulse; their tints come from the meshes' vertex colours.
MaterialPtr Additive() {
    static const MaterialPtr m = Material::Create("Unlit/Additive");
    return m;
}

// A column two units tall centred on its origin: a white-hot core in a wider cyan glow.
MeshPtr BeamMesh() {
    MeshBuilder b;
    // Cylinders rise from their base, so shifting down by half the height centres them. A y scale
    // of 100 then reaches 100 units both up and down from the origin.
    b.SetTransform(glm::translate(glm::mat4(1.0f), {0.0f, -1.0f, 0.0f}));
    b.SetColor({0.85f, 1.0f, 1.0f, 1.0f});
    b.Cylinder(0.3f, 2.0f, 10, false);
    b.SetColor({0.1f, 0.45f, 0.55f, 1.0f});
    b.Cylinder(0.9f, 2.0f, 14, false);
    b.SetColor({0.03f, 0.15f, 0.2f, 1.0f});
    b.Cylinder(2.0f, 2.0f, 18, false);
    return b.Build("LaserBeam");
}

// Nested spheres of radius 1.5, 3.75 and 6.75, dimmer outwards; drawn additively, they sum to a
// bright centre with a soft edge.
MeshPtr ImpulseMesh() {
    MeshBuilder b;
    b.SetColor({0.9f, 1.0f, 1.0f, 1.0f});
    b.Sphere(kImpulseRadius, 8, 12);
    b.SetColor({0.25f, 0.6f, 0.7f, 1.0f});
    b.Sphere(kImpulseRadius * 2.5f, 8, 12);
    b.SetColor({0.08f, 0.2f, 0.25f, 1.0f});
    b.Sphere(kImpulseRadius * 4.5f, 8, 12);  // wider than the beams, so it shows falling inside them
    return b.Build("LaserImpulse");
}

void RegisterSparks() {
    Templates::Register("ImpulseSparks", [](GameObject& root) {
        auto* ps = root.AddComponent<ParticleSystem>();
        ps->main.duration = 1.0f;  // the object goes after one cycle: the sparks are dead by then
        ps->main.loop = false;
        ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
        // Works together with the loop being off: a looping system would not stop and so would not
        // remove its object.
        ps->main.stopAction = ParticleSystemStopAction::Destroy;
        ps->main.startLifetime = MinMaxCurve::Between(0.3f, 0.8f);
        ps->main.startSpeed = MinMaxCurve::Between(8.0f, 20.0f);
        ps->main.startSize = MinMaxCurve::Between(0.15f, 0.35f);
        ps->main.startColor = glm::vec4(0.7f, 0.95f, 1.0f, 1.0f);
        ps->main.gravityModifier = 1.0f;
        ps->emission.rateOverTime = 0.0f;
        ps->emission.bursts = {{0.0f, 30}};
        ps->shape.shapeType = ParticleSystemShapeType::Sphere;
        ps->shape.radius = 0.5f;
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = ParticleLooks::Fade({1, 1, 1}, {0.3f, 0.8f, 1.0f}, {1.0f, 1.0f, 0.0f});
        ps->renderer.material = ParticleLooks::Spark();
        ps->renderer.renderMode = ParticleSystemRenderMode::Stretch;
        ps->renderer.lengthScale = 1.0f;
        ps->renderer.velocityScale = 0.05f;
        ps->renderer.sortingOrder = 4;
    });
}

void RegisterCannon() {
    Templates::Register("OrbitCannon", [](GameObject& root) {
        static const MeshPtr beamMesh = BeamMesh();
        static const MeshPtr impulseMesh = ImpulseMesh();
        auto* cannon = root.AddComponent<OrbitCannon>();
        for (int i = 0; i < kBeams; ++i) {
            // Steps of 60 degrees: beam 0 starts at (10, 0, 0) and beam 1 at about (5, 0, 8.66).
            // The product is a float before the division, so no angle is truncated.
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kBeams;
            GameObject* beam = GameObject::Create("Ray" + std::to_string(i), root.transform());
            beam->transform()->SetLocalPosition({kBeamCircle * std::cos(a), 0.0f, kBeamCircle * std::sin(a)});
            beam->AddComponent<MeshFilter>(beamMesh);
            beam->AddComponent<MeshRenderer>(Additive());
            beam->SetActive(false);
            cannon->rays.emplace_back(beam->transform());
        }

        GameObject* impulse = GameObject::Create("Impulse", root.transform());
        impulse->transform()->SetLocalPosition({0.0f, kImpulseHeight, 0.0f});
        impulse->AddComponent<MeshFilter>(impulseMesh);
        impulse->AddComponent<MeshRenderer>(Additive());
        auto* body = impulse->AddComponent<Rigidbody>();
        body->SetMass(kImpulseMass);
        body->SetDrag(0.0f);
        auto* trigger = impulse->AddComponent<SphereCollider>();
        // Only the innermost sphere of the mesh can touch anything; the glow around it is for
        // show. As a trigger it reports overlaps without being pushed back by them.
        trigger->SetRadius(kImpulseRadius);
        trigger->SetIsTrigger(true);
        auto* impulseCtrl = impulse->AddComponent<ImpulseCtrl>();
        impulseCtrl->mainScr = cannon;
        impulseCtrl->psSparksPrefab = TemplateRef("ImpulseSparks");
        impulseCtrl->expLargePrefab = TemplateRef(WarheadTemplateName(GameData::Ins().weaponDataHub.orbitCannon.explosion));
        // While inactive the body is not simulated, so it keeps its height instead of falling as
        // soon as the cannon is built.
        impulse->SetActive(false);
        cannon->impulseObj = body;
    });
}
}  // namespace

void RegisterLaserTemplates() {
    RegisterSparks();
    RegisterCannon();
}
