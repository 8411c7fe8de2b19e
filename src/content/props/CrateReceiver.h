// CrateReceiver: a loose prop (a crate, a barrel) that explosions push around and smash.
#pragma once

#include "damage/HealthCtrl.h"
#include "engine/Ref.h"

class Rigidbody;

class CrateReceiver : public HealthCtrl {
public:
    Ref<Rigidbody> body;

    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void DestroySection111() override;
};
