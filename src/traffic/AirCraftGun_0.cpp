/*
 * Turns a gun towards the nearest collider in its radar sphere and fires missiles from two
 * launchers in turn. Trigger contact drives the search, the turning and the shot, while Update is
 * just the reload timer, switched on by Fire and off by itself. When the structure is destroyed, a
 * callback puts loose copies in place of the launchers and removes the gun's parts.
 */
#include "traffic/AirCraftGun_0.h"

#include <glm/gtx/norm.hpp>

#include "buildings/BuildSlicedCtrl.h"
#include "damage/HealthCtrl.h"
#include "damage/IAirTarget.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "frame/Layers.h"
#include "traffic/MissleCtrl.h"

namespace {
// Goes through the components with dynamic_cast, so any class that implements the interface will
// do; the first match wins.
IAirTarget* FindAirTarget(GameObject* o) {
    for (const auto& c : o->components())
        if (auto* target = dynamic_cast<IAirTarget*>(c.get())) return target;
    return nullptr;
}
}  // namespace

void AirCraftGun_0::Awake() {
    timeReload = 1.0f;
    if (auto* radar = GetComponent<SphereCollider>()) curRadius = radar->radius();
}

void AirCraftGun_0::Start() {
    if (!slicedCtrl) return;
    // The callback may outlast the gun, so it holds a Ref and tests it before use.
    Ref<AirCraftGun_0> self(this);
    slicedCtrl->actOnDestroy = [self] {
        if (self) self->OnStructureDestroyed();
    };
}

void AirCraftGun_0::Update() {
    // The frame that fills the timer does not end the reload; the next one does. With frames of
    // 0.25 s and a reload of 1 s, four frames add time and the fifth clears isReload.
    if (timeReload > timeTick) {
        timeTick += Time::deltaTime();
        return;
    }
    isReload = false;
    // OnTriggerStay has to keep arriving while the component is disabled, since it is what aims
    // and fires again.
    SetEnabled(false);  // idle until the next shot
    timeTick = 0.0f;
}

// The collider passed in is ignored: contact only prompts a search, which picks the nearest one
// itself.
void AirCraftGun_0::OnTriggerStay(Collider*) {
    if (Transform* enemy = UpdateRadarForEnemySearch()) RotateCannon(enemy);
}

Transform* AirCraftGun_0::UpdateRadarForEnemySearch() const {
    const glm::vec3 self = transform()->position();
    Transform* nearest = nullptr;
    float nearestSqr = 0.0f;
    for (Collider* c : Physics::OverlapSphere(self, curRadius, layerMask)) {
        const glm::vec3 p = c->transform()->position();
        if (p.y < self.y) continue;  // below the gun: out of its reach
        // Squared distances give the same order and spare the square root.
        const float sqr = glm::length2(p - self);
        if (!nearest || sqr < nearestSqr) {
            nearest = c->transform();
            nearestSqr = sqr;
        }
    }
    return nearest;
}

void AirCraftGun_0::RotateCannon(Transform* enemy) {
    Rigidbody* body = bridge.get();
    if (!body || !enemy) return;
    const glm::vec3 toEnemy = enemy->position() - body->position();
    // At zero distance there is no direction to look along.
    if (glm::length2(toEnemy) == 0.0f) return;
    const glm::quat targetRotation = Math::LookRotation(toEnemy);
    const glm::quat turned = Math::RotateTowards(body->rotation(), targetRotation, kTurnRate * Time::deltaTime());
    body->SetRotation(turned);
    // The axis takes only the yaw, so it swings round without tilting as the bridge does.
    if (axis) axis->SetRotation(Math::Euler(0.0f, Math::EulerAngles(turned).y, 0.0f));
    // Tested against the rotation just computed, so the shot can go in the same call that
    // completes the turn.
    if (Math::Angle(turned, targetRotation) < kAimTolerance && !isReload) Fire(enemy);
}

void AirCraftGun_0::Fire(Transform* enemyTfm) {
    IAirTarget* target = enemyTfm ? FindAirTarget(enemyTfm->gameObject()) : nullptr;
    // Leaves before the reload begins, so something that is no air target costs neither time nor a
    // launcher's turn.
    if (!target) return;
    // Even counts use the left launcher and odd ones the right: 0 left, 1 right, 2 left.
    Transform* launcher = (launcherSwitcher % 2 == 0 ? launcherLeft : launcherRight).get();
    const Template* asset = missleAsset.get();
    if (launcher && asset) {
        GameObject* missile = Instantiate(*asset, launcher->position(), launcher->rotation());
        if (auto* ctrl = missile->GetComponent<MissleCtrl>()) ctrl->Set(target, kMissileSpeed, kMissileLife);
        missile->SetLayer(LayersInt::Default);
    }
    isReload = true;
    ++launcherSwitcher;
    SetEnabled(true);  // counts the reload
}

void AirCraftGun_0::OnStructureDestroyed() {
    // Taken from the left launcher and put on both copies, so the loose ones look like the mounted
    // one.
    std::vector<MaterialPtr> materials;
    if (launcherLeft)
        if (auto* r = launcherLeft->gameObject()->GetComponent<MeshRenderer>()) materials = r->sharedMaterials();
    if (const Template* loose = launcherPrefab.get()) {
        for (const Ref<Transform>& launcher : {launcherLeft, launcherRight}) {
            if (!launcher) continue;
            GameObject* copy = Instantiate(*loose, launcher->position(), launcher->rotation());
            if (auto* r = copy->GetComponentInChildren<MeshRenderer>()) r->SetSharedMaterials(materials);
        }
    }
    // The originals go last, because the copies above need their positions and rotations.
    if (launcherLeft) Destroy(launcherLeft->gameObject());
    if (launcherRight) Destroy(launcherRight->gameObject());
    if (bridge) Destroy(bridge->gameObject());
    if (bridgeHealth && bridgeHealth->ps) Destroy(bridgeHealth->ps->gameObject());
}
