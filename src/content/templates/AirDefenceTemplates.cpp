/*
 * Registers templates for three tiers of air defence gun, their missile, the launcher tubes they
 * drop and the bursts of a hit turbine, and offers builders for the gun spawner and for aircraft
 * fires. The templates refer to one another by name: the spawner names the three guns, and each
 * gun names the missile and the loose launcher. Each registered lambda fills in an empty root
 * object when its template is built, adding parts first and the controller last, since the
 * controller's fields point at those parts. The fire builders share one looping base and one flame
 * look, then override single settings, so the order of those calls matters.
 */
#include "content/templates/AirDefenceTemplates.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/MeshBuilder.h"
#include "buildings/BuildSlicedCtrl.h"
#include "content/buildings/BuildingArt.h"
#include "content/buildings/BuildingGenerator.h"
#include "damage/HealthStaticObj.h"
#include "content/effects/ParticleLooks.h"
#include "damage/HealthCtrl.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/Layers.h"
#include "traffic/AirCraftGun_0.h"
#include "traffic/CannonCtrl.h"
#include "traffic/MissleCtrl.h"

namespace {
constexpr float kLauncherSide = 2.2f;   // launcher tubes either side of the bridge, units
constexpr float kTubeLength = 6.0f;
constexpr float kMissileRadius = 0.45f;
constexpr float kPlinthSide = AirDefenceContent::kGunFootprint, kPlinthHeight = 2.4f;  // metres

// A shape standing along +y, laid along +z and centred on z = 0.
glm::mat4 AlongZ(float length) {
    // The right-hand factor acts first: the turn takes +y to +z, then the shift centres the shape.
    // A length of 6 runs from 0 to 6 along y, then 0 to 6 along z, and ends at -3 to 3.
    return glm::translate(glm::mat4(1.0f), {0, 0, -length * 0.5f}) * glm::mat4_cast(Math::Euler(90, 0, 0));
}

MeshPtr TubeMesh() {
    MeshBuilder b;
    b.SetTransform(AlongZ(kTubeLength));
    b.Cylinder(0.84f, kTubeLength, 12);
    return b.Build("Launcher");
}

MeshPtr MissileMesh() {
    MeshBuilder b;
    const float body = 2.6f;
    b.SetTransform(AlongZ(body));
    b.Cylinder(0.26f, body, 10);
    // The cone starts where the cylinder ends: the body covers z = -1.3 to 1.3, so the nose runs
    // from 1.3 to 2.0. The missile therefore points along +z.
    b.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0, body * 0.5f}) * glm::mat4_cast(Math::Euler(90, 0, 0)));
    b.Cone(0.26f, 0.7f, 10);
    // The fins are given directly in missile space, so the cone's transform has to be cleared
    // first. They sit at the tail, from z = -1.3 to -0.75.
    b.SetTransform(glm::mat4(1.0f));
    b.Box({-0.03f, -0.6f, -1.3f}, {0.03f, 0.6f, -0.75f});
    b.Box({-0.6f, -0.03f, -1.3f}, {0.6f, 0.03f, -0.75f});
    return b.Build("Missile");
}

// Adds a body that is moved by code and not by forces. It adds a new Rigidbody each time, so call
// it on an object that has none yet.
Rigidbody* Kinematic(GameObject* o) {
    auto* body = o->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    return body;
}

GameObject* Part(const char* name, Transform* parent, glm::vec3 localPosition, const MeshPtr& mesh, const MaterialPtr& paint) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetLocalPosition(localPosition);
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>(paint);
    return o;
}

// A gun of one tier: the turning base on a concrete plinth, and the bridge with its two tubes.
// The plinth is the gun's structure: it comes down like a small building, taking the base with
// it and dropping the launchers; its marker ("amdTag") lets the building under a gun on a roof
// bring the plinth down with any storey it loses.
void RegisterGun(const char* name, float radarRadius, glm::vec4 color) {
    // The captures are copies, because the lambda runs after RegisterGun has returned and its
    // parameters are gone.
    Templates::Register(name, [=](GameObject& root) {
        // The dark metal is made once and shared by the guns of all three tiers, as this lambda's
        // code is common to them; the tier colour is made anew for each gun built.
        static const MaterialPtr dark = BuildingArt::Metal({0.16f, 0.18f, 0.16f, 1.0f});
        const MaterialPtr paint = BuildingArt::Metal(color);
        root.SetLayer(LayersInt::airDefence);  // the radar meets only air targets and bombs
        auto* radar = root.AddComponent<SphereCollider>();
        radar->SetRadius(radarRadius);
        radar->SetIsTrigger(true);

        GameObject* plinthObject = GameObject::Create("Plinth", root.transform());
        BuildSlicedCtrl* plinth = BuildPlinth(*plinthObject, {kPlinthSide, kPlinthHeight, kPlinthSide});
        // Level0 comes from BuildPlinth, so this lookup has to follow it. The turning base and the
        // marker hang under this level and not under the root, which makes them part of what
        // collapses.
        Transform* level = plinthObject->transform()->Find("Level0");
        MeshBuilder turret;
        turret.Cylinder(2.4f, 2.8f, 16);
        GameObject* axisObject = Part("Axis", level, {0, kPlinthHeight, 0}, turret.Build("GunAxis"), paint);
        auto* axisBox = axisObject->AddComponent<BoxCollider>();
        // The cylinder stands on its origin while a box is centred on its own, so the box is
        // raised by half the height: 2.8 / 2 = 1.4. Its 4.8 sides match twice the radius of 2.4.
        axisBox->SetCenter({0.0f, 1.4f, 0.0f});
        axisBox->SetSize({4.8f, 2.8f, 4.8f});
        auto* axisBody = axisObject->AddComponent<Rigidbody>();
        axisBody->SetMass(400.0f);  // kg; kinematic until the plinth comes down, then it falls
        axisBody->SetIsKinematic(true);
        axisObject->AddComponent<HealthStaticObj>()->health = SegmentHealth::prop;
        GameObject* marker = GameObject::Create("amdTag", level);
        marker->transform()->SetLocalPosition({0.0f, kPlinthHeight * 0.5f, 0.0f});
        marker->AddComponent<BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
        // Keep this after the axis and the marker are attached to the level; parts added later
        // would miss the preload.
        plinth->PreloadBuilding();  // the base is one of the plinth's segments now

        MeshBuilder cradle;
        cradle.BoxCentered({0, 0, 0}, {2.8f, 2.0f, 3.2f});
        cradle.BoxCentered({0, -1.8f, 0}, {1.0f, 2.0f, 1.0f});  // the post down into the base
        // The base tops out at 2.4 + 2.8 = 5.2 and the cradle's underside is at 6.4 - 1.0 = 5.4.
        // The post reaches down to 6.4 - 2.8 = 3.6, which closes the gap and sinks into the base.
        // The bridge hangs under the root, not under the plinth.
        GameObject* bridgeObject = Part("Bridge", root.transform(), {0, 6.4f, 0}, cradle.Build("GunBridge"), paint);
        bridgeObject->AddComponent<BoxCollider>()->SetSize({2.4f, 2.0f, 2.4f});
        auto* health = bridgeObject->AddComponent<HealthCtrl>();
        const MeshPtr tube = TubeMesh();
        // With a tube radius of 0.84 the inner edge lies at 2.2 - 0.84 = 1.36, just inside the
        // cradle's half width of 1.4, so the tubes touch it with no gap.
        GameObject* left = Part("LauncherLeft", bridgeObject->transform(), {-kLauncherSide, 0.4f, 0}, tube, dark);
        GameObject* right = Part("LauncherRight", bridgeObject->transform(), {kLauncherSide, 0.4f, 0}, tube, dark);

        auto* gun = root.AddComponent<AirCraftGun_0>();
        // The mask names the same two kinds of target that the radar's layer is meant to meet;
        // change them together.
        gun->layerMask = LayersBitshift::airTarget | LayersBitshift::bombAirToGround;
        // These strings must match the names registered further down. Missile and launcher are
        // registered after the guns, which works because this line runs when a gun is built, not
        // when it is registered.
        gun->missleAsset = TemplateRef("Missile");
        gun->launcherPrefab = TemplateRef("LooseLauncher");
        gun->bridgeHealth = health;
        // The bridge gets its kinematic body here, while the axis body was made earlier with a
        // mass, because that one is later let go to fall.
        gun->bridge = Kinematic(bridgeObject);
        gun->axis = axisBody;
        gun->slicedCtrl = plinth;
        gun->launcherLeft = left->transform();
        gun->launcherRight = right->transform();
    });
}

void RegisterMissile() {
    Templates::Register("Missile", [](GameObject& root) {
        static const MaterialPtr white = BuildingArt::Metal({0.85f, 0.85f, 0.82f, 1.0f});
        root.AddComponent<MeshFilter>(MissileMesh());
        root.AddComponent<MeshRenderer>(white);
        auto* body = root.AddComponent<Rigidbody>();
        body->SetMass(60.0f);
        body->SetUseGravity(false);  // it flies straight while it has a target
        body->SetDrag(0.0f);
        body->SetAngularDrag(0.0f);
        auto* trigger = root.AddComponent<SphereCollider>();
        trigger->SetRadius(kMissileRadius);
        trigger->SetIsTrigger(true);

        using namespace ParticleLooks;
        // The exhaust trail: puffs left behind in the world, fading from hot white to grey.
        GameObject* tailObject = GameObject::Create("Tail", root.transform());
        // Just behind the tail end of the body at z = -1.3, so the smoke starts clear of the fins.
        // The flame uses the same point.
        tailObject->transform()->SetLocalPosition({0, 0, -1.5f});
        auto* tail = tailObject->AddComponent<ParticleSystem>();
        tail->main.loop = true;
        tail->main.duration = 1.0f;
        tail->main.simulationSpace = ParticleSystemSimulationSpace::World;
        // At 90 puffs a second living up to 3 seconds, about 270 are alive at once, so the cap of
        // 320 does not cut the trail. Raising the rate or lifetime means raising this too.
        tail->main.maxParticles = 320;
        tail->main.startLifetime = MinMaxCurve::Between(2.0f, 3.0f);
        tail->main.startSpeed = MinMaxCurve::Between(0.0f, 0.5f);
        tail->main.startSize = MinMaxCurve::Between(1.4f, 2.0f);
        tail->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
        tail->main.startColor = glm::vec4(0.92f, 0.9f, 0.88f, 1.0f);
        tail->main.gravityModifier = -0.01f;
        tail->emission.rateOverTime = 90.0f;
        tail->shape.shapeType = ParticleSystemShapeType::Sphere;
        tail->shape.radius = 0.1f;
        tail->colorOverLifetime.enabled = true;
        tail->colorOverLifetime.color = Fade({1, 1, 1}, {0.7f, 0.7f, 0.7f}, {0.9f, 0.6f, 0.3f, 0.0f});
        tail->sizeOverLifetime.enabled = true;
        // A puff grows from 0.6 to 3 times its start size over its life: one that starts at 2.0
        // goes from 1.2 to 6.0.
        tail->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.6f, 1, 3.0f));
        tail->renderer.material = Smoke();
        tail->renderer.sortingOrder = 1;

        // The motor's flame rides with the missile.
        GameObject* flameObject = GameObject::Create("Flame", root.transform());
        flameObject->transform()->SetLocalPosition({0, 0, -1.5f});
        auto* flame = flameObject->AddComponent<ParticleSystem>();
        flame->main.loop = true;
        flame->main.duration = 1.0f;
        // Local space keeps the flame at the nozzle; in world space, as the tail uses, it would be
        // left behind. About 60 * 0.12 = 7 particles live at once, well under the cap.
        flame->main.simulationSpace = ParticleSystemSimulationSpace::Local;
        flame->main.maxParticles = 20;
        flame->main.startLifetime = 0.12f;
        flame->main.startSpeed = 0.0f;
        flame->main.startSize = MinMaxCurve::Between(1.8f, 2.4f);
        flame->main.startColor = glm::vec4(1.0f, 0.7f, 0.3f, 0.9f);
        flame->emission.rateOverTime = 60.0f;
        flame->shape.enabled = false;
        flame->renderer.material = Glow();
        flame->renderer.sortingOrder = 3;

        auto* missile = root.AddComponent<MissleCtrl>();
        missile->rgb = body;
        missile->warheadAsset = TemplateRef("ExplosionSmall");
        // The controller is handed the tail alone; the flame stays an ordinary child of the
        // missile.
        missile->psTail = tail;
    });
}

void RegisterLooseLauncher() {
    Templates::Register("LooseLauncher", [](GameObject& root) {
        static const MaterialPtr dark = BuildingArt::Metal({0.16f, 0.18f, 0.16f, 1.0f});
        root.SetLayer(LayersInt::physicsObj);
        root.AddComponent<MeshFilter>(TubeMesh());
        root.AddComponent<MeshRenderer>(dark);
        // Twice the tube radius of 0.84 gives 1.68, so the box encloses the round tube. The mesh
        // is centred on its origin, so the box needs no offset.
        root.AddComponent<BoxCollider>()->SetSize({1.68f, 1.68f, kTubeLength});
        root.AddComponent<Rigidbody>()->SetMass(150.0f);
    });
}

// Burst of a turbine hit by a missile: a puff of fire in dark smoke, and a spray of sparks.
void RegisterTurbineBursts() {
    using namespace ParticleLooks;
    // Both burst templates emit everything at time 0 with a rate of zero, do not loop, and destroy
    // themselves when they stop, so whoever creates one need not clean it up. World space leaves
    // the particles where the hit happened.
    Templates::Register("TurbineBurstCloud", [](GameObject& root) {
        auto* smoke = root.AddComponent<ParticleSystem>();
        smoke->main.duration = 0.3f;
        smoke->main.loop = false;
        smoke->main.simulationSpace = ParticleSystemSimulationSpace::World;
        smoke->main.stopAction = ParticleSystemStopAction::Destroy;
        smoke->main.startLifetime = MinMaxCurve::Between(2.0f, 3.0f);
        smoke->main.startSpeed = MinMaxCurve::Between(1.0f, 3.0f);
        smoke->main.startSize = MinMaxCurve::Between(3.0f, 4.5f);
        smoke->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
        smoke->main.startColor = glm::vec4(0.2f, 0.19f, 0.18f, 1.0f);
        smoke->emission.rateOverTime = 0.0f;
        smoke->emission.bursts = {{0.0f, 10}};
        smoke->shape.shapeType = ParticleSystemShapeType::Sphere;
        smoke->shape.radius = 1.0f;
        smoke->colorOverLifetime.enabled = true;
        smoke->colorOverLifetime.color = Fade({1, 1, 1}, {1, 1, 1}, {0.0f, 0.85f, 0.5f, 0.0f});
        smoke->renderer.material = Smoke();
        // Smoke draws at order 1 and the fire at 2, so the flames stay visible in front of the
        // dark cloud.
        smoke->renderer.sortingOrder = 1;
        ParticleSystem* fire = AddOneShot(root.transform(), "Fire", 0.2f);
        fire->main.startLifetime = MinMaxCurve::Between(0.4f, 0.8f);
        fire->main.startSpeed = MinMaxCurve::Between(1.0f, 4.0f);
        fire->main.startSize = MinMaxCurve::Between(2.5f, 4.0f);
        fire->emission.bursts = {{0.0f, 14}};
        fire->shape.shapeType = ParticleSystemShapeType::Sphere;
        fire->shape.radius = 0.8f;
        fire->colorOverLifetime.enabled = true;
        fire->colorOverLifetime.color = Fade({1, 0.8f, 0.4f}, {0.8f, 0.2f, 0.05f}, {1.0f, 0.6f, 0.0f});
        fire->renderer.material = Fire();
        fire->renderer.sortingOrder = 2;
    });
    Templates::Register("TurbineBurstSparks", [](GameObject& root) {
        auto* sparks = root.AddComponent<ParticleSystem>();
        sparks->main.duration = 0.2f;
        sparks->main.loop = false;
        sparks->main.simulationSpace = ParticleSystemSimulationSpace::World;
        sparks->main.stopAction = ParticleSystemStopAction::Destroy;
        sparks->main.startLifetime = MinMaxCurve::Between(0.4f, 0.9f);
        sparks->main.startSpeed = MinMaxCurve::Between(8.0f, 18.0f);
        sparks->main.startSize = MinMaxCurve::Between(0.3f, 0.6f);
        sparks->main.startColor = glm::vec4(1.0f, 0.85f, 0.5f, 1.0f);
        sparks->main.gravityModifier = 1.0f;
        sparks->emission.rateOverTime = 0.0f;
        sparks->emission.bursts = {{0.0f, 30}};
        sparks->shape.shapeType = ParticleSystemShapeType::Sphere;
        sparks->shape.radius = 0.5f;
        sparks->renderer.material = Spark();
        sparks->renderer.sortingOrder = 3;
    });
}

// Common start for the looping fires: random rotation, a sphere to emit from, and world space so
// particles trail behind a moving part. Callers set size, colour and rate afterwards.
ParticleSystem* Looping(Transform* parent, const char* name) {
    ParticleSystem* ps = ParticleLooks::AddLooping(parent, name, 1.0f, ParticleSystemSimulationSpace::World);
    ps->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    ps->shape.shapeType = ParticleSystemShapeType::Sphere;
    return ps;
}

// Flames licking up off a burning part, then black smoke.
void Flames(ParticleSystem* ps, float size) {
    using namespace ParticleLooks;
    // Room for the heaviest use: 70 particles a second living up to 1.2 seconds is 84 alive at
    // once.
    ps->main.maxParticles = 120;
    ps->main.startLifetime = MinMaxCurve::Between(0.6f, 1.2f);
    ps->main.startSpeed = MinMaxCurve::Between(0.5f, 2.0f);
    // The size argument scales the particles and the emitting sphere together. At 1.3 the
    // particles start between 1.56 and 2.86 units and the radius is 0.78.
    ps->main.startSize = MinMaxCurve::Between(1.2f * size, 2.2f * size);
    ps->main.startColor = glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    // Negative gravity makes the flames rise.
    ps->main.gravityModifier = -0.25f;
    ps->emission.rateOverTime = 45.0f;
    ps->shape.radius = 0.6f * size;
    ps->colorOverLifetime.enabled = true;
    // The first list holds colours and the second opacities, each paired with a moment of the
    // particle's life from 0 to 1. Both have a key at 0.35, where orange starts turning to soot as
    // the particle thins out.
    ps->colorOverLifetime.color =
        Gradient({{{1.0f, 0.75f, 0.35f}, 0.0f}, {{0.95f, 0.35f, 0.08f}, 0.35f}, {{0.12f, 0.1f, 0.09f}, 1.0f}},
                 {{0.9f, 0.0f}, {0.7f, 0.35f}, {0.0f, 1.0f}});
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.7f, 1, 1.6f));
    ps->renderer.material = Fire();
    ps->renderer.sortingOrder = 2;
}
}  // namespace

namespace AirDefenceContent {
// The first spot becomes the spawner's own position and the rest become child objects, so five
// spots give a root and four children. With no spots nothing is built and the result is null,
// which the caller must allow for.
GameObject* BuildCannonSpawner(const std::vector<glm::vec3>& spots) {
    if (spots.empty()) return nullptr;
    GameObject* root = GameObject::Create("CannonSpawner");
    // Kept inactive while it is filled in, so that the controller does not come to life before its
    // counts and templates are set.
    root->SetActive(false);
    root->transform()->SetPosition(spots.front());
    // World positions are set after the root has been placed; moving the root later would carry
    // these children along.
    for (size_t i = 1; i < spots.size(); ++i)
        GameObject::Create("Spot", root->transform())->transform()->SetPosition(spots[i]);
    auto* spawner = root->AddComponent<CannonCtrl>();
    // Two tiers share the five spots a city keeps: one gun on Easy, three on Medium, five on Hard.
    spawner->easyCount = 1;
    // The counts add up over the difficulties: 1, then 1 + 2 = 3, then 3 + 2 = 5.
    spawner->mediumCount = 2;
    spawner->hardCount = 2;
    spawner->amdEasyAsset = TemplateRef("AirDefenceGunEasy");
    spawner->amdMediumAsset = TemplateRef("AirDefenceGunMedium");
    spawner->amdHardAsset = TemplateRef("AirDefenceGunHard");
    // Called by hand once all the fields are set and before the object is activated; keep that
    // order.
    spawner->CustomAction();
    root->SetActive(true);
    return root;
}

// Returns a fire that is already set up but switched off; activating its object is what lights it.
ParticleSystem* SectionFire(Transform* section, float size) {
    ParticleSystem* ps = Looping(section, "Fire");
    Flames(ps, size);
    ps->gameObject()->SetActive(false);  // lit by the burnout
    return ps;
}

ParticleSystem* EngineShine(Transform* turbine) {
    ParticleSystem* ps = Looping(turbine, "EngineShine");
    ps->transform()->SetLocalPosition({0, 0, -2.1f});
    // Overrides the world space set by Looping, so the glow stays fixed to the turbine in flight.
    // About 50 * 0.15 = 7 particles are alive at once, under the cap of 20.
    ps->main.simulationSpace = ParticleSystemSimulationSpace::Local;
    ps->main.maxParticles = 20;
    ps->main.startLifetime = 0.15f;
    ps->main.startSpeed = 0.0f;
    ps->main.startSize = MinMaxCurve::Between(1.6f, 2.0f);
    ps->main.startColor = glm::vec4(1.0f, 0.75f, 0.45f, 0.55f);
    ps->emission.rateOverTime = 50.0f;
    ps->shape.enabled = false;
    ps->renderer.material = ParticleLooks::Glow();
    ps->renderer.sortingOrder = 3;
    return ps;
}

ParticleSystem* TurbineFireDowned(Transform* turbine) {
    ParticleSystem* ps = Looping(turbine, "FireDowned");
    Flames(ps, 1.3f);
    // Has to follow Flames, which sets the rate to 45 and would undo this one.
    ps->emission.rateOverTime = 70.0f;
    // Unlike the section fire, this object stays active and is merely not started, so it needs an
    // explicit play.
    ps->main.playOnAwake = false;  // played when the turbine bursts
    return ps;
}
}  // namespace AirDefenceContent

// The tiers differ in radar radius and paint alone. The names given here are the ones
// BuildCannonSpawner refers to, so rename them in both places.
void RegisterAirDefenceTemplates() {
    RegisterGun("AirDefenceGunEasy", 63.0f, {0.45f, 0.5f, 0.36f, 1.0f});
    RegisterGun("AirDefenceGunMedium", 65.0f, {0.5f, 0.46f, 0.34f, 1.0f});
    RegisterGun("AirDefenceGunHard", 70.0f, {0.38f, 0.42f, 0.46f, 1.0f});
    RegisterMissile();
    RegisterLooseLauncher();
    RegisterTurbineBursts();
}
