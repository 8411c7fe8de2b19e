// ConfigurableJoint: each of the three linear and three angular degrees of freedom, in the frame
// of axis() and secondaryAxis(), is locked, limited or free. With everything locked it holds like
// a fixed joint; with the linear ones locked and the angular ones free it is a ball joint.
#pragma once

#include "engine/physics/Joint.h"

enum class ConfigurableJointMotion { Locked, Limited, Free };

class ConfigurableJoint final : public Joint {
public:
    glm::vec3 secondaryAxis() const { return secondaryAxis_; }
    void SetSecondaryAxis(glm::vec3 value);

    ConfigurableJointMotion xMotion() const { return motion_[0]; }
    ConfigurableJointMotion yMotion() const { return motion_[1]; }
    ConfigurableJointMotion zMotion() const { return motion_[2]; }
    ConfigurableJointMotion angularXMotion() const { return motion_[3]; }
    ConfigurableJointMotion angularYMotion() const { return motion_[4]; }
    ConfigurableJointMotion angularZMotion() const { return motion_[5]; }
    void SetXMotion(ConfigurableJointMotion value) { SetMotion(0, value); }
    void SetYMotion(ConfigurableJointMotion value) { SetMotion(1, value); }
    void SetZMotion(ConfigurableJointMotion value) { SetMotion(2, value); }
    void SetAngularXMotion(ConfigurableJointMotion value) { SetMotion(3, value); }
    void SetAngularYMotion(ConfigurableJointMotion value) { SetMotion(4, value); }
    void SetAngularZMotion(ConfigurableJointMotion value) { SetMotion(5, value); }

    // Metres each way along a limited linear axis.
    float linearLimit() const { return linearLimit_; }
    void SetLinearLimit(float value);
    // Degrees; X has a low and a high limit, Y and Z one symmetric limit (Y at most 89).
    float lowAngularXLimit() const { return lowAngularXLimit_; }
    float highAngularXLimit() const { return highAngularXLimit_; }
    void SetAngularXLimits(float low, float high);
    float angularYLimit() const { return angularYLimit_; }
    void SetAngularYLimit(float value);
    float angularZLimit() const { return angularZLimit_; }
    void SetAngularZLimit(float value);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                        const btTransform& frameB) override;
    void Configure(btTypedConstraint& constraint) override;
    glm::vec3 FrameSecondaryAxis() const override { return secondaryAxis_; }

private:
    void SetMotion(int axis, ConfigurableJointMotion value);

    glm::vec3 secondaryAxis_{0.0f, 1.0f, 0.0f};
    // Free by default, like a joint nobody has configured yet.
    ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                          ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
    float linearLimit_ = 0.0f;
    float lowAngularXLimit_ = 0.0f;
    float highAngularXLimit_ = 0.0f;
    float angularYLimit_ = 0.0f;
    float angularZLimit_ = 0.0f;
};
