/*
 * Assembles whole trains from code: a locomotive and a random number of carriages, each with a
 * mesh, a body, a box collider, a controller and a damage component. BuildTrain works from front
 * to back, hanging each carriage on the vehicle ahead with a breakable joint and giving that joint
 * to the front vehicle's controller and damage alike. Meshes are coloured by vertex, so one
 * material serves them all. Besides the trains there is a derailment effect that removes itself,
 * and a stepwise estimate of how far a braking train rolls.
 */
#include "content/templates/TrainTemplates.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "content/art/MeshBuilder.h"
#include "content/effects/ParticleLooks.h"
#include "content/templates/CarTemplates.h"
#include "damage/DamageCarriage.h"
#include "damage/DamageTrain.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "traffic/TrainCarriageCtrl.h"
#include "traffic/TrainCtrl.h"
#include "traffic/TrainParent.h"
#include "traffic/TrainSound.h"

namespace TrainTemplates {
namespace {
// Both meshes and the colliders are built from these measures. Heights count from the rails at y =
// 0, which is where the wheels' undersides lie.
constexpr float kWidth = 2.8f;       // metres
constexpr float kFloor = 0.95f;      // metres above the rails of the body's underside
constexpr float kUnderside = 0.6f;   // metres above the rails of the collider's underside: the bogies are drawn only
// The collider's top for the locomotive, just above the fans, whose upper faces end at 3.71.
constexpr float kEngineTop = 3.75f;
// Both the collider's top and the top of the carriage's drawn roof.
constexpr float kCarriageTop = 3.45f;

const glm::vec4 kDark(0.13f, 0.13f, 0.14f, 1.0f), kGlass(0.14f, 0.19f, 0.24f, 1.0f), kRoof(0.55f, 0.56f, 0.58f, 1.0f),
    kStripe(0.96f, 0.78f, 0.12f, 1.0f), kLamp(1.7f, 1.6f, 1.3f, 1.0f);

// Two bogies, each with its wheels, and the buffers at both ends of a vehicle `length` long.
void Running(MeshBuilder& b, float length) {
    // The buffers' outer faces end exactly at `half`, while the bodies stop 0.3 short of it, so
    // the buffers stand out by 0.3 and `length` is the full length from buffer to buffer.
    const float half = length * 0.5f;
    b.SetColor(kDark);
    for (float z : {-half + 2.2f, half - 2.2f}) {
        b.BoxCentered({0.0f, 0.5f, z}, {2.2f, 0.28f, 2.6f});  // the bogie frame
        for (float x : {-0.72f, 0.72f})
            for (float dz : {-0.75f, 0.75f}) b.BoxCentered({x, 0.42f, z + dz}, {0.16f, 0.84f, 0.84f});
    }
    // Its upper face lies at kFloor, so it meets the body's underside without a gap.
    b.BoxCentered({0.0f, kFloor - 0.12f, 0.0f}, {kWidth - 0.3f, 0.24f, length - 0.5f});  // the frame
    for (float z : {-half + 0.15f, half - 0.15f})
        for (float x : {-0.85f, 0.85f}) b.BoxCentered({x, 1.05f, z}, {0.3f, 0.3f, 0.3f});  // buffers
}

// A diesel locomotive, nose along +z: a red body with a yellow-striped nose and a cab with
// wide windows at the front, a grey roof with its fans, and lamps.
MeshPtr LocomotiveMesh() {
    MeshBuilder b;
    // Half the body's length, without the 0.3 that Running leaves for the buffers at each end.
    const float half = kLocomotiveLength * 0.5f - 0.3f;
    const glm::vec4 paint(0.72f, 0.12f, 0.08f, 1.0f);
    Running(b, kLocomotiveLength);
    b.SetColor(paint);
    b.Box({-kWidth * 0.5f, kFloor, -half}, {kWidth * 0.5f, 3.35f, half - 0.9f});  // the body
    b.Box({-kWidth * 0.5f, kFloor, half - 0.9f}, {kWidth * 0.5f, 2.2f, half});     // the nose below the windows
    b.SetColor(kStripe);
    // The stripes stand 0.02 proud of the paint; faces in the same plane would flicker against
    // each other.
    b.Box({-kWidth * 0.5f - 0.02f, 1.15f, half - 2.2f}, {kWidth * 0.5f + 0.02f, 1.45f, half + 0.02f});
    b.Box({-kWidth * 0.5f - 0.02f, 1.15f, -half - 0.02f}, {kWidth * 0.5f + 0.02f, 1.45f, -half + 1.2f});
    b.SetColor(kGlass);
    b.Box({-kWidth * 0.5f + 0.15f, 2.2f, half - 0.95f}, {kWidth * 0.5f - 0.15f, 3.05f, half - 0.85f});  // windscreen
    // Each x is a box's lower edge: the panes run from -1.42 to -1.34 and from 1.34 to 1.42, so on
    // both sides the outer face is 0.02 outside the body.
    for (float x : {-kWidth * 0.5f - 0.02f, kWidth * 0.5f - 0.06f})
        b.Box({x, 2.25f, half - 2.3f}, {x + 0.08f, 2.95f, half - 1.1f});  // cab side windows
    b.SetColor(kRoof);
    b.Box({-kWidth * 0.5f + 0.1f, 3.35f, -half + 0.2f}, {kWidth * 0.5f - 0.1f, 3.55f, half - 1.0f});
    b.SetColor(kDark);
    // These positions are fixed numbers and don't follow kLocomotiveLength.
    for (float z : {-2.6f, -0.4f, 1.8f}) b.BoxCentered({0.0f, 3.63f, z}, {1.3f, 0.16f, 1.3f});  // fans
    b.SetColor(kLamp);
    for (float x : {-0.9f, 0.9f}) b.BoxCentered({x, 1.75f, half + 0.02f}, {0.3f, 0.2f, 0.05f});
    b.BoxCentered({0.0f, 3.2f, half - 0.85f}, {0.3f, 0.18f, 0.05f});
    return b.Build("Locomotive");
}

// A passenger carriage: a green body with a cream window band, doors near both ends and a
// grey roof.
MeshPtr CarriageMesh() {
    MeshBuilder b;
    const float half = kCarriageLength * 0.5f - 0.3f;
    const glm::vec4 paint(0.16f, 0.42f, 0.3f, 1.0f), band(0.9f, 0.86f, 0.74f, 1.0f);
    Running(b, kCarriageLength);
    b.SetColor(paint);
    b.Box({-kWidth * 0.5f, kFloor, -half}, {kWidth * 0.5f, 3.2f, half});
    b.SetColor(band);
    // On the sides the layers stand out by different amounts, so that none share a plane: the band
    // by 0.02, the doors by 0.04 and the glass by 0.05.
    for (float x : {-kWidth * 0.5f - 0.02f, kWidth * 0.5f - 0.02f}) b.Box({x, 1.95f, -half + 0.2f}, {x + 0.04f, 2.85f, half - 0.2f});
    b.SetColor(kGlass);
    // Panes 1.0 long at steps of 1.35 leave 0.35 of band between them; how many there are follows
    // from the carriage's length.
    for (float x : {-kWidth * 0.5f - 0.05f, kWidth * 0.5f - 0.02f})
        for (float z = -half + 2.2f; z < half - 2.0f; z += 1.35f) b.Box({x, 2.05f, z}, {x + 0.07f, 2.75f, z + 1.0f});
    b.SetColor(kDark);
    for (float x : {-kWidth * 0.5f - 0.04f, kWidth * 0.5f - 0.03f})
        for (float z : {-half + 0.6f, half - 1.6f}) b.Box({x, kFloor + 0.1f, z}, {x + 0.07f, 2.95f, z + 1.0f});  // doors
    b.SetColor(kRoof);
    b.Box({-kWidth * 0.5f + 0.05f, 3.2f, -half}, {kWidth * 0.5f - 0.05f, 3.35f, half});
    b.Box({-kWidth * 0.5f + 0.45f, 3.35f, -half + 0.3f}, {kWidth * 0.5f - 0.45f, kCarriageTop, half - 0.3f});
    return b.Build("Carriage");
}

// One material handed to every vehicle. It sets no colour of its own, since red, green and the
// rest come from the meshes' vertex colours.
MaterialPtr Paint() {
    static const MaterialPtr m = [] {
        MaterialPtr paint = Material::Create("Standard");
        paint->SetFloat("_Glossiness", 0.45f);
        return paint;
    }();
    return m;
}

// Adds the mesh, the body and the collider; the MeshRenderer is the caller's job, because
// BuildTrain needs the locomotive's for its damage component. The box spans kUnderside to `top`:
// for the locomotive 3.15 high with its centre at 2.175, so from 0.6 to 3.75.
Rigidbody* Vehicle(GameObject& o, const MeshPtr& mesh, float mass, float length, float top) {
    o.AddComponent<MeshFilter>(mesh);
    auto* body = o.AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);  // the line holds it up while it runs on it
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize({kWidth, top - kUnderside, length});
    box->SetCenter({0.0f, (top + kUnderside) * 0.5f, 0.0f});
    return body;
}

// Couples `front` to `behind` at the buffers between them: they keep their distance there
// and may turn against each other freely.
ConfigurableJoint* Couple(GameObject& front, Rigidbody* behind, float frontLength) {
    auto* joint = front.AddComponent<ConfigurableJoint>();
    // In the front vehicle's own space: half its length back to its end, then half the gap. A
    // length of 12 and a gap of 1 would put it 6.5 behind the centre. The height of 1.05 is that
    // of the buffers in Running.
    joint->SetAnchor({0.0f, 1.05f, -(frontLength + kGap) * 0.5f});
    joint->SetAxis({0.0f, 0.0f, 1.0f});
    joint->SetXMotion(ConfigurableJointMotion::Locked);
    joint->SetYMotion(ConfigurableJointMotion::Locked);
    joint->SetZMotion(ConfigurableJointMotion::Locked);
    // A pull beyond this force breaks the joint and parts the train there.
    joint->SetBreakForce(kCouplingStrength);
    joint->SetConnectedBody(behind);
    return joint;
}

// What every vehicle of a train has: its controller on the line and its damage.
template <class Ctrl, class Damage>
std::pair<Ctrl*, Damage*> OnTheLine(GameObject& o, Rigidbody* body, float length) {
    // Works for any pair of types with these fields, which is how the locomotive and the carriages
    // share it. couplingReach is the same distance from the centre at which Couple puts its
    // anchor, so the two must change together. Both pointers are returned because BuildTrain still
    // has to fill in the joints.
    auto* ctrl = o.AddComponent<Ctrl>();
    ctrl->rgdBody = body;
    ctrl->halfLength = length * 0.5f;
    ctrl->couplingReach = (length + kGap) * 0.5f;
    auto* damage = o.AddComponent<Damage>();
    damage->health = kHealth;
    damage->rgdBody = body;
    return {ctrl, damage};
}

// Places the root first, so that the vehicles are created where the train stands, then lines them
// up along the root's -z with the locomotive at its origin.
void BuildTrain(GameObject& root, glm::vec3 position, glm::quat rotation) {
    static const MeshPtr engineMesh = LocomotiveMesh(), carriageMesh = CarriageMesh();
    root.transform()->SetPositionAndRotation(position, rotation);
    root.AddComponent<Train::TrainParent>();
    // The upper end of the integer range is exclusive; the + 1 lets kMaxCarriages itself be drawn.
    const int carriages = Random::Range(kMinCarriages, kMaxCarriages + 1);

    GameObject* engineObject = GameObject::Create("Locomotive", root.transform());
    auto* renderer = engineObject->AddComponent<MeshRenderer>(Paint());
    Rigidbody* engineBody = Vehicle(*engineObject, engineMesh, kLocomotiveMass, kLocomotiveLength, kEngineTop);
    auto [engine, engineDamage] = OnTheLine<Train::TrainCtrl, DamageTrain>(*engineObject, engineBody, kLocomotiveLength);
    engineDamage->meshR = renderer;
    GameObject* fire = GameObject::Create("Fire", engineObject->transform());
    // Switched off before the particle system is added, so that the fire can't start playing while
    // it is being built.
    fire->SetActive(false);  // until the locomotive burns
    fire->transform()->SetLocalPosition({0.0f, kEngineTop - 0.6f, 0.0f});
    BuildVehicleFire(*fire, {kWidth - 0.4f, 0.5f, kLocomotiveLength - 1.5f});
    // Taken from the object itself, so this has to come after BuildVehicleFire.
    engineDamage->psFire = fire->GetComponent<ParticleSystem>();
    engineObject->AddComponent<Train::TrainSound>()->engine = engine;

    // The `ahead` variables describe the vehicle that the next carriage is hung on. The damage
    // joint is kept as a pointer to the field, because DamageTrain and DamageCarriage are
    // different types, whereas both controllers fit a TrainBaseCtrl pointer.
    GameObject* ahead = engineObject;
    Train::TrainBaseCtrl* aheadCtrl = engine;
    Ref<Joint>* aheadDamageJoint = &engineDamage->joint;
    float aheadLength = kLocomotiveLength;
    // Between rounds z is the rear end of the last vehicle placed; inside a round it is the
    // carriage's centre. With a locomotive of 12, carriages of 10 and a gap of 1 it would start at
    // -6, put the first centre at -12, move on to the rear at -17 and put the second centre at
    // -23.
    float z = -kLocomotiveLength * 0.5f;
    for (int i = 0; i < carriages; ++i) {
        z -= kGap + kCarriageLength * 0.5f;
        GameObject* o = GameObject::Create("Carriage", root.transform());
        o->transform()->SetLocalPosition({0.0f, 0.0f, z});
        o->AddComponent<MeshRenderer>(Paint());
        Rigidbody* body = Vehicle(*o, carriageMesh, kCarriageMass, kCarriageLength, kCarriageTop);
        auto [ctrl, damage] = OnTheLine<Train::TrainCarriageCtrl, DamageCarriage>(*o, body, kCarriageLength);
        // The locomotive's list runs from front to back, in the order of coupling.
        engine->carriages.emplace_back(body);
        // The joint sits on the vehicle in front, so the last carriage gets none and its joint
        // fields are not set here.
        ConfigurableJoint* coupling = Couple(*ahead, body, aheadLength);
        aheadCtrl->joint = coupling;
        *aheadDamageJoint = coupling;
        ahead = o;
        aheadCtrl = ctrl;
        aheadDamageJoint = &damage->joint;
        aheadLength = kCarriageLength;
        z -= kCarriageLength * 0.5f;
    }
}

// Dust thrown up off the ballast, with a spray of sparks from the wheels.
void BuildDerail(GameObject& root) {
    using namespace ParticleLooks;
    auto* dust = root.AddComponent<ParticleSystem>();
    dust->main.duration = 0.6f;
    dust->main.loop = false;
    dust->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // The dust sits on the root, so its end destroys the sparks' object too. The sparks are done
    // by then: their last burst is gone after 0.2 + 0.8 = 1 second, while dust can last until 0.25
    // + 3.5 = 3.75.
    dust->main.stopAction = ParticleSystemStopAction::Destroy;
    dust->main.startLifetime = MinMaxCurve::Between(2.0f, 3.5f);
    dust->main.startSpeed = MinMaxCurve::Between(0.5f, 2.0f);
    dust->main.startSize = MinMaxCurve::Between(1.6f, 3.0f);
    dust->main.startRotation = MinMaxCurve::Between(0.0f, 360.0f);
    dust->main.startColor = glm::vec4(0.55f, 0.5f, 0.43f, 0.8f);
    dust->main.gravityModifier = -0.02f;
    dust->emission.rateOverTime = 0.0f;
    dust->emission.bursts = {{0.0f, 14}, {0.25f, 8}};
    dust->shape.shapeType = ParticleSystemShapeType::Box;
    // A box as wide and long as one carriage, its length along the root's z.
    dust->shape.scale = {kWidth, 0.4f, kCarriageLength};
    dust->colorOverLifetime.enabled = true;
    dust->colorOverLifetime.color = Fade({1, 1, 1}, {1, 1, 1}, {0.0f, 0.8f, 0.5f, 0.0f});
    dust->sizeOverLifetime.enabled = true;
    dust->sizeOverLifetime.size = MinMaxCurve::FromCurve(AnimationCurve::Linear(0, 0.6f, 1, 2.0f));
    dust->renderer.material = Smoke();
    dust->renderer.sortingOrder = 1;

    ParticleSystem* sparks = AddOneShot(root.transform(), "Sparks", 0.4f);
    // Turns the cone's axis, its local z, to point straight up.
    sparks->transform()->SetLocalRotation(Math::Euler(-90.0f, 0.0f, 0.0f));
    sparks->main.startLifetime = MinMaxCurve::Between(0.3f, 0.8f);
    sparks->main.startSpeed = MinMaxCurve::Between(4.0f, 9.0f);
    sparks->main.startSize = MinMaxCurve::Between(0.08f, 0.16f);
    sparks->main.startColor = glm::vec4(1.0f, 0.82f, 0.45f, 1.0f);
    sparks->main.gravityModifier = 1.0f;
    sparks->emission.bursts = {{0.0f, 50}, {0.2f, 25}};
    sparks->shape.shapeType = ParticleSystemShapeType::Cone;
    sparks->shape.angle = 55.0f;
    sparks->shape.radius = 1.2f;
    sparks->renderer.material = Spark();
    sparks->renderer.sortingOrder = 3;
}
}  // namespace

// Steps through the braking until the speed is down to 1 and returns the distance covered. Each
// check takes off the force's effect over one kStep, 40 / mass, and then rolls on for kCheck. With
// a mass of 10, v goes 10, 6, 2, -2 and d goes 0.2, 0.8, 1.0, 1.0. The mass must be positive: a
// negative one would make v grow and the loop would not end.
float BrakingDistance(float mass) {
    constexpr float kStep = 0.02f, kCheck = 0.1f, kBrakingForce = 2000.0f;
    float v = 10.0f, d = v * kStep;  // the first check comes a step after the trigger
    while (v > 1.0f) {
        v -= kBrakingForce * kStep / mass;
        // The last step can take v below zero, and without the clamp that would shorten the
        // distance.
        d += std::max(v, 0.0f) * kCheck;
    }
    return d;
}

// Each name stands for one train at one fixed place. Position and rotation are captured by value,
// since the lambda can run after this call has returned.
void RegisterTrain(const std::string& name, glm::vec3 position, glm::quat rotation) {
    Templates::Register(name, [position, rotation](GameObject& root) { BuildTrain(root, position, rotation); });
}

// Kept apart from RegisterTrain because the effect is needed once, however many trains are
// registered.
void RegisterEffects() { Templates::Register("TrainDerail", BuildDerail); }
}  // namespace TrainTemplates
