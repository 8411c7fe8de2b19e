/*
 * Sorts the impulse body's trigger contacts into small blasts on the way down and one final blast
 * on the ground. Two flags keep the final one single: impulseDone on the cannon stops further
 * contacts here, and isUsed stops CreateExplosion itself. Setting impulseDone also releases the
 * wait in OrbitCannon::Strike, which then removes the cannon.
 */
#include "weapons/ImpulseCtrl.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/ExplosionSimpleCtrl.h"
#include "frame/AudioCtrl.h"
#include "frame/Layers.h"
#include "weapons/OrbitCannon.h"

void ImpulseCtrl::OnTriggerEnter(Collider* other) {
    OrbitCannon* cannon = mainScr.get();
    if (!cannon || cannon->impulseDone) return;
    if (other->gameObject()->layer() == LayersInt::ground) {
        cannon->impulseDone = true;
        // The radius and force given here have no effect: the ground branch takes the large blast
        // as its template defines it.
        CreateExplosion(true, 40.0f, 80.0f);
        if (Collider* own = GetComponent<Collider>()) Destroy(own);  // no further contacts
        return;
    }
    CreateExplosion(false, 15.0f, 20.0f);
}

void ImpulseCtrl::CreateExplosion(bool isGround, float radius, float forse) {
    if (isUsed) return;
    if (isGround) {
        // Below the cannon, wherever the body touched: the blast lands on the aim point.
        isUsed = true;
        const OrbitCannon* cannon = mainScr.get();
        if (!cannon) return;
        RaycastHit hit;
        const Template* blast = expLargePrefab.get();
        // The ray starts 100 units above the cannon and is 1000 long, so it finds ground down to
        // 900 units below the cannon. If it finds none, no blast appears, yet isUsed stays set.
        if (blast && Physics::Raycast(cannon->transform()->position() + glm::vec3(0.0f, 100.0f, 0.0f), Math::down, hit,
                                      1000.0f, LayersBitshift::ground, QueryTriggerInteraction::Ignore))
            Instantiate(*blast, hit.point, Math::identity);
        return;
    }
    const glm::vec3 position = transform()->position();
    GameObject* object = GameObject::Create("ImpulseExplosion");
    object->transform()->SetPosition(position);
    auto* explosion = object->AddComponent<ExplosionSimpleCtrl>();
    explosion->radius = radius;
    explosion->startForce = forse;
    explosion->sphereLifeTime = 0.5f;
    if (const Template* sparks = psSparksPrefab.get()) {
        GameObject* copy = Instantiate(*sparks, position, Math::identity);
        const ParticleSystem* system = copy->GetComponent<ParticleSystem>();
        // The sparks live for one run of their particle system; without a system on the root the
        // delay is 0.
        Destroy(copy, system ? system->main.duration : 0.0f);
    }
    AudioCtrl::PlayFX("bang_0", 1.0f);
}
