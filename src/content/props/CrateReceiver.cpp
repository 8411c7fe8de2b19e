/*
 * Turns a blast into lost health, 20 points per unit of power, and a shove on the body.
 */
#include "content/props/CrateReceiver.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

void CrateReceiver::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) {
    if (health <= 0.0f) return;
    HealthDecrease(power * 20.0f);
    if (body) body->AddExplosionForce(curForce, center, radius, 1.0f, ForceMode::Impulse);
    CountNuclear(nuclear);
}

// The flag goes up before Destroy, so a repeated call returns early.
void CrateReceiver::DestroySection111() {
    if (isDestroyed111) return;
    isDestroyed111 = true;
    Destroy(gameObject());
}
