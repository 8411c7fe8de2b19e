#include "explosions/AntimatterBombCtrl.h"

#include "damage/HealthCtrl.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void AntimatterBombCtrl::PhysicsTick() {
    ExplosionBase::PhysicsTick();
    if (timerTime < sphereLifeTime) {
        AffectedAreaCtrl();
        return;
    }
    // The object stays: the visual timeline finishes the show and removes it.
    SetEnabled(false);
}

void AntimatterBombCtrl::AffectedAreaCtrl() {
    curForce = startForce;
    curFXSphereRadius = internalSphereRadius * internalSphereRadius;
    progress = timerTime / sphereLifeTime;  // only called while timerTime < sphereLifeTime, so the life is not 0
    curRadius = radius / sphereLifeTime * timerTime;
    Physics::OverlapSphere(center, curRadius, hitColliders, layerPhysic);
    for (Collider* collider : hitColliders)
        if (HealthCtrl* receiver = collider->gameObject()->GetComponent<HealthCtrl>())
            receiver->OnOverlapSphereAMB(curForce, center, curFXSphereRadius, progress);
}

void AntimatterBombCtrl::DestroyObj() { Destroy(gameObject(), 1.0f); }
