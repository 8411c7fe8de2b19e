// HealthSegmentExpCtrl: a segment that goes off when it gives way (a gas tank): once, it
// spawns its explosion where it stands, and that explosion can set off its neighbours.
#pragma once

#include "damage/HealthSegmentCtrl.h"
#include "engine/Template.h"

class HealthSegmentExpCtrl : public HealthSegmentCtrl {
public:
    TemplateRef explosionPrefab;  // emptied once spawned

    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;

private:
    void Explode();
};
