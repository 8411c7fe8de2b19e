// LeavesSmoke: raises a cloud of lingering smoke (LingeringSmoke) where its object appears,
// for templates whose own smoke is short: a bomb's burst leaves its pall over the crater.
#pragma once

#include "engine/Component.h"
#include "frame/LingeringSmoke.h"

class LeavesSmoke : public Component {
public:
    LingeringSmoke::Cloud cloud;  // its centre is an offset from the object, in world units

    void Start() override;
};
