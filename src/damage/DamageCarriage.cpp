/*
 * Applies contacts, blasts and antimatter to a carriage, sharing its helpers and limits with the
 * locomotive. Contacts must pass a speed-change limit, while blasts and antimatter uncouple the
 * carriage at any strength.
 */
#include "damage/DamageCarriage.h"

#include "damage/DamageTrain.h"
#include "damage/TrainHit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

void DamageCarriage::DropScripts() {
    if (isScriptsDropped) return;
    isScriptsDropped = true;
    TrainHit::DropScripts(*this, joint);
}

void DamageCarriage::OnCollisionEnter(const Collision& collision) {
    if (isDestroyed111) return;
    const float d = TrainHit::ContactSpeedChange(collision, rgdBody.get());
    if (d <= DamageTrain::kContactSpeedChange) return;
    HealthDecrease(d);
    DropScripts();
}

void DamageCarriage::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) {
    if (Rigidbody* body = rgdBody.get()) body->AddExplosionForce(curForce, center, radius, 0.4f, ForceMode::Impulse);
    DropScripts();
    // With 2 health per unit, a blast of power 5 costs 10.
    HealthDecrease(power * DamageTrain::kBlastHealth);
    CountNuclear(nuclear);
}

void DamageCarriage::OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) {
    const float d2 = TrainHit::Push(*this, rgdBody.get(), curForce, center);
    DropScripts();
    // Push hands back the squared distance to the centre, so it is compared with half the squared
    // radius.
    if (progress > 0.5f && d2 < sqrCurrentRadius * 0.5f) Destroy(gameObject());
}

// Only marks the carriage as finished: the wreck stays and ignores further contacts.
void DamageCarriage::DestroySection111() {
    if (isDestroyed111) return;
    isDestroyed111 = true;
}
