// RectMask: clips what its object's children draw, and where they can be pressed, to its own
// rect (the viewport of a scroll view).
#pragma once

#include "engine/Component.h"

class RectMask : public BuiltinComponent {
public:
    void Awake() override;
    void OnDestroy() override;
};
