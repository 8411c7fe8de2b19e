/*
 * Filters contacts before the segment's damage code sees them: a segment with an equal levelIndex
 * does no harm, while a contact without an object still hurts.
 */
#include "damage/HealthFloorCtrl.h"

#include "engine/GameObject.h"
#include "engine/physics/Collision.h"
#include "frame/Layers.h"

void HealthFloorCtrl::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject;
    if (other) {
        if (const auto* segment = other->GetComponent<HealthSegmentCtrl>(); segment && segment->levelIndex == levelIndex)
            return;
        if (other->layer() == LayersInt::ground && levelIndex == 0) return;
    }
    HealthSegmentCtrl::OnCollisionEnter(collision);
}
