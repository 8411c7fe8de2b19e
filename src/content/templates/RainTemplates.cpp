/*
 * Builds a molten rock projectile, the shower object that launches it and a bombardment that drops
 * small bombs. Each registration hands over a lambda that assembles components on the root it is
 * given, and the templates refer to one another by name through TemplateRef. The rock's mesh and
 * material are made once and reused by later builds, while its trails are set up for each root.
 * Weapon settings are read from GameData inside the lambdas, so that data has to be in place
 * before one of them runs.
 */
#include "content/templates/RainTemplates.h"

#include <cmath>

#include "content/art/MeshBuilder.h"
#include "content/effects/ParticleLooks.h"
#include "content/effects/TrailRelease.h"
#include "content/props/OutOfAreaRemover.h"
#include "content/templates/WarheadTemplates.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/GameData.h"
#include "frame/Layers.h"
#include "weapons/BombRain.h"
#include "weapons/MeteorShowerCtrl.h"
#include "weapons/ProjectileCtrl.h"

namespace {
// The rock's mean radius. The collider, the trails' emitters and the glow are sized from it as
// well, so they keep their proportions when it changes.
constexpr float kMeteorRadius = 1.8f;  // world units

// Bumps over the unit sphere, about -1..1, the same for the same direction (the sphere's seam
// vertices stay together).
float Lumps(glm::vec3 d) {
    // The weights 0.5, 0.3 and 0.2 add up to 1 and each product of sines stays within -1..1, so
    // the sum can't leave that range. RockMesh relies on this to bound how far the surface moves.
    return 0.5f * std::sin(3.1f * d.x + 1.7f) * std::sin(2.7f * d.y + 0.4f) * std::sin(3.3f * d.z + 2.1f) +
           0.3f * std::sin(7.3f * d.x + 5.1f * d.y) * std::cos(6.1f * d.z - 2.3f * d.x) +
           0.2f * std::sin(13.0f * d.y + 2.0f) * std::sin(11.0f * d.z + 9.0f * d.x);
}

// A rough rock: a sphere pushed in and out by the lumps, charred on its bumps and glowing in
// its hollows.
MeshPtr RockMesh() {
    MeshBuilder b;
    b.Sphere(1.0f, 10, 14);
    MeshPtr mesh = b.Build("Meteor");
    std::vector<glm::vec3> vertices = mesh->vertices();
    std::vector<glm::vec4> colors(vertices.size());
    const glm::vec4 charred(0.22f, 0.16f, 0.13f, 1.0f), molten(1.0f, 0.55f, 0.15f, 1.0f);
    for (size_t i = 0; i < vertices.size(); ++i) {
        const glm::vec3 d = glm::normalize(vertices[i]);
        const float lump = Lumps(d);
        // The surface moves by at most 22 % either way: with a radius of 1.8 it lies between about
        // 1.40 and 2.20. The collider stays a plain sphere of 1.8, so bumps can reach past it.
        vertices[i] = d * kMeteorRadius * (1.0f + 0.22f * lump);
        // Fully molten at a lump of -0.35 or less, fully charred from 0.15 up; a lump of -0.1 is
        // halfway and gives an even mix.
        colors[i] = glm::mix(molten, charred, glm::smoothstep(-0.35f, 0.15f, lump));
    }
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colors));
    // The sphere's own normals and bounds no longer fit once the vertices have moved, so both are
    // worked out again after SetVertices.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// A trail that keeps emitting while the meteor flies, its particles left behind in the world.
ParticleSystem* Trail(GameObject& root, const char* name) {
    // World space is what leaves the particles behind; in local space they would be carried along
    // with the rock.
    ParticleSystem* ps = ParticleLooks::AddLooping(root.transform(), name, 1.0f, ParticleSystemSimulationSpace::World);
    ps->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = kMeteorRadius * 0.7f;
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = MinMaxCurve::Between(-40.0f, 40.0f);
    return ps;
}

// Adds the three particle systems, drawn in the order smoke, fire, glow by their sortingOrder.
// Each maxParticles leaves room above rate times longest lifetime, so the cap doesn't cut
// emission: fire needs 120 × 0.8 = 96 of 300, smoke 35 × 2.5 = 87.5 of 200, glow 40 × 0.2 = 8 of
// 20.
void BuildTrails(GameObject& root) {
    using namespace ParticleLooks;
    ParticleSystem* fire = Trail(root, "FireTrail");
    fire->main.maxParticles = 300;
    fire->main.startLifetime = MinMaxCurve::Between(0.4f, 0.8f);
    fire->main.startSpeed = MinMaxCurve::Between(0.0f, 1.0f);
    fire->main.startSize = MinMaxCurve::Between(2.6f, 4.0f);
    fire->emission.rateOverTime = 120.0f;
    fire->colorOverLifetime.enabled = true;
    fire->colorOverLifetime.color =
        Gradient({{{1.0f, 0.9f, 0.6f}, 0.0f}, {{1.0f, 0.45f, 0.1f}, 0.4f}, {{0.45f, 0.1f, 0.03f}, 1.0f}},
                 {{0.9f, 0.0f}, {0.6f, 0.4f}, {0.0f, 1.0f}});
    fire->sizeOverLifetime.enabled = true;
    fire->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 1.0f, 1, 0.35f));
    fire->renderer.material = Fire();
    fire->renderer.sortingOrder = 2;

    ParticleSystem* smoke = Trail(root, "SmokeTrail");
    smoke->main.maxParticles = 200;
    smoke->main.startLifetime = MinMaxCurve::Between(1.5f, 2.5f);
    smoke->main.startSpeed = MinMaxCurve::Between(0.0f, 0.6f);
    smoke->main.startSize = MinMaxCurve::Between(1.8f, 2.8f);
    smoke->main.startColor = glm::vec4(0.3f, 0.27f, 0.25f, 1.0f);
    // Slightly negative gravity lets the smoke drift upwards.
    smoke->main.gravityModifier = -0.02f;
    smoke->emission.rateOverTime = 35.0f;
    smoke->colorOverLifetime.enabled = true;
    smoke->colorOverLifetime.color = Fade({0.8f, 0.75f, 0.7f}, {1, 1, 1}, {0.0f, 0.8f, 0.5f, 0.0f});
    smoke->sizeOverLifetime.enabled = true;
    smoke->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.7f, 1, 2.4f));
    smoke->renderer.material = Smoke();
    smoke->renderer.sortingOrder = 1;

    // The glow round the head travels with the rock.
    ParticleSystem* glow = Trail(root, "Glow");
    // Overrides the world space that Trail has just set.
    glow->main.simulationSpace = ParticleSystemSimulationSpace::Local;
    glow->main.maxParticles = 20;
    glow->main.startLifetime = 0.2f;
    glow->main.startSpeed = 0.0f;
    glow->main.startSize = MinMaxCurve::Between(kMeteorRadius * 3.0f, kMeteorRadius * 3.6f);
    glow->main.startColor = glm::vec4(1.0f, 0.5f, 0.15f, 0.5f);
    glow->emission.rateOverTime = 40.0f;
    // Without a shape the puffs start at the rock's centre, not scattered through the sphere that
    // Trail set up.
    glow->shape.enabled = false;
    glow->renderer.material = Glow();
    glow->renderer.sortingOrder = 3;

    // Only the two systems in world space are listed; the glow belongs to the rock and has no
    // trail to leave behind.
    root.AddComponent<TrailRelease>()->trails = {fire, smoke};
}

void RegisterMeteor() {
    Templates::Register("Meteor", [](GameObject& root) {
        // Static, so that however often the lambda runs, the mesh and the material are made once.
        static const MeshPtr rock = RockMesh();
        static const MaterialPtr hot = [] {
            MaterialPtr m = Material::Create("Standard");
            m->SetFloat("_Glossiness", 0.1f);
            m->SetColor("_EmissionColor", {0.35f, 0.12f, 0.03f, 1.0f});
            return m;
        }();
        root.SetLayer(LayersInt::bombAirToGround);  // the falling bombs' layer: meteors meet what bombs meet
        root.AddComponent<MeshFilter>(rock);
        root.AddComponent<MeshRenderer>(hot);
        auto* body = root.AddComponent<Rigidbody>();
        body->SetMass(800.0f);
        body->SetDrag(0.0f);  // it flies straight at its launch speed
        body->SetAngularDrag(0.0f);
        body->SetUseGravity(false);
        root.AddComponent<SphereCollider>()->SetRadius(kMeteorRadius);
        auto* projectile = root.AddComponent<ProjectileCtrl>();
        projectile->rgd = body;
        // The warhead is chosen by the explosion set in the MeteorShower weapon data, so a change
        // there changes the impact without touching this template.
        projectile->warheadAsset = TemplateRef(WarheadTemplateName(GameData::Ins().weaponDataHub.MeteorShower.explosion));
        projectile->airTrgType = Enums::AirTrg::Projectile;
        // One that meets nothing (aimed past the edge of the map) would otherwise fly on for ever.
        root.AddComponent<OutOfAreaRemover>()->bodies = {body};
        BuildTrails(root);
    });
}

void RegisterShower() {
    Templates::Register("MeteorRain", [](GameObject& root) {
        // The shower's radius is a fraction of aimSize: an aimSize of 40 gives 18, a little less
        // than half of it.
        auto* shower = root.AddComponent<MeteorShowerCtrl>();
        // Inside the reticle the player aims with.
        shower->radiusMax = 0.45f * GameData::Ins().weaponDataHub.MeteorShower.aimSize;
        shower->meteorAsset = TemplateRef("Meteor");
        // High up behind the asset, which faces the camera's right: the meteors come in from the
        // left of the player's view.
        GameObject* spawner = GameObject::Create("Spawner", root.transform());
        // A local offset, so it turns with the asset. From here the line to the asset's origin is
        // about 145 units long and falls at roughly 41 degrees.
        spawner->transform()->SetLocalPosition({0.0f, 95.0f, -110.0f});
        shower->spawnerTfm = spawner->transform();
    });
}

void RegisterBombRain() {
    Templates::Register("BombRain", [](GameObject& root) {
        // The bomb is looked up by this name, so renaming the "BombSmall1x" template means
        // changing the string here too.
        root.AddComponent<BombRain>()->bomb = TemplateRef("BombSmall1x");
    });
}
}  // namespace

void RegisterRainTemplates() {
    RegisterMeteor();
    RegisterShower();
    RegisterBombRain();
}
