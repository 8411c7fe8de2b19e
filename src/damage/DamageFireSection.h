// DamageFireSection: an aircraft section that can burn. It catches fire below half health, when
// its joint breaks, or from a burning neighbour, chars while the fire fades, and passes the
// fire on to its neighbours 1.5 seconds later. Each section burns once.
#pragma once

#include <vector>

#include "damage/DamageBaseSection.h"
#include "engine/Routine.h"

class MeshRenderer;
class ParticleSystem;

namespace Plane1 {
class DamageFireSection : public DamageBaseSection {
public:
    static constexpr float kNeighborFireDelay = 1.5f;  // scaled seconds
    static constexpr float kBurnoutTime = 10.0f;       // seconds of charring

    bool isBurnoutLaunched = false;
    bool isHealthLessThanHalf = false;
    Ref<ParticleSystem> psFire;
    Ref<MeshRenderer> meshR;
    std::vector<Ref<DamageFireSection>> neighbors;  // may be empty

    void HealthDecrease(float healthDecrease) override;
    void OnJointBreak(float breakForce) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;

    void LaunchBurnout();

private:
    Routine LaunchNeighbors();
};
}  // namespace Plane1
