#include "content/templates/NuclearTemplates.h"

#include "content/art/GameArt.h"
#include "content/art/MeshBuilder.h"
#include "content/effects/ParticleLooks.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "explosions/ExplosionNuclearCtrl.h"
#include "explosions/NuclearFxCtrl.h"
#include "frame/GameData.h"

namespace {
using namespace ParticleLooks;

// A looping system that lives as long as the effect; the timeline fades it.
ParticleSystem* Looping(Transform* parent, const char* name, glm::vec3 localPosition) {
    ParticleSystem* ps = AddLooping(parent, name, 2.0f, ParticleSystemSimulationSpace::Local);
    ps->transform()->SetLocalPosition(localPosition);
    ps->main.maxParticles = 400;
    return ps;
}

// Stem and cap smoke: dark puffs whose colour the timeline fades in and out.
ParticleSystem* Smoke(Transform* parent, const char* name, glm::vec3 at, float size, float rate) {
    ParticleSystem* ps = Looping(parent, name, at);
    ps->main.startLifetime = MinMaxCurve::Between(3.0f, 5.0f);
    ps->main.startSpeed = MinMaxCurve::Between(1.0f, 3.0f);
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
    ps->renderer.material = ParticleLooks::Smoke();
    ps->renderer.sortingOrder = 1;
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

void BuildMushroom(GameObject& root, NuclearFxCtrl& fx) {
    Transform* base = root.transform();

    ParticleSystem* shine = Looping(base, "StartShine", {0, 6, 0});
    shine->main.loop = false;
    shine->main.duration = 1.6f;  // the timeline waits for it to pass one second
    shine->main.startLifetime = 1.6f;
    shine->main.startSpeed = 0.0f;
    shine->main.startSize = 70.0f;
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

    // Stem (entries 0 and 1, near the ground only); 1 stays hidden until the cap is high.
    ParticleSystem* stemSmoke = Smoke(mushroom->transform(), "StemSmoke", {0, 6, 0}, 6.0f, 25.0f);
    stemSmoke->transform()->SetLocalRotation(Math::Euler(-90, 0, 0));
    stemSmoke->shape.shapeType = ParticleSystemShapeType::Cone;
    stemSmoke->shape.angle = 6.0f;
    stemSmoke->shape.radius = 3.5f;
    stemSmoke->main.startSpeed = MinMaxCurve::Between(8.0f, 12.0f);
    ParticleSystem* stemFire = Fire(mushroom->transform(), "StemFire", {0, 4, 0}, 5.0f, 20.0f);
    stemFire->transform()->SetLocalRotation(Math::Euler(-90, 0, 0));
    stemFire->shape.shapeType = ParticleSystemShapeType::Cone;
    stemFire->shape.angle = 5.0f;
    stemFire->shape.radius = 2.5f;
    stemFire->main.startSpeed = MinMaxCurve::Between(8.0f, 12.0f);
    ParticleSystem* upperSmoke = Smoke(mushroom->transform(), "StemSmokeUpper", {0, 18, 0}, 5.5f, 18.0f);
    ParticleSystem* upperFire = Fire(mushroom->transform(), "StemFireUpper", {0, 16, 0}, 4.5f, 14.0f);
    upperSmoke->gameObject()->SetActive(false);
    upperFire->gameObject()->SetActive(false);

    // The cap (entries 2 and 3): a dense ball and a wider rolling ring.
    ParticleSystem* capSmoke = Smoke(cloud->transform(), "CapSmoke", {0, 0, 0}, 12.0f, 45.0f);
    ParticleSystem* ringSmoke = Smoke(cloud->transform(), "RingSmoke", {0, -2, 0}, 10.0f, 35.0f);
    ringSmoke->shape.shapeType = ParticleSystemShapeType::Circle;
    ringSmoke->transform()->SetLocalRotation(Math::Euler(90, 0, 0));
    ringSmoke->shape.radius = 14.0f;
    ParticleSystem* capFire = Fire(cloud->transform(), "CapFire", {0, 0, 0}, 10.0f, 30.0f);
    ParticleSystem* ringFire = Fire(cloud->transform(), "RingFire", {0, -2, 0}, 8.0f, 22.0f);
    ringFire->shape.shapeType = ParticleSystemShapeType::Circle;
    ringFire->transform()->SetLocalRotation(Math::Euler(90, 0, 0));
    ringFire->shape.radius = 11.0f;

    fx.psSmoke = {stemSmoke, upperSmoke, capSmoke, ringSmoke};
    fx.psFire = {stemFire, upperFire, capFire, ringFire};

    // On the ground: a ring of fire and a wider ring of dust rolling outwards.
    ParticleSystem* groundFire = Fire(base, "GroundFire", {0, 1, 0}, 6.0f, 40.0f);
    groundFire->shape.shapeType = ParticleSystemShapeType::Circle;
    groundFire->transform()->SetLocalRotation(Math::Euler(90, 0, 0));
    groundFire->shape.radius = 16.0f;
    ParticleSystem* groundSmoke = Smoke(base, "GroundSmoke", {0, 2, 0}, 9.0f, 30.0f);
    groundSmoke->shape.shapeType = ParticleSystemShapeType::Circle;
    groundSmoke->transform()->SetLocalRotation(Math::Euler(90, 0, 0));
    groundSmoke->shape.radius = 24.0f;
    groundSmoke->colorOverLifetime.color = Fade({1, 1, 1}, {1, 1, 1}, {0.0f, 0.8f, 0.0f});
    groundFire->gameObject()->SetActive(false);
    groundSmoke->gameObject()->SetActive(false);
    fx.psGroundFire = groundFire;
    fx.psGroundSmoke = groundSmoke;
}

void RegisterNuclear(const char* templateName, Enums::Weapon weapon, float effectScale) {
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
        BuildMushroom(*fxObject, *fx);
    });
}
}  // namespace

void RegisterNuclearTemplates() {
    RegisterNuclear("BombNuclear", Enums::Weapon::BombNuclear, 1.0f);
    RegisterNuclear("BombTsar", Enums::Weapon::BombTsar, 1.7f);
}
