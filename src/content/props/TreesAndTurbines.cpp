#include "content/props/TreesAndTurbines.h"

#include <glm/gtc/matrix_transform.hpp>

#include "content/art/MeshBuilder.h"
#include "content/buildings/BuildingArt.h"
#include "content/buildings/BuildingGenerator.h"
#include "content/props/CrateReceiver.h"
#include "damage/DamageTree.h"
#include "damage/DebrisCatcher.h"
#include "damage/HealthStaticObj.h"
#include "damage/WindGenWing.h"
#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/Layers.h"

namespace {
constexpr float kTowerHeight = 34.0f;
constexpr float kBladeLength = 13.0f;
constexpr float kRotorOffset = 3.2f;         // hub in front of the tower's axis
// A blast's push tears a blade off; its weight, the spin and the motor's pull do not.
constexpr float kBladeBreakForce = 40000.0f;    // N
constexpr float kBladeBreakTorque = 250000.0f;  // N·m, a horizontal blade's weight is ~45 000
constexpr float kRotorSpeed = 50.0f;         // degrees per second

glm::vec4 Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

class TurbineTower : public HealthStaticObj {
public:
    Ref<WindGenerator> generator;
    void DestroySection111() override {
        if (isDestroyed111) return;
        if (WindGenerator* g = generator.get()) g->BreakAllWings();
        HealthStaticObj::DestroySection111();
    }
};

GameObject* Visual(const char* name, GameObject& parent, const MeshPtr& mesh, const MaterialPtr& material,
                   glm::vec3 position, glm::vec3 scale) {
    GameObject* o = GameObject::Create(name, parent.transform());
    o->transform()->SetLocalPosition(position);
    o->transform()->SetLocalScale(scale);
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>(material);
    return o;
}

// Two crowns: a round broadleaf and a tiered conifer, unit sized and standing on y = 0.
const MeshPtr& Crown(bool conifer) {
    static const MeshPtr round = [] {
        MeshBuilder b;
        b.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}));
        b.Sphere(0.5f, 7, 9);
        b.SetTransform(glm::translate(glm::mat4(1.0f), {0.22f, 0.42f, 0.1f}));
        b.Sphere(0.3f, 5, 7);
        b.SetTransform(glm::translate(glm::mat4(1.0f), {-0.2f, 0.38f, -0.16f}));
        b.Sphere(0.3f, 5, 7);
        return b.Build("TreeCrown");
    }();
    static const MeshPtr pointed = [] {
        MeshBuilder b;
        for (int i = 0; i < 3; ++i) {
            b.SetTransform(glm::translate(glm::mat4(1.0f), {0, 0.28f * static_cast<float>(i), 0}));
            b.Cone(0.5f - 0.12f * static_cast<float>(i), 0.48f, 9);
        }
        return b.Build("TreeConifer");
    }();
    return conifer ? pointed : round;
}
}  // namespace

GameObject* BuildTree(glm::vec3 foot, uint32_t seed) {
    using namespace BuildingArt;
    static const MaterialPtr bark = Plaster(Rgb(0.36f, 0.25f, 0.16f));
    static const MaterialPtr leaves[] = {Plaster(Rgb(0.22f, 0.45f, 0.18f)), Plaster(Rgb(0.3f, 0.52f, 0.2f)),
                                         Plaster(Rgb(0.16f, 0.36f, 0.2f))};
    const uint32_t h = seed * 2654435761u;
    const bool conifer = (h >> 7) % 4 == 0;
    const float size = 0.8f + 0.4f * static_cast<float>((h >> 11) % 100) / 100.0f;
    const float trunk = (conifer ? 2.0f : 3.2f) * size;
    const float crownW = (conifer ? 4.2f : 5.5f) * size, crownH = (conifer ? 8.0f : 5.0f) * size;

    GameObject* root = GameObject::Create("Tree");
    root->SetActive(false);
    root->transform()->SetPosition(foot);
    Visual("Trunk", *root, Tank(), bark, {0, 0, 0}, {0.5f * size, trunk + crownH * 0.3f, 0.5f * size});
    Visual("Crown", *root, Crown(conifer), leaves[(h >> 17) % 3], {0, trunk, 0}, {crownW, crownH, crownW});

    // The stem's collider starts a hand above the ground: a standing tree, once free, does not
    // take its own weight for a blow.
    auto* stem = root->AddComponent<CapsuleCollider>();
    stem->SetRadius(0.3f * size);
    stem->SetHeight(trunk + 0.6f);
    stem->SetCenter({0, 0.15f + (trunk + 0.6f) * 0.5f, 0});
    auto* crown = root->AddComponent<SphereCollider>();
    crown->SetRadius(crownW * 0.45f);
    crown->SetCenter({0, trunk + crownH * 0.45f, 0});

    auto* body = root->AddComponent<Rigidbody>();
    body->SetMass(120.0f * size);
    body->SetIsKinematic(true);
    body->SetAngularDrag(0.5f);
    // Once cut, the tree hangs on this ball at its foot for a moment before it falls.
    auto* joint = root->AddComponent<ConfigurableJoint>();
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    joint->SetAngularXMotion(ConfigurableJointMotion::Free);
    joint->SetAngularYMotion(ConfigurableJointMotion::Free);
    joint->SetAngularZMotion(ConfigurableJointMotion::Free);

    auto* tree = root->AddComponent<DamageTree>();
    tree->rgdBody = body;
    tree->joint = joint;
    root->SetActive(true);
    if (Greenery* city = Greenery::Ins.get()) city->trees.push_back(tree);
    return root;
}

GameObject* BuildWindGenerator(glm::vec3 foot) {
    using namespace BuildingArt;
    static const MaterialPtr white = Metal(Rgb(0.9f, 0.91f, 0.9f));
    static const MaterialPtr grey = Metal(Rgb(0.62f, 0.64f, 0.66f));
    static const MeshPtr blade = [] {
        // A blade along +y from the hub: wide and thick at the root, narrow at the tip, so that
        // it shows from the side as well as from the front.
        MeshBuilder b;
        const glm::vec3 r[4] = {{-0.5f, 0, -0.12f}, {0.5f, 0, -0.12f}, {0.5f, 0, 0.12f}, {-0.5f, 0, 0.12f}};
        const glm::vec3 t[4] = {{-0.12f, 1, -0.04f}, {0.12f, 1, -0.04f}, {0.12f, 1, 0.04f}, {-0.12f, 1, 0.04f}};
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            b.Quad(r[j], r[i], t[i], t[j]);
        }
        b.Quad(t[3], t[2], t[1], t[0]);
        return b.Build("TurbineBlade");
    }();

    GameObject* root = GameObject::Create("WindGenerator");
    root->SetActive(false);
    root->transform()->SetPosition(foot);
    // First on the root, so that it turns the turbine before any body or joint of it is built.
    auto* generator = root->AddComponent<WindGenerator>();
    // The mast (tower and nacelle) wears down under blasts like a fixed prop; when it goes, the
    // rotor and the blades come down.
    GameObject* mast = GameObject::Create("Mast", root->transform());
    Visual("Tower", *mast, Tank(), white, {0, -2.0f, 0}, {1.6f, kTowerHeight + 2.0f, 1.6f});
    Visual("Nacelle", *mast, Box(), white, {0, kTowerHeight + 0.9f, 0.6f}, {1.8f, 1.9f, 5.6f});
    auto* towerBox = mast->AddComponent<BoxCollider>();
    towerBox->SetCenter({0, kTowerHeight * 0.5f - 1.0f, 0});
    towerBox->SetSize({1.3f, kTowerHeight + 2.0f, 1.3f});
    auto* nacelleBox = mast->AddComponent<BoxCollider>();
    nacelleBox->SetCenter({0, kTowerHeight + 0.9f, 0.6f});
    nacelleBox->SetSize({1.8f, 1.9f, 5.6f});
    auto* tower = mast->AddComponent<TurbineTower>();
    tower->health = SegmentHealth::prop;
    tower->generator = generator;

    // The rotor turns about the turbine's forward axis, driven by its hinge's motor.
    GameObject* rotor = GameObject::Create("Rotor", root->transform());
    rotor->transform()->SetLocalPosition({0, kTowerHeight + 0.9f, kRotorOffset + 0.6f});
    Visual("Hub", *rotor, Tank(), grey, {0, 0, -0.6f}, {1.4f, 1.6f, 1.4f})->transform()->SetLocalRotation(
        glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto* hubBox = rotor->AddComponent<BoxCollider>();
    hubBox->SetSize({1.6f, 1.6f, 1.8f});
    hubBox->SetEnabled(false);
    auto* rotorBody = rotor->AddComponent<Rigidbody>();
    rotorBody->SetMass(3000.0f);
    rotorBody->SetMaxAngularVelocity(50.0f);
    auto* rotorJoint = rotor->AddComponent<HingeJoint>();
    rotorJoint->SetAxis({0, 0, 1});
    rotorJoint->SetUseMotor(true);
    rotorJoint->SetMotor({kRotorSpeed, 2.0e5f});  // spins up over about half a second

    generator->rotorCollider = hubBox;
    generator->rotorJoint = rotorJoint;
    for (int i = 0; i < 3; ++i) {
        GameObject* wing = GameObject::Create("Blade", rotor->transform());
        wing->transform()->SetLocalRotation(glm::angleAxis(glm::radians(120.0f * static_cast<float>(i)), glm::vec3(0, 0, 1)));
        Visual("Sail", *wing, blade, white, {0, 0.6f, 0}, {1.5f, kBladeLength, 1.0f});
        auto* box = wing->AddComponent<BoxCollider>();
        box->SetCenter({0, 0.6f + kBladeLength * 0.5f, 0});
        box->SetSize({1.1f, kBladeLength, 0.35f});
        auto* body = wing->AddComponent<Rigidbody>();
        body->SetMass(600.0f);
        auto* joint = wing->AddComponent<HingeJoint>();
        joint->SetConnectedBody(rotorBody);
        joint->SetAxis({0, 1, 0});  // the blade's pitch, held at its pose
        joint->SetUseLimits(true);
        joint->SetLimits({0.0f, 0.0f});
        joint->SetBreakForce(kBladeBreakForce);
        joint->SetBreakTorque(kBladeBreakTorque);
        wing->AddComponent<WindGenWing>()->windGenMain = generator;
        // Blasts push the blade (and wear it down) like any loose piece.
        wing->AddComponent<CrateReceiver>()->body = body;
        generator->wingsJoint.push_back(joint);
    }
    root->SetActive(true);
    if (Greenery* city = Greenery::Ins.get()) city->turbines.push_back(generator);
    return root;
}

GameObject* BuildDebrisCatcher(glm::vec3 min, glm::vec3 max) {
    GameObject* o = GameObject::Create("DebrisCatcher");
    o->SetActive(false);
    o->transform()->SetPosition((min + max) * 0.5f);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(max - min);
    box->SetIsTrigger(true);
    o->AddComponent<DebrisCatcher>();
    o->SetActive(true);
    return o;
}

void RegisterGreeneryState() {
    // trees.{total,standing,cut,removed}; windGenerators.{total,turning,broken,removed}.
    StateKeys::Register("greenery", [](nlohmann::json& state) {
        int trees = 0, standing = 0, cut = 0, turbines = 0, turning = 0, broken = 0;
        if (Greenery* city = Greenery::Ins.get()) {
            trees = static_cast<int>(city->trees.size());
            for (const Ref<DamageTree>& t : city->trees)
                if (DamageTree* tree = t.get(); tree && !tree->isDestroyed111) ++(tree->isCutted ? cut : standing);
            turbines = static_cast<int>(city->turbines.size());
            for (const Ref<WindGenerator>& g : city->turbines)
                if (WindGenerator* turbine = g.get()) ++(turbine->isWingsBreaked ? broken : turning);
        }
        state["trees"] = {{"total", trees}, {"standing", standing}, {"cut", cut}, {"removed", trees - standing - cut}};
        state["windGenerators"] = {
            {"total", turbines}, {"turning", turning}, {"broken", broken}, {"removed", turbines - turning - broken}};
    });
}
