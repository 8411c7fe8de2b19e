/*
 * Runs the plain explosion: SetUp does the one-time work, then each tick before the end of the
 * life lets AffectedAreaCtrl size the sphere and notify receivers. The sweep covers every layer,
 * and receivers get false where the nuclear blast passes true.
 */
#include "explosions/ExplosionSimpleCtrl.h"

#include "damage/HealthCtrl.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/TerrainDeformer.h"
#include "frame/AudioCtrl.h"
#include "frame/Layers.h"

void ExplosionSimpleCtrl::SetUp() {
    ExplosionBase::SetUp();
    for (const Ref<ParticleSystem>& system : ps)
        if (system) system->transform()->SetParent(nullptr, true);  // effects outlive the explosion
    if (craterSize != 0.0f) CreateHole(LayersBitshift::ground);
    AudioCtrl::PlayFX("bang_0", 1.0f);
}

// The ray starts one unit up so that an explosion resting on the ground still finds it; with no
// ground within 500 units nothing is cut. The height passed on is measured from the hit: 12 over
// ground at 10 gives 2.
void ExplosionSimpleCtrl::CreateHole(int layerMask) {
    const glm::vec3 position = transform()->position();
    RaycastHit hit;
    if (!Physics::Raycast(position + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit, 500.0f, layerMask)) return;
    TerrainDeformer* deformer = TerrainDeformer::Ins.get();
    if (!deformer) return;  // a scene without terrain to cut
    deformer->DestroyTerrain(hit.point, craterSize, carterAlphaSize, position.y - hit.point.y, false);
}

void ExplosionSimpleCtrl::PhysicsTick() {
    timerTime += Time::fixedDeltaTime();
    if (timerTime < sphereLifeTime) {
        AffectedAreaCtrl();
        return;
    }
    Destroy(gameObject());
    SetEnabled(false);  // no further step before the object is gone
}

void ExplosionSimpleCtrl::AffectedAreaCtrl() {
    if (hasZeroValues()) return;
    ExplosionBase::AffectedAreaCtrl();
    Physics::OverlapSphere(center, curRadius, hitColliders, LayersBitshift::Everything);
    for (Collider* collider : hitColliders)
        if (HealthCtrl* receiver = collider->gameObject()->GetComponent<HealthCtrl>())
            receiver->OnOverlapSphere(curForce, center, curRadius, curPower, false);
}
