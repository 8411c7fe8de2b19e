// ScannerAMD: a trigger volume inside a building's template that, during its first 2 seconds,
// looks for the marker of a neighbouring air-defence gun ("amdTag") and links the building to
// the structure the gun stands on, so that the two come down together.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class BuildSlicedCtrl;

class ScannerAMD : public Component {
public:
    static constexpr float kSearchSeconds = 2.0f;  // scaled seconds the scanner lives

    Ref<BuildSlicedCtrl> build;  // the building whose airCannon this scanner fills
    bool searchDone = false;

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
};
