/*
 * Stores the motions and limits of a joint's six axes and hands them to a Bullet constraint.
 * Setters refuse bad numbers, store the value and call Reconfigure, or Rebuild for the secondary
 * axis. CreateConstraint makes the constraint with no limits of its own; Configure then writes
 * them all from the fields.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Checks.h"
#include "engine/physics/BulletMath.h"

void ConfigurableJoint::SetSecondaryAxis(glm::vec3 value) {
    if (!PhysicsCheck::Direction(*this, "ConfigurableJoint.secondaryAxis", value)) return;
    secondaryAxis_ = glm::normalize(value);
    // The axis goes into the frames that the constraint receives when it is made, so writing new
    // limits would not be enough.
    Rebuild();
}

// Axes 0 to 2 are linear X, Y and Z, 3 to 5 angular; the index is not checked.
void ConfigurableJoint::SetMotion(int axis, ConfigurableJointMotion value) {
    motion_[axis] = value;
    Reconfigure();
}

void ConfigurableJoint::SetLinearLimit(float value) {
    if (!PhysicsCheck::NonNegative(*this, "ConfigurableJoint.linearLimit", value)) return;
    linearLimit_ = value;
    Reconfigure();
}

void ConfigurableJoint::SetAngularXLimits(float low, float high) {
    // Low above high must not get through: Configure uses that very pattern to free an axis.
    if (!std::isfinite(low) || !std::isfinite(high) || low > high) {
        Debug::LogError("ConfigurableJoint angular X limits on '" + gameObject()->name() + "' must be finite and low <= high");
        return;
    }
    lowAngularXLimit_ = low;
    highAngularXLimit_ = high;
    Reconfigure();
}

void ConfigurableJoint::SetAngularYLimit(float value) {
    if (!PhysicsCheck::NonNegative(*this, "ConfigurableJoint.angularYLimit", value)) return;
    // The middle angle of an X-Y-Z decomposition is only defined short of 90 degrees.
    angularYLimit_ = std::min(value, 89.0f);
    Reconfigure();
}

void ConfigurableJoint::SetAngularZLimit(float value) {
    if (!PhysicsCheck::NonNegative(*this, "ConfigurableJoint.angularZLimit", value)) return;
    angularZLimit_ = value;
    Reconfigure();
}

std::unique_ptr<btTypedConstraint> ConfigurableJoint::CreateConstraint(btRigidBody& a, btRigidBody& b,
                                                                       const btTransform& frameA, const btTransform& frameB) {
    // RO_XYZ makes Y the middle angle, the one SetAngularYLimit caps.
    return std::make_unique<Counted<btGeneric6DofSpring2Constraint>>(a, b, frameA, frameB, RO_XYZ);
}

void ConfigurableJoint::Configure(btTypedConstraint& constraint) {
    auto& joint = static_cast<btGeneric6DofSpring2Constraint&>(constraint);
    // Per axis: equal bounds lock it, low above high frees it, otherwise they limit it.
    auto range = [](ConfigurableJointMotion motion, float low, float high, float& lo, float& hi) {
        switch (motion) {
            case ConfigurableJointMotion::Locked: lo = hi = 0.0f; break;
            case ConfigurableJointMotion::Free: lo = 1.0f, hi = -1.0f; break;
            case ConfigurableJointMotion::Limited: lo = low, hi = high; break;
        }
    };
    btVector3 linearLow, linearHigh, angularLow, angularHigh;
    // One limit serves all three axes. With 0.5 and X limited, Y locked and Z free, low is (-0.5,
    // 0, 1) and high (0.5, 0, -1).
    for (int k = 0; k < 3; ++k) range(motion_[k], -linearLimit_, linearLimit_, linearLow[k], linearHigh[k]);
    range(motion_[3], glm::radians(lowAngularXLimit_), glm::radians(highAngularXLimit_), angularLow[0], angularHigh[0]);
    // A limited axis whose limit is still 0 gets equal bounds and so acts as locked.
    range(motion_[4], -glm::radians(angularYLimit_), glm::radians(angularYLimit_), angularLow[1], angularHigh[1]);
    range(motion_[5], -glm::radians(angularZLimit_), glm::radians(angularZLimit_), angularLow[2], angularHigh[2]);
    joint.setLinearLowerLimit(linearLow);
    joint.setLinearUpperLimit(linearHigh);
    joint.setAngularLowerLimit(angularLow);
    joint.setAngularUpperLimit(angularHigh);
    // Sleeping bodies are not solved, so without this new limits would wait until something else
    // woke them.
    joint.getRigidBodyA().activate(true);
    joint.getRigidBodyB().activate(true);
}
