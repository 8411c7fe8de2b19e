// HealthWallReactorCtrl: a wall of a reactor building. Blasts throw it upwards and report to
// the reactor storey; the antimatter sphere only frees it once it is more than half grown.
#pragma once

#include "damage/HealthWallCtrl.h"
#include "damage/IBuildLevel.h"

class HealthWallReactorCtrl : public HealthWallCtrl {
public:
    Ref<IBuildLevel> levelReactor;            // content: the reactor storey to notify
    static constexpr float damagePerFrame = 300.0f;  // kept for content; nothing reads it

    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
};
