// DamageCar: what happens to a car that is hit. The first real hit takes it out of traffic
// (its driving components go and its body is set free to be thrown), blasts cost it health,
// and once its health is gone it burns: its own copy of the car fire plays on it while its
// paint chars. An antimatter sphere sets it on fire and swallows it near its centre, leaving
// the fire to die out on its own.
#pragma once

#include "damage/HealthCtrl.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"

class MeshRenderer;
class ParticleSystem;
class Rigidbody;

class DamageCar : public HealthCtrl {
public:
    static constexpr float kContactImpulse = 10.0f;  // N·s a contact must exceed to hurt
    static constexpr float kBurnTime = 10.0f;        // seconds of charring

    bool isScriptsDropped = false;
    bool isBurnoutLaunched = false;
    Ref<Rigidbody> rgdBody;
    Ref<MeshRenderer> meshR;
    MaterialPtr mtDestroyed;  // kept for content; nothing reads it
    Ref<ParticleSystem> psFire;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
    void DestroySection111() override;

    // Removes the car's driving components (once) and sets its body free.
    void DropScripts();
    void LaunchFire();

private:
    // A car in traffic rides on a kinematic body; forces only reach a free one.
    void FreeBody();
};
