// DamageCarriage: what happens to a railway carriage that is hit: like the locomotive, the
// first real hit takes it out of the train logic and uncouples it, and blasts throw it and cost
// it health; a carriage has no fire. Antimatter swallows it once the sphere is past half its
// life.
#pragma once

#include "damage/HealthCtrl.h"
#include "engine/Ref.h"

class Joint;
class Rigidbody;

class DamageCarriage : public HealthCtrl {
public:
    bool isScriptsDropped = false;
    Ref<Rigidbody> rgdBody;
    Ref<Joint> joint;

    void OnCollisionEnter(const Collision& collision) override;
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
    void DestroySection111() override;

    void DropScripts();
};
