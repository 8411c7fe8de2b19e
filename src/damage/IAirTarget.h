// IAirTarget: what air defence can shoot at (falling bombs, aircraft turbines). Guns and
// missiles read the target's kind and position, register a callback for when it stops being a
// target, and make it explode when a missile reaches it.
#pragma once

#include "engine/Action.h"
#include "frame/Enums.h"

class GameObject;
class Transform;

class IAirTarget {
public:
    virtual ~IAirTarget() = default;
    virtual GameObject* targetObject() const = 0;
    virtual Transform* targetTransform() const = 0;
    virtual Enums::AirTrg trgType() const = 0;
    // Callbacks the target invokes when it stops being a valid target (not every target does).
    virtual MulticastAction& onAirTargetDestroy() = 0;
    virtual void ExplodeAsTarget() = 0;
};
