/*
 * Wears a tree down by contacts and blasts and cuts it loose when it is hit hard enough. Contacts
 * only cost health, blasts can also cut, and antimatter cuts before it pushes. Once isDestroyed111
 * is set, each of the hit handlers returns at once.
 */
#include "damage/DamageTree.h"

#include <glm/gtx/norm.hpp>

#include "damage/Burnout.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

void DamageTree::OnCollisionEnter(const Collision& collision) {
    if (isDestroyed111) return;
    const float d = glm::length(collision.impulse);
    if (d > kContactThreshold) HealthDecrease(d);
}

void DamageTree::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) {
    if (isDestroyed111) return;
    if (Rigidbody* body = rgdBody.get()) body->AddExplosionForce(curForce, center, radius, 3.0f, ForceMode::Impulse);
    HealthDecrease(power * 20.0f);
    // Tested again because the loss above can finish the tree, and a vanished tree needs no
    // cutting.
    if (isDestroyed111) return;
    // From 100 health, power 1 costs 20 and leaves exactly 80, which does not cut; power 1.5
    // leaves 70 and does.
    if (health < kCutHealth) Cut();
    CountNuclear(nuclear);
}

void DamageTree::OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float) {
    if (isDestroyed111) return;
    // Comes first because the push below has no effect on a kinematic body.
    Cut();
    const glm::vec3 d = transform()->position() - center;
    // A tree exactly at the centre has no direction to be pushed in.
    if (Rigidbody* body = rgdBody.get(); body && glm::length2(d) > 0.0f)
        body->AddForce(glm::normalize(d) * (curForce / 5.0f), ForceMode::Force);
    if (glm::length2(d) < sqrCurrentRadius / 1.5f) DestroySection111();
}

void DamageTree::Cut() {
    if (isCutted) return;
    isCutted = true;
    if (Rigidbody* body = rgdBody.get()) body->SetIsKinematic(false);
    if (ConfigurableJoint* j = joint.get()) Destroy(j, kJointLife);
}

void DamageTree::DestroySection111() {
    if (isDestroyed111) return;
    isDestroyed111 = true;
    if (ParticleSystem* effect = ps.get()) {
        // The effect must be active and released before the tree's object is destroyed.
        effect->gameObject()->SetActive(true);
        Burnout::ReleaseLocalParticles(effect, true, 0.0f);
    }
    Destroy(gameObject());
}
