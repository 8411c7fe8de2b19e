/*
 * Either sphere destroys the pane at once; health, force and distance play no part.
 */
#include "damage/HealthGlassCtrl.h"

#include "engine/World.h"

void HealthGlassCtrl::OnOverlapSphere(float, glm::vec3, float, float, bool) { Destroy(gameObject()); }

void HealthGlassCtrl::OnOverlapSphereAMB(float, glm::vec3, float, float) { Destroy(gameObject()); }
