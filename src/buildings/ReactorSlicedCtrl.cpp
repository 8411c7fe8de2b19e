#include "buildings/ReactorSlicedCtrl.h"

#include "damage/HealthCtrl.h"
#include "damage/HealthSegmentCtrl.h"
#include "engine/GameObject.h"
#include "frame/SceneGameCtrl.h"

namespace {
// Brings every receiver still active below `root` to the health at which segments come loose.
void Weaken(const GameObject& root) {
    for (HealthCtrl* receiver : root.GetComponentsInChildren<HealthCtrl>())
        receiver->health = HealthSegmentCtrl::kLooseHealth;
}
}  // namespace

void ReactorSlicedCtrl::BuildIntegrityCheck(BuildLevelCtrl* destroyedLevel) {
    BuildSlicedCtrl::BuildIntegrityCheck(destroyedLevel);
    ReactorSlicedCtrl* opposite = oppositeReactor.get();
    if (opposite && opposite->buildDestroyed) return;
    Weaken(*gameObject());
    if (opposite) {
        Weaken(*opposite->gameObject());
        opposite->explosionPrefab = TemplateRef();  // only one reactor may go off
    }
    // The guarded area opens. A city may pair reactors without guarding them: then there is
    // nothing to unlock.
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (scene && scene->activeCity && !scene->activeCity->lockedAreas.empty())
        scene->activeCity->lockedAreas[0].isLocked = false;
}
