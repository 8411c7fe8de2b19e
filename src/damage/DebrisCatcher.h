// DebrisCatcher: a trigger volume (under the sea, beyond the map) that removes whatever falls
// into it, together with the smoke copy its damage receiver keeps.
#pragma once

#include "engine/Component.h"

class DebrisCatcher : public Component {
public:
    void OnTriggerEnter(Collider* other) override;
};
