// HealthStaticObj: a fixed prop (kiosk, billboard, bench). It never moves: blasts and the
// antimatter sphere only wear its health down until it is destroyed.
#pragma once

#include "damage/HealthSegmentCtrl.h"

class HealthStaticObj : public HealthSegmentCtrl {
public:
    static constexpr float damagePerFrame = 5.0f;  // health per unit of antimatter progress

    void OnCollisionEnter(const Collision&) override {}
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
};
