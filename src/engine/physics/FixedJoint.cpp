/*
 * Supplies the joint's building step with Bullet's fixed constraint, taking both frames unchanged
 * and adding no settings.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/BulletMath.h"

std::unique_ptr<btTypedConstraint> FixedJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                                const btTransform& frameB) {
    return std::make_unique<Counted<btFixedConstraint>>(a, b, frameA, frameB);
}
