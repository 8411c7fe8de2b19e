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
    int broken = 0;
    for (const Ref<HealthWallCtrl>& wall : walls)
        if (wall && wall->rgdBody && !wall->rgdBody->isKinematic()) ++broken;
    if (broken < maxBrokenSections) return;
    levelDestroyed = true;
    LaunchDestruction();
    if (ReactorSlicedCtrl* reactor = buildReactor.get()) reactor->BuildIntegrityCheck(this);
}
