// ExplosionBase: the expanding explosion sphere. Over `sphereLifeTime` seconds its radius grows
// linearly from 0 to `radius` while the force at its surface falls from `startForce` to 0; every
// physics step the explosion tells the damage receivers inside it what reached them.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

class ExplosionBase : public Component {
public:
    float timerTime = 0.0f;       // seconds since the explosion started, advanced by the fixed step
    float sphereLifeTime = 0.0f;  // seconds over which the sphere grows; the explosion then ends
    float radius = 0.0f;          // final radius, world units
    float startForce = 0.0f;      // force at time 0, falling linearly to 0
    float curRadius = 0.0f;
    float curForce = 0.0f;
    float curPower = 0.0f;        // curForce / startForce: 1 at the start, 0 at the end
    std::vector<Collider*> hitColliders;  // the latest overlap query, valid during one step
    glm::vec3 center{0.0f};       // where the explosion was set up; the sphere does not follow the object
    int layerPhysic = 0;          // overlap mask of the nuclear and antimatter explosions

    // Explosions set off since the program started, and where the latest went off, for the
    // state dump and its scripts.
    static inline int setOffCount = 0;
    static inline glm::vec3 lastSetOffAt{0.0f};

    // The first frame runs the set-up; every physics step runs the tick.
    void Start() override;
    void FixedUpdate() override { PhysicsTick(); }

    // Takes the sphere's radius, force and life from content tunables.
    void Configure(float radius_, float startForce_, float sphereLifeTime_) {
        radius = radius_;
        startForce = startForce_;
        sphereLifeTime = sphereLifeTime_;
    }

    virtual void SetUp();
    virtual void PhysicsTick();
    virtual void AffectedAreaCtrl();

protected:
    // True when the configuration would divide by zero: such an explosion notifies nobody.
    bool hasZeroValues() const { return radius == 0.0f || startForce == 0.0f; }
};
