// FixedJoint: keeps its body where it is relative to the connected body (or the world).
#pragma once

#include "engine/physics/Joint.h"

class FixedJoint final : public Joint {
protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) override;
};
