/*
 * Counts a swapped prop's remaining pieces as the direct children of its active sliced object.
 */
#include "content/fracture/PreCutProp.h"

#include "engine/GameObject.h"

int PreCutProp::piecesLeft() const {
    const GameObject* pieces = sliced.get();
    return !intact() && pieces && pieces->activeSelf() ? pieces->transform()->childCount() : 0;
}
