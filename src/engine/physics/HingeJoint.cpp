#include "engine/physics/HingeJoint.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/BulletMath.h"

namespace {
// Bullet turns a hinge about the frames' third column; the joint frames carry the axis in the
// first, so rotate the columns (x, y, z) into (y, z, x).
btTransform HingeFrame(const btTransform& frame) {
    const btMatrix3x3& m = frame.getBasis();
    const btMatrix3x3 turned(m[0][1], m[0][2], m[0][0], m[1][1], m[1][2], m[1][0], m[2][1], m[2][2], m[2][0]);
    return btTransform(turned, frame.getOrigin());
}
}  // namespace

void HingeJoint::SetUseLimits(bool value) {
    useLimits_ = value;
    Reconfigure();
}

void HingeJoint::SetLimits(JointLimits value) {
    if (!std::isfinite(value.min) || !std::isfinite(value.max) || value.min > value.max) {
        Debug::LogError("HingeJoint.limits on '" + gameObject()->name() + "': min and max must be finite and min <= max");
        return;
    }
    limits_ = value;
    Reconfigure();
}

void HingeJoint::SetUseMotor(bool value) {
    useMotor_ = value;
    Reconfigure();
}

void HingeJoint::SetMotor(JointMotor value) {
    if (!std::isfinite(value.targetVelocity) || !std::isfinite(value.force) || value.force < 0.0f) {
        Debug::LogError("HingeJoint.motor on '" + gameObject()->name() + "': the velocity must be finite and the force not negative");
        return;
    }
    motor_ = value;
    Reconfigure();
}

float HingeJoint::angle() const {
    auto* hinge = static_cast<btHingeConstraint*>(constraint());
    return hinge ? glm::degrees(hinge->getHingeAngle()) : 0.0f;
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                                const btTransform& frameB) {
    return std::make_unique<Counted<btHingeConstraint>>(a, b, HingeFrame(frameA), HingeFrame(frameB));
}

void HingeJoint::Configure(btTypedConstraint& constraint) {
    auto& hinge = static_cast<btHingeConstraint&>(constraint);
    if (useLimits_) {
        hinge.setLimit(glm::radians(limits_.min), glm::radians(limits_.max));
    } else {
        hinge.setLimit(1.0f, -1.0f);  // low above high: no limit
    }
    // The motor's torque budget is an impulse per step for the solver.
    hinge.enableAngularMotor(useMotor_, glm::radians(motor_.targetVelocity), motor_.force * Time::fixedDeltaTime());
    hinge.getRigidBodyA().activate(true);
    hinge.getRigidBodyB().activate(true);
}
