// DamageTrain: what happens to a locomotive that is hit. The first real hit takes it out of
// the train logic (its engine and train components go, and so does its coupling), blasts throw
// it and cost it health, and once its health is gone it burns: the fire placed on it plays
// while its paint chars. A change of speed is what hurts a train vehicle, so contacts count
// the impulse per kilogram, and the rails it runs on never hurt it. Antimatter sets it on fire
// and swallows it once the sphere is past half its life.
#pragma once

#include "damage/HealthCtrl.h"
#include "engine/Ref.h"
#include "engine/render/Material.h"

class Joint;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;

class DamageTrain : public HealthCtrl {
public:
    static constexpr float kContactSpeedChange = 3.0f;  // m/s a contact must exceed to hurt
    static constexpr float kBlastHealth = 2.0f;         // health per unit of blast power and step
    static constexpr float kBurnTime = 10.0f;           // seconds of charring
    static constexpr const char* kRailTag = "rail";

    bool isScriptsDropped = false;
    bool isFireLaunched = false;
    Ref<Rigidbody> rgdBody;
    Ref<MeshRenderer> meshR;
    MaterialPtr mtDestroyed;  // kept for content; nothing reads it
    Ref<ParticleSystem> psFire;  // placed on the locomotive by the content
    Ref<Joint> joint;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
    void DestroySection111() override;

    void DropScripts();
    void LaunchFire();
};
