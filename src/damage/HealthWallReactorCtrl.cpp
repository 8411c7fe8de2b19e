/*
 * Replaces the segment's blast handling for reactor walls. Blast damage reports to levelReactor,
 * whereas the antimatter path frees the body without touching health and asks parentLevel through
 * AskLevel. The nuclear flag is ignored, so these walls never count towards the layer change.
 */
#include "damage/HealthWallReactorCtrl.h"

#include <glm/gtx/norm.hpp>

#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"

void HealthWallReactorCtrl::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool) {
    if (health <= 0.0f) return;
    HealthDecrease(power * 20.0f);
    if (health >= kLooseHealth) return;
    if (Rigidbody* body = rgdBody.get()) {
        body->SetIsKinematic(false);
        body->AddExplosionForce(curForce, center, radius, 3.0f, ForceMode::Impulse);  // thrown upwards
    }
    if (IBuildLevel* level = levelReactor.get()) level->LevelIntegrityCheck();
}

void HealthWallReactorCtrl::OnOverlapSphereAMB(float, glm::vec3 center, float sqrCurrentRadius, float progress) {
    if (progress <= 0.5f) return;
    // Both sides are squared distances: with sqrCurrentRadius 900, a wall 30 or more from the
    // centre stays put.
    if (glm::distance2(transform()->position(), center) >= sqrCurrentRadius) return;
    if (Rigidbody* body = rgdBody.get()) body->SetIsKinematic(false);
    AskLevel();
}
