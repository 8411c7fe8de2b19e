// DamageTree: a tree standing on a joint. It stays kinematic (and costs nothing) until a strong
// blast or any antimatter sphere cuts it loose: it swings free on its joint for half a second,
// then the joint goes and it falls. At 0 health, or swallowed by antimatter, it vanishes and
// lets its own effect (if it has one) die out.
#pragma once

#include "damage/HealthCtrl.h"
#include "engine/Ref.h"

class ConfigurableJoint;
class Rigidbody;

class DamageTree : public HealthCtrl {
public:
    static constexpr float kCutHealth = 80.0f;       // an explosion leaving less cuts the tree
    static constexpr float kContactThreshold = 10.0f;  // N·s a contact must exceed to hurt
    static constexpr float kJointLife = 0.5f;        // seconds a cut tree hangs on its joint

    bool isCutted = false;
    Ref<Rigidbody> rgdBody;           // kinematic while the tree stands
    Ref<ConfigurableJoint> joint;     // holds the tree

    void OnCollisionEnter(const Collision& collision) override;
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
    void DestroySection111() override;
    void Cut();
};
