// HealthSegmentCtrl: one piece of a destructible storey (wall, floor, gas tank, prop). It loses
// health to contacts and blasts, comes loose from the building below 50 health (its body turns
// dynamic and its storey is asked whether it still stands), and leaves a puff of smoke when it
// is destroyed.
#pragma once

#include "damage/HealthCtrl.h"
#include "damage/IBuildLevel.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class GameObject;
class Rigidbody;
class Transform;

class HealthSegmentCtrl : public HealthCtrl {
public:
    // Health under which a segment is no longer held by its building.
    static constexpr float kLooseHealth = 50.0f;
    // A loose segment whose health has run out, told just before it goes: what it leaves
    // behind (rubble) is for higher layers to make.
    static inline Event<const HealthSegmentCtrl&> looseSegmentWornOut;

    Ref<Rigidbody> rgdBody;           // kinematic while the building stands; set by the storey's preload
    bool nonKinematicAtLoad = false;  // content: leave the body free from the start
    Ref<IBuildLevel> parentLevel;     // set by the storey's preload for walls and floors
    int levelIndex = 0;               // the owning storey's index, 0 = ground
    float forceModEnvironment = 0.0f; // health lost per N·s of contact impulse
    float forceModExplosion = 0.0f;   // kept for content; nothing reads it
    Ref<GameObject> psObj;            // the hidden smoke copy
    Ref<Transform> tfmCahed;          // this segment's own transform
    Ref<Transform> psTfm;             // the smoke copy's transform

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
    void DestroySection111() override;

protected:
    // Frees the body and asks the owning storey whether it still stands.
    void ComeLoose();
    void AskLevel();
};
