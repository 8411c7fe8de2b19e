// TwoSidedFace: keeps a flat UI face (an icon and its label) readable while its parent spins:
// whenever the parent turns its back to the viewer, the face is turned half a turn about its
// vertical axis, as if the back carried the same picture, so its text never reads mirrored.
#pragma once

#include "engine/Component.h"

class TwoSidedFace : public Component {
public:
    // After the frame's turning (routines run before it).
    void LateUpdate() override;
};
