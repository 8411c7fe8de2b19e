/*
 * Adds fire to an aircraft section. Lost health, a broken joint or a burning neighbour all lead to
 * LaunchBurnout, whose flag lets it run once and so also ends the spread between neighbours.
 */
#include "damage/DamageFireSection.h"

#include "damage/Burnout.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace Plane1 {
void DamageFireSection::HealthDecrease(float healthDecrease) {
    HealthCtrl::HealthDecrease(healthDecrease);
    // Tested after the loss is applied; a health of exactly 50 does not start the fire.
    if (health < 50.0f && !isHealthLessThanHalf) {
        isHealthLessThanHalf = true;
        LaunchBurnout();
    }
}

void DamageFireSection::OnJointBreak(float breakForce) {
    DamageBaseSection::OnJointBreak(breakForce);
    LaunchBurnout();
}

void DamageFireSection::OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) {
    if (!PushByAntimatter(curForce, center, sqrCurrentRadius, progress)) return;
    // The fire leaves with the section's last moment and dies out on its own.
    if (psFire) Burnout::ReleaseLocalParticles(psFire.get(), true, 0.0f);
    DestroySection111();
}

void DamageFireSection::LaunchBurnout() {
    if (isBurnoutLaunched) return;
    // Set before the fire spreads: if A and B list each other, A burns at 0 s and B at 1.5 s, and
    // B's call back to A at 3 s returns at once.
    isBurnoutLaunched = true;
    Burnout::LaunchBurnout(this, psFire.get(), meshR.get(), kBurnoutTime);
    if (!neighbors.empty()) StartCoroutine(LaunchNeighbors());
}

Routine DamageFireSection::LaunchNeighbors() {
    co_await WaitForSeconds(kNeighborFireDelay);
    for (const Ref<DamageFireSection>& neighbor : neighbors)
        if (neighbor) neighbor->LaunchBurnout();
}
}  // namespace Plane1
