// WindGenWing: one blade of a wind turbine. When the joint holding it breaks, the turbine lets
// all its blades and its rotor go.
#pragma once

#include "damage/WindGenerator.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class WindGenWing : public Component {
public:
    Ref<WindGenerator> windGenMain;

    void OnJointBreak(float breakForce) override;
};
