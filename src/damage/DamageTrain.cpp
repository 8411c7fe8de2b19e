/*
 * Turns hits on a locomotive into lost health, uncoupling and fire. Contacts and blasts lower
 * health and drop the train components, and DestroySection111 then lights the fire and leaves the
 * wreck standing. Antimatter lights it directly and may remove the object. Separate flags keep the
 * dropping and the fire to one run each.
 */
#include "damage/DamageTrain.h"

#include <glm/gtx/norm.hpp>

#include "damage/Burnout.h"
#include "damage/TrainHit.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"

void DamageTrain::Start() {
    // The fire is placed in the content, so it is hidden until LaunchFire needs it.
    if (ParticleSystem* fire = psFire.get()) fire->gameObject()->SetActive(false);
}

void DamageTrain::DropScripts() {
    if (isScriptsDropped) return;
    isScriptsDropped = true;
    TrainHit::DropScripts(*this, joint);
}

void DamageTrain::LaunchFire() {
    if (isFireLaunched) return;
    isFireLaunched = true;
    Burnout::LaunchBurnout(this, psFire.get(), meshR.get(), kBurnTime);
}

void DamageTrain::OnCollisionEnter(const Collision& collision) {
    if (isDestroyed111) return;
    const float d = TrainHit::ContactSpeedChange(collision, rgdBody.get());
    // A change of exactly 3 m/s is ignored; one of 4 costs 4 health and uncouples the locomotive.
    if (d <= kContactSpeedChange) return;
    HealthDecrease(d);
    DropScripts();
}

void DamageTrain::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) {
    if (Rigidbody* body = rgdBody.get()) body->AddExplosionForce(curForce, center, radius, 0.4f, ForceMode::Impulse);
    DropScripts();
    HealthDecrease(power * kBlastHealth);
    CountNuclear(nuclear);
}

void DamageTrain::OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) {
    const float d2 = TrainHit::Push(*this, rgdBody.get(), curForce, center);
    DropScripts();
    LaunchFire();
    // With a squared radius of 400 the limit is 200, so the locomotive must be closer than about
    // 14.1.
    if (progress <= 0.5f || d2 >= sqrCurrentRadius * 0.5f) return;
    // Released before the object goes, so the fire can outlast it.
    if (ParticleSystem* fire = psFire.get()) Burnout::ReleaseLocalParticles(fire, true, 0.0f);
    psFire = nullptr;
    Destroy(gameObject());
}

void DamageTrain::DestroySection111() {
    if (isDestroyed111) return;
    isDestroyed111 = true;
    LaunchFire();
}
