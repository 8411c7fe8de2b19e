#include "content/templates/BombTemplates.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/MeshBuilder.h"
#include "content/props/OutOfAreaRemover.h"
#include "content/templates/AirDefenceTemplates.h"
#include "content/templates/WarheadTemplates.h"
#include "damage/DamageFuselage.h"
#include "damage/DamageMain.h"
#include "damage/DamageTurbine.h"
#include "damage/DamageWing.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "frame/GameData.h"
#include "frame/Layers.h"
#include "weapons/FlyCtrl.h"
#include "weapons/ProjectileCtrl.h"

namespace {
// The bomber's sections are light: a section loses the length of each contact's impulse from
// its 100 health, so a crash leaves burning wreckage rather than dust. Masses in kg, joint
// break forces in N: the joints take the roll of a burst engine and give way in a crash.
constexpr float kFuselageMass = 3.0f, kWingMass = 1.5f, kTurbineMass = 1.0f;
constexpr float kWingJoint = 1500.0f, kTurbineJoint = 1000.0f;

MaterialPtr Metal(glm::vec4 color, float gloss) {
    MaterialPtr m = Material::Create("Standard");
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

// A bomb lying along +Z (its nose): body, nose cone, tail cone and four fins.
MeshPtr BombMesh(float radius, float length) {
    MeshBuilder b;
    const float body = length * 0.6f;
    // The builder's shapes stand along +y; a quarter turn about x lays them along +z.
    b.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0, -body * 0.5f}) * glm::mat4_cast(Math::Euler(90, 0, 0)));
    b.Cylinder(radius, body, 14);
    b.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0, body * 0.5f}) * glm::mat4_cast(Math::Euler(90, 0, 0)));
    b.Cone(radius, length * 0.22f, 14);
    b.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0, -body * 0.5f}) * glm::mat4_cast(Math::Euler(-90, 0, 0)));
    b.Cone(radius * 0.8f, length * 0.15f, 14);
    b.SetTransform(glm::mat4(1.0f));
    const float z0 = -body * 0.5f - length * 0.14f, z1 = -body * 0.5f + length * 0.12f;
    const float fin = radius * 1.9f, thin = radius * 0.12f;
    b.Box({-thin, -fin, z0}, {thin, fin, z1});
    b.Box({-fin, -thin, z0}, {fin, thin, z1});
    return b.Build("Bomb");
}

// The falling bomb of `weapon`, shaped and weighed as weapons.json says, that turns into the
// warhead of the weapon's explosion.
void RegisterBomb(const std::string& name, Enums::Weapon weapon) {
    Templates::Register(name, [weapon](GameObject& root) {
        const WeaponData& data = GameData::Ins().weaponDataHub.Get(weapon);
        if (!data.bomb) {
            Debug::LogError("weapons.json gives " + std::string(Enums::Name(weapon)) + " no bomb");
            return;
        }
        const auto [radius, length, mass] = *data.bomb;
        static const MaterialPtr paint = Metal({0.25f, 0.3f, 0.22f, 1.0f}, 0.4f);
        root.SetLayer(LayersInt::bombAirToGround);
        root.AddComponent<MeshFilter>(BombMesh(radius, length));
        root.AddComponent<MeshRenderer>(paint);
        auto* body = root.AddComponent<Rigidbody>();
        body->SetMass(mass);
        body->SetDrag(0.0f);  // the release formula assumes no drag
        body->SetAngularDrag(0.0f);
        auto* collider = root.AddComponent<CapsuleCollider>();
        collider->SetDirection(2);
        collider->SetRadius(radius);
        collider->SetHeight(length);
        auto* projectile = root.AddComponent<ProjectileCtrl>();
        projectile->rgd = body;
        projectile->warheadAsset = TemplateRef(WarheadTemplateName(data.explosion));
        projectile->airTrgType = Enums::AirTrg::Projectile;
    });
}

// One section of the bomber: a body without gravity, its collider, its mesh and its damage
// receiver of kind T, reporting to the aircraft's controller.
template <typename T>
T* Section(GameObject& root, const char* name, glm::vec3 position, glm::vec3 size, const MeshPtr& mesh,
           const MaterialPtr& material, float mass) {
    GameObject* o = GameObject::Create(name, root.transform());
    o->SetLayer(LayersInt::airCraft);
    o->transform()->SetLocalPosition(position);
    o->AddComponent<MeshFilter>(mesh);
    auto* renderer = o->AddComponent<MeshRenderer>(material);
    o->AddComponent<BoxCollider>()->SetSize(size);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);  // it flies by momentum alone
    body->SetDrag(0.0f);
    body->SetAngularDrag(0.0f);
    // Sections leave the bomber's tree when they wake: each goes once it has left the city.
    o->AddComponent<OutOfAreaRemover>()->bodies = {body};
    T* section = o->AddComponent<T>();
    section->damageMain = root.GetComponent<Plane1::DamageMain>();
    section->isLeft = position.x < 0.0f;
    section->CustomAction();
    if constexpr (std::is_base_of_v<Plane1::DamageFireSection, T>) {
        section->meshR = renderer;
        section->psFire = AirDefenceContent::SectionFire(o->transform(), std::min(size.x, size.z) * 0.5f);
    }
    return section;
}

void Join(Plane1::DamageBaseSection* part, Plane1::DamageBaseSection* to, float breakForce) {
    auto* joint = part->gameObject()->AddComponent<FixedJoint>();
    joint->SetConnectedBody(to->rgd.get());
    joint->SetBreakForce(breakForce);
    joint->SetBreakTorque(breakForce);
}

MeshPtr BoxMesh(glm::vec3 size) {
    MeshBuilder b;
    b.Box(-size * 0.5f, size * 0.5f);
    return b.Build("BomberPart");
}

// An aircraft of jointed sections: the fuselage, the wings and an engine under each wing. It
// flies by momentum alone (its sections keep no gravity) or, parked, stands on the ground.
Plane1::DamageFuselage* BuildAircraft(GameObject& root, Enums::PlaneMode mode) {
    static const MaterialPtr hull = Metal({0.47f, 0.5f, 0.48f, 1.0f}, 0.5f);
    static const MaterialPtr dark = Metal({0.15f, 0.16f, 0.17f, 1.0f}, 0.6f);
    root.SetLayer(LayersInt::airCraft);
    auto* damage = root.AddComponent<Plane1::DamageMain>();
    damage->behavior = mode;
    MeshBuilder fuselageShape;
    fuselageShape.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0, -9}) * glm::mat4_cast(Math::Euler(90, 0, 0)));
    fuselageShape.Cylinder(1.6f, 18.0f, 16);
    fuselageShape.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0, 9}) * glm::mat4_cast(Math::Euler(90, 0, 0)));
    fuselageShape.Cone(1.6f, 3.5f, 16);
    fuselageShape.SetTransform(glm::mat4(1.0f));
    fuselageShape.Box({-0.2f, 0.5f, -9.0f}, {0.2f, 4.5f, -6.0f});  // fin
    fuselageShape.Box({-4.0f, 0.2f, -8.8f}, {4.0f, 0.5f, -6.8f});  // tailplane
    auto* fuselage = Section<Plane1::DamageFuselage>(root, "Fuselage", {0, 0, 0}, {3.2f, 3.2f, 21.0f},
                                                     fuselageShape.Build("Fuselage"), hull, kFuselageMass);
    const glm::vec3 wingSize(11.0f, 0.5f, 4.0f);
    auto* wingL = Section<Plane1::DamageWing>(root, "WingL", {-7.0f, 0.2f, 1.0f}, wingSize, BoxMesh(wingSize), hull, kWingMass);
    auto* wingR = Section<Plane1::DamageWing>(root, "WingR", {7.0f, 0.2f, 1.0f}, wingSize, BoxMesh(wingSize), hull, kWingMass);
    MeshBuilder engineShape;
    engineShape.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0, -2}) * glm::mat4_cast(Math::Euler(90, 0, 0)));
    engineShape.Cylinder(0.8f, 4.0f, 12);
    const MeshPtr engine = engineShape.Build("Turbine");
    Plane1::DamageTurbine* turbines[2];
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -6.0f : 6.0f;
        auto* t = Section<Plane1::DamageTurbine>(root, side == 0 ? "TurbineL" : "TurbineR", {x, -0.9f, 2.0f},
                                                 {1.6f, 1.6f, 4.0f}, engine, dark, kTurbineMass);
        t->airTrgType = Enums::AirTrg::Turbine;
        t->expCloud = TemplateRef("TurbineBurstCloud");
        t->expSparks = TemplateRef("TurbineBurstSparks");
        t->psEngineShine = AirDefenceContent::EngineShine(t->transform());
        t->psTurbineFireDowned = AirDefenceContent::TurbineFireDowned(t->transform());
        turbines[side] = t;
    }
    Plane1::DamageTurbine* turbineL = turbines[0];
    Plane1::DamageTurbine* turbineR = turbines[1];
    Join(wingL, fuselage, kWingJoint);
    Join(wingR, fuselage, kWingJoint);
    Join(turbineL, wingL, kTurbineJoint);
    Join(turbineR, wingR, kTurbineJoint);
    // Fire runs from an engine to the body and on to the other engine.
    turbineL->neighbors = {fuselage};
    turbineR->neighbors = {fuselage};
    fuselage->neighbors = {turbineL, turbineR};
    damage->CustomAction();
    return fuselage;
}

void RegisterBomber() {
    Templates::Register("Bomber", [](GameObject& root) {
        Plane1::DamageFuselage* fuselage = BuildAircraft(root, Enums::PlaneMode::Fly);
        GameObject* bay = GameObject::Create("EjectPoint", fuselage->transform());
        bay->transform()->SetLocalPosition({0.0f, -2.2f, 0.0f});

        auto* fly = root.AddComponent<FlyCtrl>();
        fly->velocity = 30.0f;
        fly->rgdAll.clear();
        for (const Ref<Plane1::DamageBaseSection>& section : root.GetComponent<Plane1::DamageMain>()->allSections)
            fly->rgdAll.push_back(section->rgd);
        fly->ejectPoint3D = bay->transform();
        root.AddComponent<OutOfAreaRemover>()->bodies = fly->rgdAll;
    });
    // The same aircraft parked: it stands on the ground and takes blasts as soon as they reach it.
    Templates::Register("ParkedAircraft", [](GameObject& root) { BuildAircraft(root, Enums::PlaneMode::Idle); });
}
}  // namespace

void RegisterBombTemplates() {
    WeaponDataHub& weapons = GameData::Ins().weaponDataHub;
    for (Enums::Weapon type : Enums::AllWeapons())
        if (const WeaponData& data = weapons.Get(type); data.bomb) RegisterBomb(data.asset.name(), type);
    RegisterBomber();
}
