// Joint: holds the Rigidbody on its own object to another body, or to the world when
// connectedBody is null. A joint breaks when the force or torque it needs in a step exceeds its
// thresholds: the components on its object get OnJointBreak(force) after the step, then the
// joint is removed. Destroy(joint, seconds) removes it later like any component.
#pragma once

#include <limits>
#include <memory>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class btJointFeedback;
class btRigidBody;
class btTransform;
class btTypedConstraint;
class PhysicsWorld;
class Rigidbody;

class Joint : public BuiltinComponent {
public:
    Joint();
    ~Joint() override;

    // Null holds the body to the world. A body that is being destroyed is refused.
    Rigidbody* connectedBody() const { return connectedBody_.get(); }
    void SetConnectedBody(Rigidbody* body);
    // Thresholds in N and N·m, measured as forces so that they do not depend on the step
    // length; infinity (the default) never breaks.
    float breakForce() const { return breakForce_; }
    void SetBreakForce(float value);
    float breakTorque() const { return breakTorque_; }
    void SetBreakTorque(float value);
    // Where the joint holds, in the local frame of its object (scaled like a point of it), and
    // the main axis in that frame (the hinge axis for a hinge).
    glm::vec3 anchor() const { return anchor_; }
    void SetAnchor(glm::vec3 value);
    glm::vec3 axis() const { return axis_; }
    void SetAxis(glm::vec3 value);

    // Force (N) and torque about the anchor (N·m) the joint applied to its body in the last step.
    glm::vec3 currentForce() const;
    glm::vec3 currentTorque() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The Bullet constraint between `a` and `b` (the world's fixed body when not connected),
    // given the joint frames in each body: origin at the anchor, first column along axis().
    virtual std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                                const btTransform& frameB) = 0;
    // The second column of the joint frames (made square to axis()).
    virtual glm::vec3 FrameSecondaryAxis() const { return {0.0f, 1.0f, 0.0f}; }
    // Applies limits and motors to a built constraint (after building and after every edit).
    virtual void Configure(btTypedConstraint& /*constraint*/) {}
    // Subclasses call these when a setting changes: the first reapplies Configure, the second
    // builds the constraint anew from the current poses.
    void Reconfigure();
    void Rebuild();
    btTypedConstraint* constraint() const { return constraint_.get(); }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    bool Build();      // true once built (false while a body is missing from the simulation)
    void Unbuild();    // removes the constraint from the simulation and frees it
    bool Breaking(float& force) const;  // true when the last step exceeded a threshold

    Ref<Rigidbody> connectedBody_;
    bool connected_ = false;  // a connected body was given (it may since have been destroyed)
    float breakForce_ = std::numeric_limits<float>::infinity();
    float breakTorque_ = std::numeric_limits<float>::infinity();
    glm::vec3 anchor_{0.0f};
    glm::vec3 axis_{1.0f, 0.0f, 0.0f};

    PhysicsWorld* world_ = nullptr;
    Rigidbody* bodyA_ = nullptr;  // the bodies of the built constraint
    Rigidbody* bodyB_ = nullptr;
    std::unique_ptr<btJointFeedback> feedback_;
    std::unique_ptr<btTypedConstraint> constraint_;
    bool pending_ = false;  // waiting in the world's list until both bodies are simulated
    bool broken_ = false;
};
