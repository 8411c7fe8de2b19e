// BuildCtrl: a cheap stand-in for one or more destructible buildings far from the start. It
// makes hidden copies of them on its first frame and swaps itself for them the first time an
// explosion touches it.
#pragma once

#include <vector>

#include "damage/HealthCtrl.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class BuildSlicedCtrl;

class BuildCtrl : public HealthCtrl {
public:
    std::vector<TemplateRef> buildSlicedPrefab;  // content: the buildings this proxy stands for
    std::vector<Ref<BuildSlicedCtrl>> buildSliced;  // their hidden copies
    int buildCount = 0;

    void Start() override;
    void OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) override;
    void OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) override;
    void ReplaceBuild();
};
