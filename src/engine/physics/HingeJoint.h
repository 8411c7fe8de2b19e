// HingeJoint: lets its body turn about one axis through the anchor, optionally within limits and
// driven by a motor.
#pragma once

#include "engine/physics/Joint.h"

struct JointLimits {
    float min = 0.0f;  // degrees from the pose the joint was built in
    float max = 0.0f;
};

struct JointMotor {
    float targetVelocity = 0.0f;  // degrees per second
    float force = 0.0f;           // the most torque the motor may use, N·m
};

class HingeJoint final : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool value);
    const JointLimits& limits() const { return limits_; }
    void SetLimits(JointLimits value);
    bool useMotor() const { return useMotor_; }
    void SetUseMotor(bool value);
    const JointMotor& motor() const { return motor_; }
    void SetMotor(JointMotor value);
    // Degrees turned from the pose the joint was built in; 0 while not simulated.
    float angle() const;

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) override;
    void Configure(btTypedConstraint& constraint) override;

private:
    bool useLimits_ = false;
    JointLimits limits_;
    bool useMotor_ = false;
    JointMotor motor_;
};
