#include "content/templates/NuclearTemplates.h"

#include "content/art/GameArt.h"
#include "content/art/MeshBuilder.h"
#include "content/effects/FireGlow.h"
#include "content/effects/ParticleLooks.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "explosions/ExplosionNuclearCtrl.h"
#include "explosions/NuclearFxCtrl.h"
#include "frame/GameData.h"

namespace {
using namespace ParticleLooks;

// The smoke of a nuclear cloud: the timeline turns its particles' colour to black, so the
// material's scatter is what the sun and the fireball light, dark grey with a bright top.
MaterialPtr CloudSmoke() {
    static const MaterialPtr m = [] {
        MaterialPtr material = std::make_shared<Material>(*Smoke());
        material->SetColor("_Scatter", glm::vec4(0.2f, 0.18f, 0.16f, 0.0f));
        return material;
    }();
    return m;
}

// A looping system that lives as long as the effect; the timeline fades it.
ParticleSystem* Looping(Transform* parent, const char* name, glm::vec3 localPosition) {
    ParticleSystem* ps = AddLooping(parent, name, 2.0f, ParticleSystemSimulationSpace::Local);
    ps->transform()->SetLocalPosition(localPosition);
    ps->main.maxParticles = 400;
    return ps;
}

// Stem and cap smoke: billowing puffs whose colour the timeline fades in and out.
ParticleSystem* Smoke(Transform* parent, const char* name, glm::vec3 at, float size, float rate) {
    ParticleSystem* ps = Looping(parent, name, at);
    ps->main.startLifetime = MinMaxCurve::Between(3.0f, 5.0f);
    ps->main.startSpeed = MinMaxCurve::Between(0.5f, 1.5f);
    ps->main.startSize = MinMaxCurve::Between(size * 0.7f, size * 1.2f);
    ps->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    ps->main.startColor = glm::vec4(0.55f, 0.45f, 0.38f, 1.0f);
    ps->emission.rateOverTime = rate;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = size * 0.8f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color = MinMaxGradient(glm::vec4(1.0f));
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.8f, 1, 1.5f));
    ps->rotationOverLifetime.enabled = true;
    ps->rotationOverLifetime.angularVelocity = MinMaxCurve::Between(-10.0f, 10.0f);
    ps->renderer.material = CloudSmoke();
    ps->renderer.sortingOrder = 1;
    ps->renderer.sortMode = ParticleSystemSortMode::Distance;
    return ps;
}

// Fire in the stem and the cap: additive puffs with a gradient whose alpha keys fade out.
ParticleSystem* Fire(Transform* parent, const char* name, glm::vec3 at, float size, float rate) {
    ParticleSystem* ps = Looping(parent, name, at);
    ps->main.startLifetime = MinMaxCurve::Between(1.0f, 2.0f);
    ps->main.startSpeed = MinMaxCurve::Between(1.0f, 4.0f);
    ps->main.startSize = MinMaxCurve::Between(size * 0.6f, size);
    ps->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    ps->emission.rateOverTime = rate;
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    ps->shape.radius = size * 0.6f;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.color =
        Gradient({{{1.0f, 0.85f, 0.5f}, 0.0f}, {{1.0f, 0.45f, 0.1f}, 0.5f}, {{0.5f, 0.12f, 0.04f}, 1.0f}},
                 {{0.0f, 0.0f}, {0.9f, 0.2f}, {0.6f, 0.6f}, {0.0f, 1.0f}});
    ps->renderer.material = ParticleLooks::Fire();
    ps->renderer.sortingOrder = 2;
    return ps;
}

// A column rising from `at` straight up at `speed` for `lifetime`, `radius` wide at its foot.
void Column(ParticleSystem* ps, float radius, float speed, float lifetime) {
    ps->transform()->SetLocalRotation(Math::Euler(-90, 0, 0));
    ps->shape.shapeType = ParticleSystemShapeType::Cone;
    ps->shape.angle = 4.0f;
    ps->shape.radius = radius;
    ps->main.startSpeed = MinMaxCurve::Between(speed * 0.8f, speed);
    ps->main.startLifetime = MinMaxCurve::Between(lifetime * 0.75f, lifetime);
}

// A flat ring of radius `radius` whose puffs roll outwards at `speed`.
void Ring(ParticleSystem* ps, float radius, float speed) {
    ps->transform()->SetLocalRotation(Math::Euler(90, 0, 0));  // the circle lies flat
    ps->shape.shapeType = ParticleSystemShapeType::Circle;
    ps->shape.radius = radius;
    ps->shape.radiusThickness = 0.25f;
    ps->main.startSpeed = MinMaxCurve::Between(speed * 0.6f, speed);
}

// The mushroom in the effect's own units (the timeline lifts the cap from 7.5 to 44 of them);
// `wide` widens the cap, the ring and the ground fire without making the cloud taller.
void BuildMushroom(GameObject& root, NuclearFxCtrl& fx, float wide) {
    Transform* base = root.transform();

    ParticleSystem* shine = Looping(base, "StartShine", {0, 6, 0});
    shine->main.loop = false;
    shine->main.duration = 1.6f;  // the timeline waits for it to pass one second
    shine->main.startLifetime = 1.6f;
    shine->main.startSpeed = 0.0f;
    shine->main.startSize = 70.0f * wide;
    shine->emission.rateOverTime = 0.0f;
    shine->emission.bursts = {{0.0f, 3}};
    shine->shape.enabled = false;
    shine->colorOverLifetime.enabled = true;
    shine->colorOverLifetime.color = Fade({1, 1, 0.95f}, {1, 0.6f, 0.3f}, {1.0f, 0.7f, 0.0f});
    shine->sizeOverLifetime.enabled = true;
    shine->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.4f, 1, 1.2f));
    shine->renderer.material = Glow();
    shine->renderer.sortingOrder = 5;
    fx.psStartShine = shine;

    GameObject* mushroom = GameObject::Create("Mushroom", base);
    fx.mushroom = mushroom;
    GameObject* cloud = GameObject::Create("Cloud", mushroom->transform());
    fx.cloud = cloud->transform();

    // The stem (entries 0 and 1, near the ground only): a narrow column climbing into the cap,
    // fire in its lower half; 1, the column's upper part, shows once the cap is high.
    ParticleSystem* stemSmoke = Smoke(mushroom->transform(), "StemSmoke", {0, 2, 0}, 7.0f, 45.0f);
    Column(stemSmoke, 3.0f, 10.0f, 4.2f);
    stemSmoke->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.7f, 1, 1.3f));
    ParticleSystem* stemFire = Fire(mushroom->transform(), "StemFire", {0, 1, 0}, 5.0f, 24.0f);
    Column(stemFire, 2.5f, 10.0f, 1.8f);
    ParticleSystem* upperSmoke = Smoke(mushroom->transform(), "StemSmokeUpper", {0, 18, 0}, 5.5f, 20.0f);
    Column(upperSmoke, 3.5f, 6.0f, 3.5f);
    ParticleSystem* upperFire = Fire(mushroom->transform(), "StemFireUpper", {0, 16, 0}, 4.5f, 14.0f);
    Column(upperFire, 2.5f, 6.0f, 1.6f);
    upperSmoke->gameObject()->SetActive(false);
    upperFire->gameObject()->SetActive(false);

    // The cap (entries 2 and 3): a wide, flattened, boiling ball, and under it a ring that
    // rolls outwards; fire glows in the cap's underside and lights it (and the streets) from
    // below until it dies.
    ParticleSystem* capSmoke = Smoke(cloud->transform(), "CapSmoke", {0, 0, 0}, 11.0f * wide, 55.0f);
    capSmoke->shape.radius = 11.0f * wide;
    capSmoke->shape.scale = {1.0f, 1.0f, 0.5f};  // flattened (the shape's z is up here)
    capSmoke->transform()->SetLocalRotation(Math::Euler(-90, 0, 0));
    ParticleSystem* ringSmoke = Smoke(cloud->transform(), "RingSmoke", {0, -3, 0}, 9.0f * wide, 40.0f);
    Ring(ringSmoke, 12.0f * wide, 3.0f * wide);
    ParticleSystem* capFire = Fire(cloud->transform(), "CapFire", {0, -3, 0}, 9.0f * wide, 30.0f);
    capFire->shape.radius = 8.0f * wide;
    capFire->shape.scale = {1.0f, 1.0f, 0.35f};
    capFire->transform()->SetLocalRotation(Math::Euler(-90, 0, 0));
    ParticleSystem* ringFire = Fire(cloud->transform(), "RingFire", {0, -4, 0}, 7.0f * wide, 22.0f);
    Ring(ringFire, 10.0f * wide, 2.0f * wide);

    fx.psSmoke = {stemSmoke, upperSmoke, capSmoke, ringSmoke};
    fx.psFire = {stemFire, upperFire, capFire, ringFire};

    GameObject* glowObject = GameObject::Create("FireGlow", cloud->transform());
    glowObject->transform()->SetLocalPosition({0, -8, 0});
    auto* light = glowObject->AddComponent<Light>();
    light->type = LightType::Point;
    light->color = {1.0f, 0.55f, 0.22f, 1.0f};
    light->range = 60.0f * wide;
    auto* glow = glowObject->AddComponent<FireGlow>();
    glow->fire = capFire;
    glow->light = light;
    glow->intensity = 2.5f;

    // On the ground: a ring of fire and a wider ring of dust rolling outwards.
    ParticleSystem* groundFire = Fire(base, "GroundFire", {0, 1, 0}, 6.0f * wide, 40.0f);
    Ring(groundFire, 16.0f * wide, 3.0f * wide);
    ParticleSystem* groundSmoke = Smoke(base, "GroundSmoke", {0, 2, 0}, 9.0f * wide, 30.0f);
    Ring(groundSmoke, 22.0f * wide, 6.0f * wide);
    groundSmoke->renderer.material = ParticleLooks::Smoke();
    groundSmoke->colorOverLifetime.color = Fade({1, 1, 1}, {1, 1, 1}, {0.0f, 0.8f, 0.0f});
    groundFire->gameObject()->SetActive(false);
    groundSmoke->gameObject()->SetActive(false);
    fx.psGroundFire = groundFire;
    fx.psGroundSmoke = groundSmoke;
}

// effectScale: the whole effect (the cap ends 44 × effectScale up); wide: the cap's width on top.
void RegisterNuclear(const char* templateName, Enums::Weapon weapon, float effectScale, float wide) {
    Templates::Register(templateName, [=](GameObject& root) {
        GameData& data = GameData::Ins();
        const ExplosionSettings& s = data.explosions.at(data.weaponDataHub.Get(weapon).explosion);
        auto* blast = root.AddComponent<ExplosionNuclearCtrl>();
        blast->Configure(s.radius, s.startForce, s.sphereLifeTime);
        blast->craterSize = s.craterSize;
        blast->carterAlphaSize = s.carterAlphaSize;

        static const MaterialPtr shell = [] {
            MaterialPtr m = Material::Create("Unlit/Transparent");
            m->SetColor({1.0f, 0.78f, 0.5f, 1.0f});
            return m;
        }();
        GameObject* sphere = GameObject::Create("Sphere", root.transform());
        sphere->AddComponent<MeshFilter>(Shapes::Sphere(16, 24));
        blast->sphereMeshRen = sphere->AddComponent<MeshRenderer>(shell);
        blast->sphereTfm = sphere->transform();
        sphere->transform()->SetLocalScale(glm::vec3(0.0f));

        static const std::shared_ptr<Sprite> glowSprite = [] {
            // One sprite unit is three world units, so that a scale of 2r/3 spans the sphere.
            return Sprite::Create(GameArt::GlowTexture(), glm::vec4(0.0f), glm::vec2(0.5f), 64.0f / 3.0f);
        }();
        static const MaterialPtr glowMaterial = Material::Create("Sprites/Additive");
        GameObject* glow = GameObject::Create("Glow", root.transform());
        glow->transform()->SetLocalRotation(Math::Euler(90.0f, 0.0f, 0.0f));  // flat on the ground, facing up
        auto* glowRenderer = glow->AddComponent<SpriteRenderer>(glowSprite);
        glowRenderer->sharedMaterial = glowMaterial;
        blast->spriteRen = glowRenderer;
        blast->spriteTfm = glow->transform();

        GameObject* fxObject = GameObject::Create("NuclearFx", root.transform());
        fxObject->transform()->SetLocalScale(glm::vec3(effectScale));
        auto* fx = fxObject->AddComponent<NuclearFxCtrl>();
        BuildMushroom(*fxObject, *fx, wide);
    });
}
}  // namespace

void RegisterNuclearTemplates() {
    // Caps that end about 37 and 42 units up, within the camera's view at the top of its zoom
    // band when it looks at the blast, so that stem and cap both show; the Tsar's is wider.
    RegisterNuclear("BombNuclear", Enums::Weapon::BombNuclear, 0.85f, 1.0f);
    RegisterNuclear("BombTsar", Enums::Weapon::BombTsar, 0.95f, 1.6f);
}
