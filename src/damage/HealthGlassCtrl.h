// HealthGlassCtrl: a window pane. The first blast of any kind shatters it.
#pragma once

#include "damage/HealthCtrl.h"

class HealthGlassCtrl : public HealthCtrl {
public:
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
};
