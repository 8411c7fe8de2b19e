/*
 * Steers a falling bomb's nose and ends its life exactly once. Contact and air defence both lead
 * to OnExplode, which does not check isCollided itself, so each caller tests it first.
 */
#include "weapons/ProjectileCtrl.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

void ProjectileCtrl::Update() {
    if (rgd) rgd->SetRotation(Math::LookRotation(rgd->velocity()));
}

void ProjectileCtrl::OnCollisionEnter(const Collision&) {
    if (!isCollided) OnExplode();
}

void ProjectileCtrl::ExplodeAsTarget() {
    if (isCollided) return;
    ++shotDownCount;
    OnExplode();
    // Raised last, so listeners already find this bomb in shotDownCount.
    shotDown.Invoke();
}

void ProjectileCtrl::OnExplode() {
    isCollided = true;
    if (const Template* warhead = warheadAsset.get()) Instantiate(*warhead, transform()->position(), Math::identity);
    Destroy(gameObject());
}
