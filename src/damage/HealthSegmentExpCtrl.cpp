/*
 * Adds an explosion to the segment's blast handling. The base handler runs first, so the decision
 * uses the health left after the hit, and the emptied explosionPrefab marks a tank that has
 * already gone off.
 */
#include "damage/HealthSegmentExpCtrl.h"

#include "engine/Transform.h"
#include "engine/World.h"

void HealthSegmentExpCtrl::Explode() {
    const Template* explosion = explosionPrefab.get();
    explosionPrefab = TemplateRef();  // one explosion per tank, whatever happens next
    if (explosion) Instantiate(*explosion, transform()->position(), glm::quat(1, 0, 0, 0));
}

void HealthSegmentExpCtrl::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) {
    HealthSegmentCtrl::OnOverlapSphere(curForce, center, radius, power, nuclear);
    if (health < kLooseHealth && !explosionPrefab.empty()) Explode();
}

void HealthSegmentExpCtrl::OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) {
    HealthSegmentCtrl::OnOverlapSphereAMB(curForce, center, sqrCurrentRadius, progress);
    // Health is not consulted: the first antimatter notification sets the tank off even at full
    // health.
    if (!explosionPrefab.empty()) Explode();
}
