/*
 * Builds the antimatter detonation as a tree of objects and hands it to AntimatterBombFX, whose
 * timeline animates it. BuildBomb configures that component from the game data, makes the spheres,
 * winds and sparks under the root, and stores pointers to them in the component's fields. The
 * starting scales and the inactive objects are the state the timeline takes over from. The burnt
 * line is reached by template name and its material is passed separately. The materials and the
 * sphere mesh are made once and shared by the bombs.
 */
#include "content/templates/AntimatterTemplates.h"

#include "content/art/MeshBuilder.h"
#include "content/effects/ParticleLooks.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "explosions/AntimatterBombFX.h"
#include "frame/GameData.h"

namespace {
using namespace ParticleLooks;

// The timeline sets these speeds as positive constants; a flat curve of -1 under the constant
// turns them inwards, towards the centre of the emitting shape.
MinMaxCurve Inwards(float speed) { return MinMaxCurve::FromCurve(AnimationCurve::Linear(0, -1.0f, 1, -1.0f), speed); }

// Makes the looping base of the winds and the starting sparks; shape, rates, colours and material
// are left to the caller. Simulating in world space keeps particles already in the air on their
// own course when a parent moves.
ParticleSystem* Emitter(Transform* parent, const char* name, glm::vec3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.loop = true;
    ps->main.duration = 2.0f;
    ps->main.simulationSpace = ParticleSystemSimulationSpace::World;
    return ps;
}

// A wind: a horizontal ring of faint puffs drawn in towards its centre. The transform the
// timeline scales and lifts is the wind's own object; the ring sits `height` above or below it.
ParticleSystem* Wind(Transform* parent, const char* name, float height, glm::vec4 color, const MaterialPtr& look) {
    GameObject* wind = GameObject::Create(name, parent);
    // The offset is local to the wind's object, so the timeline's scale acts on it too: at scale
    // 0.5 a ring set at 26 sits 13 above the wind's origin.
    ParticleSystem* ps = Emitter(wind->transform(), "Ring", {0, height, 0});
    ps->transform()->SetLocalRotation(Math::Euler(90, 0, 0));  // the circle lies flat
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = 30.0f;
    ps->shape.radiusThickness = 0.3f;
    ps->main.startLifetime = MinMaxCurve::Between(1.5f, 2.5f);
    // At 9 units a second for 1.5 to 2.5 seconds a puff travels 13.5 to 22.5 units, so those born
    // at the outer edge, 30 units out, die before reaching the centre.
    ps->main.startSpeed = Inwards(9.0f);
    ps->main.startSize = 10.0f;
    ps->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    ps->main.startColor = color;
    // A ceiling with room to spare: 60 puffs a second living at most 2.5 seconds make about 150 at
    // once.
    ps->main.maxParticles = 300;
    ps->emission.rateOverTime = 60.0f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = Fade({1, 1, 1}, {1, 1, 1}, {0.0f, 1.0f, 0.6f, 0.0f});
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 1.0f, 1, 0.4f));
    ps->renderer.material = look;
    ps->renderer.sortingOrder = 1;
    return ps;
}

// Made on the first call and returned again on later ones, so a change written to this object
// itself reaches every holder of it.
MaterialPtr ShellMaterial() {
    static const MaterialPtr m = [] {
        MaterialPtr material = Material::Create("FX/Distortion");
        material->SetColor({0.6f, 0.45f, 1.0f, 0.3f});
        material->SetColor("_EmissionColor", {0.12f, 0.04f, 0.3f, 1.0f});
        return material;
    }();
    return m;
}

MaterialPtr CoreMaterial() {
    static const MaterialPtr m = [] {
        MaterialPtr material = Material::Create("FX/Core");
        // Deep blue at the start, through violet to white as the core brightens.
        material->SetColor("_EmissionColor", {0.02f, 0.005f, 1.0f, 0.0f});
        return material;
    }();
    return m;
}

MaterialPtr LineMaterial() {
    static const MaterialPtr m = [] {
        MaterialPtr material = Material::Create("Sprites/Additive");
        material->SetColor({1.0f, 0.45f, 0.85f, 1.0f});
        return material;
    }();
    return m;
}

void BuildBomb(GameObject& root) {
    auto* fx = root.AddComponent<AntimatterBombFX>();
    const GameData& data = GameData::Ins();
    // The bomb's weapon data gives the key of its explosion, so the game data must hold that entry
    // before a bomb is built.
    const ExplosionSettings& s = data.explosions.at(data.weaponDataHub.bombAntimatter.explosion);
    fx->Configure(s.radius, s.startForce, s.sphereLifeTime);
    Transform* base = root.transform();

    static const MeshPtr sphereMesh = Shapes::Sphere(24, 32);
    GameObject* shell = GameObject::Create("SphereExternal", base);
    shell->AddComponent<MeshFilter>(sphereMesh);
    fx->meshRenSphereExternal = shell->AddComponent<MeshRenderer>(ShellMaterial());
    fx->sphereExternal = shell->transform();
    // Zero scale hides the shell and, since the core is its child, the core too. The core's 0.3 is
    // relative: with the shell at 10 its overall scale is 3.
    shell->transform()->SetLocalScale(glm::vec3(0.0f));
    GameObject* core = GameObject::Create("SphereInternal", shell->transform());
    core->AddComponent<MeshFilter>(sphereMesh);
    fx->meshRenSphereInternal = core->AddComponent<MeshRenderer>(CoreMaterial());
    fx->sphereInternal = core->transform();
    core->transform()->SetLocalScale(glm::vec3(0.3f));

    ParticleSystem* up = Wind(base, "WindSphereUp", 26.0f, {0.6f, 0.4f, 1.0f, 0.35f}, Fire());
    ParticleSystem* down = Wind(base, "WindSphereDown", -26.0f, {0.6f, 0.4f, 1.0f, 0.35f}, Fire());
    ParticleSystem* ground = Wind(base, "WindGround", 0.0f, {0.55f, 0.5f, 0.5f, 0.8f}, Smoke());
    ground->main.startSpeed = Inwards(14.0f);
    fx->psWindSphereUp = up;
    fx->psWindSphereDown = down;
    fx->psWindGround = ground;
    // Wind returns the ring's particle system; its parent is the wind object to be scaled and
    // lifted. The ring's own transform is tilted by 90 degrees and would not serve.
    fx->psWindSphereUpTfm = up->transform()->parent();
    fx->psWindSphereDownTfm = down->transform()->parent();
    fx->psWindGroundTfm = ground->transform()->parent();
    down->gameObject()->SetActive(false);  // shown by the timeline when it plays them
    ground->gameObject()->SetActive(false);
    // The timeline lets these fade out through the first alpha key of its gradient.
    ground->colorOverLifetime.color = Fade({1, 1, 1}, {1, 1, 1}, {0.9f, 0.9f, 0.0f});

    ParticleSystem* sparks = Emitter(base, "SparksStart", {0, 0, 0});
    sparks->shape.shapeType = ParticleSystemShapeType::Sphere;
    sparks->shape.radius = 30.0f;
    // Zero thickness starts the sparks on the sphere's surface only. At 50 units a second they
    // reach the centre, 30 units away, after 0.6 seconds and spend the rest of their one second
    // flying out beyond it.
    sparks->shape.radiusThickness = 0.0f;
    sparks->main.startLifetime = 1.0f;
    sparks->main.startSpeed = Inwards(50.0f);
    sparks->main.startSize = 2.0f;
    sparks->main.startColor = glm::vec4(0.8f, 0.6f, 1.0f, 1.0f);
    sparks->main.maxParticles = 400;
    sparks->emission.rateOverTime = 160.0f;
    sparks->renderer.material = Spark();
    sparks->renderer.renderMode = ParticleSystemRenderMode::Stretch;
    sparks->renderer.lengthScale = 20.0f;
    sparks->renderer.sortingOrder = 3;
    fx->psSparksStart = sparks;

    ParticleSystem* burst = AddOneShot(base, "SparksEnd", 2.0f);
    burst->shape.shapeType = ParticleSystemShapeType::Sphere;
    burst->shape.radius = 4.0f;
    // All 180 sparks leave at time zero; the slowest and shortest-lived cover 20 units, the
    // fastest and longest-lived 108, gravity aside.
    burst->emission.bursts = {{0.0f, 180}};
    burst->main.startLifetime = MinMaxCurve::Between(0.8f, 1.8f);
    burst->main.startSpeed = MinMaxCurve::Between(25.0f, 60.0f);
    burst->main.startSize = MinMaxCurve::Between(1.0f, 2.5f);
    burst->main.startColor = glm::vec4(0.9f, 0.75f, 1.0f, 1.0f);
    burst->main.gravityModifier = 0.3f;
    burst->colorOverLifetime.enabled = true;
    burst->colorOverLifetime.color = Fade({1, 1, 1}, {0.6f, 0.3f, 1.0f}, {1.0f, 0.8f, 0.0f});
    burst->renderer.material = Spark();
    burst->renderer.renderMode = ParticleSystemRenderMode::Stretch;
    burst->renderer.lengthScale = 6.0f;
    burst->renderer.sortingOrder = 3;
    burst->gameObject()->SetActive(false);
    fx->psSparksEnd = burst;

    fx->rayOriginLine = GameObject::Create("RayOriginLine", base)->transform();
    // Found by name, so this must match the string registered in RegisterAntimatterTemplates.
    fx->linePrefab = TemplateRef("AntimatterLine");
    fx->lineMat = LineMaterial();
}
}  // namespace

void RegisterAntimatterTemplates() {
    Templates::Register("AntimatterLine", [](GameObject& root) {
        auto* line = root.AddComponent<LineRenderer>();
        line->startWidth = 0.7f;
        line->endWidth = 0.7f;
    });
    Templates::Register("BombAntimatter", BuildBomb);
}
