/*
 * Waits for a solid collider named "amdTag", climbs two levels up from it, and stores the
 * BuildSlicedCtrl found there in the building's airCannon, or null if there is none.
 */
#include "buildings/ScannerAMD.h"

#include "buildings/BuildSlicedCtrl.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"

void ScannerAMD::Awake() {
    transform()->SetParent(nullptr, true);
    Destroy(gameObject(), kSearchSeconds);
}

void ScannerAMD::OnTriggerEnter(Collider* other) {
    if (searchDone || !other || other->isTrigger() || other->gameObject()->name() != "amdTag") return;
    // Set before the hierarchy is checked, so the first marker ends the search even when it lacks
    // a grandparent.
    searchDone = true;
    GameObject* parent = other->gameObject()->parentObject();
    GameObject* structure = parent ? parent->parentObject() : nullptr;
    if (!structure) {
        Debug::LogError("ScannerAMD: the marker 'amdTag' needs a parent and a grandparent");
        return;
    }
    if (BuildSlicedCtrl* slicedCtrl = structure->GetComponent<BuildSlicedCtrl>(); slicedCtrl && build)
        build->airCannon = slicedCtrl;
    else if (build)
        build->airCannon = nullptr;
}
