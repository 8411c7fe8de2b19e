/*
 * Turns hits on a car into lost health, a freed body and a fire. Start prepares a hidden fire
 * copy; contacts and blasts then lower health and strip the driving components, and
 * DestroySection111 lights the fire. Antimatter lights it at once, whatever the health. Two
 * separate flags make the stripping and the burning happen once each.
 */
#include "damage/DamageCar.h"

#include <glm/gtx/norm.hpp>

#include "damage/Burnout.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "frame/SceneGameCtrl.h"

void DamageCar::Start() {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    const Template* fire = scene ? scene->psCarFirePrefab.get() : nullptr;
    if (!fire) return;
    GameObject* copy = Instantiate(*fire, transform()->position(), transform()->rotation());
    psFire = copy->GetComponent<ParticleSystem>();
    copy->SetActive(false);
}

void DamageCar::FreeBody() {
    Rigidbody* body = rgdBody.get();
    if (body && body->isKinematic()) body->SetIsKinematic(false);
}

void DamageCar::DropScripts() {
    if (isScriptsDropped) return;
    isScriptsDropped = true;
    FreeBody();
    // This component is spared because it still has to take damage and burn the car.
    for (const auto& component : gameObject()->components())
        if (component.get() != this && component->IsScript()) Destroy(component.get());
}

void DamageCar::LaunchFire() {
    if (isBurnoutLaunched) return;
    // Set even when there is no fire copy to play; from here on contacts are ignored.
    isBurnoutLaunched = true;
    ParticleSystem* fire = psFire.get();
    if (!fire) return;
    Transform* t = fire->transform();
    t->SetParent(transform(), false);
    t->SetLocalPosition({0.0f, 0.5f, 0.0f});
    t->SetLocalRotation(glm::quat(1, 0, 0, 0));
    Burnout::LaunchBurnout(this, fire, meshR.get(), kBurnTime);
}

void DamageCar::OnCollisionEnter(const Collision& collision) {
    if (isBurnoutLaunched) return;
    const float d = glm::length(collision.impulse);
    // An impulse of exactly 10 still does nothing, so light bumps leave the car in traffic.
    if (d <= kContactImpulse) return;
    HealthDecrease(d);
    DropScripts();
}

void DamageCar::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) {
    // Must come before the push, because a kinematic body ignores forces and DropScripts frees it
    // only on its first run.
    FreeBody();
    if (Rigidbody* body = rgdBody.get()) body->AddExplosionForce(curForce, center, radius, 0.4f, ForceMode::Impulse);
    DropScripts();
    HealthDecrease(power * 20.0f);
    CountNuclear(nuclear);
}

void DamageCar::OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float) {
    FreeBody();
    const glm::vec3 d = transform()->position() - center;
    // A car exactly at the centre has no direction to be pushed in.
    if (Rigidbody* body = rgdBody.get(); body && glm::length2(d) > 0.0f)
        body->AddForce(glm::normalize(d) * curForce, ForceMode::Force);
    DropScripts();
    LaunchFire();
    // Progress plays no part here: with a squared radius of 90 the limit is 60, so a car closer
    // than about 7.7 is swallowed.
    if (glm::length2(d) >= sqrCurrentRadius / 1.5f) return;
    // The fire is a child of the car by now, so it has to be released before the car's object is
    // destroyed.
    if (ParticleSystem* fire = psFire.get()) Burnout::ReleaseLocalParticles(fire, true, 0.0f);
    psFire = nullptr;
    Destroy(gameObject());
}

// The object is not removed here; the car stays in place as a burning wreck.
void DamageCar::DestroySection111() {
    if (isDestroyed111) return;
    isDestroyed111 = true;
    LaunchFire();
}
