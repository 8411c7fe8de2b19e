#include "buildings/ReactorLevelCtrl.h"

#include "buildings/ReactorSlicedCtrl.h"
#include "damage/HealthWallCtrl.h"
#include "engine/GameObject.h"
#include "engine/physics/Rigidbody.h"

void ReactorLevelCtrl::Awake() {
    BuildLevelCtrl::Awake();
    GameObject* parent = gameObject()->parentObject();
    buildReactor = parent ? parent->GetComponent<ReactorSlicedCtrl>() : nullptr;
}

void ReactorLevelCtrl::LevelIntegrityCheck() {
    if (levelDestroyed) return;
    int broken = 0, inPlace = 0;
    for (const Ref<HealthWallCtrl>& wall : walls) {
        if (!wall || !wall->rgdBody) continue;
        if (wall->rgdBody->isKinematic())
            ++inPlace;
        else
            ++broken;
    }
    // Walls blown away do not count as broken, so that a reactor shrugs off what brings other
    // buildings down; but a storey left with under a quarter of its walls has nothing to hold
    // its floors up, and comes down rather than hang in the air.
    const bool tooFewLeft = inPlace * 4 < static_cast<int>(walls.size());
    if (broken < maxBrokenSections && !tooFewLeft) return;
    levelDestroyed = true;
    LaunchDestruction();
    if (ReactorSlicedCtrl* reactor = buildReactor.get()) reactor->BuildIntegrityCheck(this);
}
