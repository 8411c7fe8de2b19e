// HealthCtrl: the base of every object explosions can hurt. It holds the health and the
// notifications a receiver overrides (contact, explosion sphere, antimatter sphere, health
// loss, destruction), and the routine that hides a receiver from a nuclear sweep for a while.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class ParticleSystem;

class HealthCtrl : public Component {
public:
    int defaultLayer = 0;
    float health = 0.0f;          // configured; 0 means 100
    Ref<ParticleSystem> ps;       // the receiver's smoke copy, if it has one
    int count = 0;                // nuclear notifications since the last layer restore
    bool isDestroyed111 = false;  // destruction has happened

    void Awake() override;
    // The contact handler (OnCollisionEnter) does nothing in the base.

    // An explosion sphere reached one of this receiver's colliders (once per collider per step).
    virtual void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear);
    // The antimatter sphere reached one of this receiver's colliders.
    virtual void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress);
    // Moves the receiver to layer 0 for the rest of the running nuclear explosion, then back.
    virtual Routine RestoreLayer();
    virtual void HealthDecrease(float healthDecrease);
    virtual void DestroySection111() {}

protected:
    // Counts a nuclear notification; the eleventh since the last restore starts RestoreLayer.
    void CountNuclear(bool nuclear);
};
