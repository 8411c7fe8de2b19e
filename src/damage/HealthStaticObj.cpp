/*
 * Turns both spheres into plain health loss without freeing a body or asking a storey; an
 * antimatter progress of 0.5 costs 2.5 health per call.
 */
#include "damage/HealthStaticObj.h"

void HealthStaticObj::OnOverlapSphere(float, glm::vec3, float, float power, bool nuclear) {
    HealthDecrease(power * 20.0f);
    CountNuclear(nuclear);
}

void HealthStaticObj::OnOverlapSphereAMB(float, glm::vec3, float, float progress) {
    HealthDecrease(progress * damagePerFrame);
}
