/*
 * Turns the stored offset into a world position and raises that cloud once, on start.
 */
#include "content/effects/LeavesSmoke.h"

#include "engine/Transform.h"

void LeavesSmoke::Start() {
    LingeringSmoke::Cloud placed = cloud;
    placed.center += transform()->position();
    LingeringSmoke::Raise(placed);
}
