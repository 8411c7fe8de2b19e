// HealthStaticSlicedObj: a prop with a pre-cut twin. The first blast swaps the whole prop for
// its hidden pieces.
#pragma once

#include "damage/HealthCtrl.h"
#include "engine/Ref.h"

class GameObject;

class HealthStaticSlicedObj : public HealthCtrl {
public:
    Ref<GameObject> slicedObj;  // content: the pre-cut version, kept hidden

    void Awake() override;
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;

private:
    void ShowSliced();
};
