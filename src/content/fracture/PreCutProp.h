// PreCutProp: marks the keeper of a pre-cut prop (a billboard's face, a pane, a facade panel,
// a low wall, a sidewalk) with what it is and where its two halves are, for the state dump
// and the content tests. It runs nothing.
#pragma once

#include <string>

#include "damage/HealthStaticSlicedObj.h"
#include "engine/Component.h"
#include "engine/Ref.h"

struct PreCutSet;

class PreCutProp : public Component {
public:
    std::string kind;                  // "billboard", "glass", "facade", "lowwall", "sidewalk", "kerb"
    Ref<HealthStaticSlicedObj> solid;  // the intact prop until a blast reaches it
    Ref<GameObject> sliced;            // its pieces, hidden until then
    const PreCutSet* set = nullptr;    // the kept cut the pieces were built from

    bool intact() const { return static_cast<bool>(solid); }
    // Pieces still standing once the prop has been swapped for them; 0 while it is intact.
    int piecesLeft() const;
};
