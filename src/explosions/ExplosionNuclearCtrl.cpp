/*
 * Drives the nuclear blast from one physics tick: the clock moves, the remaining time is
 * published, receivers are notified, and the visuals are updated. That order matters, because
 * UpdateFx and CreateTerrainHole read the radius and power that AffectedAreaCtrl has just
 * computed. The step that reaches the life clears isAlive and destroys the object.
 */
#include "explosions/ExplosionNuclearCtrl.h"

#include "damage/HealthCtrl.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "explosions/TerrainDeformer.h"
#include "frame/Layers.h"

void ExplosionNuclearCtrl::SetUp() {
    ExplosionBase::SetUp();
    isAlive = true;
    layerGround = LayersBitshift::ground;
}

void ExplosionNuclearCtrl::PhysicsTick() {
    timerTime += Time::fixedDeltaTime();
    if (timerTime < sphereLifeTime) {
        timeToDestroy = sphereLifeTime - timerTime;
        AffectedAreaCtrl();
        UpdateFx();
        return;
    }
    isAlive = false;
    ended_ = true;
    Destroy(gameObject());
}

void ExplosionNuclearCtrl::OnDestroy() {
    // After a normal end isAlive is already cleared, and a newer blast may have set it again, so
    // this one must leave the shared state alone.
    if (ended_) return;
    isAlive = false;
    timeToDestroy = 0.0f;
}

void ExplosionNuclearCtrl::AffectedAreaCtrl() {
    if (hasZeroValues()) return;
    ExplosionBase::AffectedAreaCtrl();
    Physics::OverlapSphere(center, curRadius, hitColliders, layerPhysic);
    for (Collider* collider : hitColliders)
        if (HealthCtrl* receiver = collider->gameObject()->GetComponent<HealthCtrl>())
            receiver->OnOverlapSphere(curForce, center, curRadius, curPower, true);
}

void ExplosionNuclearCtrl::UpdateFx() {
    if (sphereTfm) sphereTfm->SetLocalScale(glm::vec3(2.0f * curRadius));
    if (spriteTfm) spriteTfm->SetLocalScale({2.0f * curRadius / 3.0f, 2.0f * curRadius / 3.0f, 0.33333334f});
    if (sphereMeshRen && radius != 0.0f) {
        const std::shared_ptr<Material> material = sphereMeshRen->material();
        glm::vec4 color = material->color();
        color.a = 1.0f - curRadius / radius;
        material->SetColor(color);
        if (spriteRen) spriteRen->color = color;
    }
    CreateTerrainHole();
}

void ExplosionNuclearCtrl::CreateTerrainHole() {
    // Power falls linearly from 1, so it drops below 0.7 after 30% of the life: past 0.6 s for a
    // life of 2 s. The flag is set before the ray is cast, so a miss is not retried.
    if (isHoleCreated || !(curPower < 0.7f)) return;
    isHoleCreated = true;
    const glm::vec3 position = transform()->position();
    RaycastHit hit;
    if (!Physics::Raycast(position + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit, 500.0f, layerGround)) return;
    if (TerrainDeformer* deformer = TerrainDeformer::Ins.get())
        deformer->DestroyTerrain(position, craterSize, carterAlphaSize, position.y - hit.point.y, false);
}
