// WindGenerator: a wind turbine whose rotor turns on a hinge and carries its blades on hinges
// of their own (each with a WindGenWing). When one blade's joint breaks, every blade comes off
// and the rotor drops with its collider on. All turbines of a run face one wind direction,
// drawn once by the first turbine created.
#pragma once

#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class BoxCollider;
class HingeJoint;

class WindGenerator : public Component {
public:
    static bool isGlobalRtnGenerated;
    static glm::quat rtnGlobal;

    Ref<BoxCollider> rotorCollider;          // off while the rotor turns
    Ref<HingeJoint> rotorJoint;
    std::vector<Ref<HingeJoint>> wingsJoint;
    bool isWingsBreaked = false;

    void Awake() override;
    void BreakAllWings();
};
