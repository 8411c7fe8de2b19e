/*
 * Turns a joint's settings into a Bullet constraint and takes it down again. Enabling the joint or
 * changing its geometry puts it on the physics world's pending list; Build makes the constraint
 * from the current poses once its bodies are simulated, and Unbuild takes it out of the world, the
 * breakable list and the bodies' joint lists. Bullet writes the solved load into feedback_, which
 * currentForce and currentTorque read and Breaking compares with the thresholds.
 */
#include "engine/physics/Joint.h"

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Checks.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

Joint::Joint() = default;

Joint::~Joint() { Unbuild(); }

void Joint::SetConnectedBody(Rigidbody* body) {
    if (body && (body->destroyPending() || body->gameObject()->destroyPending())) {
        Debug::LogError("Joint.connectedBody on '" + gameObject()->name() +
                        "': the body is being destroyed; the joint keeps its old connection");
        return;
    }
    if (body && body->gameObject() == gameObject()) {
        Debug::LogError("Joint.connectedBody on '" + gameObject()->name() + "': a joint cannot connect its body to itself");
        return;
    }
    connectedBody_ = body;
    // Kept apart from the reference, which reads null both for no body and for a destroyed one;
    // Build must not pin the second case to the world.
    connected_ = body != nullptr;
    Rebuild();
}

void Joint::SetBreakForce(float value) {
    if (std::isnan(value) || value < 0.0f) {
        Debug::LogError("Joint.breakForce on '" + gameObject()->name() + "' must not be negative");
        return;
    }
    breakForce_ = value;
    // Erasing first keeps the joint from being listed twice; with both thresholds infinite it
    // stays off the list.
    if (world_) std::erase(world_->breakableJoints_, this);
    if (world_ && constraint_ && (std::isfinite(breakForce_) || std::isfinite(breakTorque_)))
        world_->breakableJoints_.push_back(this);
}

void Joint::SetBreakTorque(float value) {
    if (std::isnan(value) || value < 0.0f) {
        Debug::LogError("Joint.breakTorque on '" + gameObject()->name() + "' must not be negative");
        return;
    }
    breakTorque_ = value;
    SetBreakForce(breakForce_);  // refreshes the breakable list
}

void Joint::SetAnchor(glm::vec3 value) {
    if (!PhysicsCheck::Finite(*this, "Joint.anchor", value)) return;
    anchor_ = value;
    Rebuild();
}

void Joint::SetAxis(glm::vec3 value) {
    if (!PhysicsCheck::Direction(*this, "Joint.axis", value)) return;
    // Build projects onto the axis and uses it as a matrix column, so it needs unit length.
    axis_ = glm::normalize(value);
    Rebuild();
}

glm::vec3 Joint::currentForce() const { return feedback_ && constraint_ ? ToGlm(feedback_->m_appliedForceBodyA) : glm::vec3(0.0f); }

glm::vec3 Joint::currentTorque() const {
    if (!feedback_ || !constraint_) return glm::vec3(0.0f);
    // Bullet reports the torque about the body's centre; the joint's own is about its anchor.
    const btRigidBody& a = *bodyA_->body_;
    // With arm (2, 0, 0) and force (0, 10, 0), the force adds (0, 0, 20) about the centre, which
    // is taken off.
    const btVector3 arm = a.getWorldTransform() * ToBt(anchor_ * transform()->lossyScale()) - a.getCenterOfMassPosition();
    return ToGlm(feedback_->m_appliedTorqueBodyA - arm.cross(feedback_->m_appliedForceBodyA));
}

void Joint::OnEnable() {
    world_ = &World::Current().physics();
    broken_ = false;
    world_->AddPendingJoint(this);
}

void Joint::OnDisable() {
    if (!world_) return;
    // Comes before world_ is cleared, since Unbuild reaches the breakable list through it.
    Unbuild();
    world_->RemovePendingJoint(this);
    world_ = nullptr;
}

void Joint::Reconfigure() {
    if (constraint_) Configure(*constraint_);
}

void Joint::Rebuild() {
    if (!world_ || broken_) return;
    Unbuild();
    world_->AddPendingJoint(this);
}

// True means there is nothing to wait for, which includes the cases where no constraint is made.
bool Joint::Build() {
    if (!world_ || broken_) return true;
    Rigidbody* a = gameObject()->GetComponent<Rigidbody>();
    if (!a) {
        Debug::LogError("Joint on '" + gameObject()->name() + "' needs a Rigidbody on the same object");
        return true;
    }
    Rigidbody* b = connectedBody_.get();
    if (connected_ && !b) return true;  // its body was destroyed: the joint holds nothing
    if (!a->inWorld_ || (b && !b->inWorld_)) return false;

    // Joint frames: origin at the anchor, first column along the axis, second along the
    // secondary axis made square to it.
    const glm::vec3 x = axis_;
    glm::vec3 y = FrameSecondaryAxis() - x * glm::dot(FrameSecondaryAxis(), x);
    // An axis parallel to the secondary one leaves nothing to square up: (0, 1, 0) gives zero, so
    // y becomes (1, 0, 0) and z (0, 0, -1).
    if (glm::length(y) < 1e-4f) y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) - x * x.y : glm::vec3(1, 0, 0) - x * x.x;
    y = glm::normalize(y);
    const glm::vec3 z = glm::cross(x, y);
    const btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    const btTransform frameA(basis, ToBt(anchor_ * transform()->lossyScale()));
    btRigidBody& bodyA = *a->body_;
    btRigidBody& bodyB = b ? *b->body_ : btTypedConstraint::getFixedBody();
    const btTransform world = bodyA.getWorldTransform() * frameA;
    // Both frames meet at one world pose, so the joint starts without error; the fixed body's pose
    // is identity, so the world frame serves as is.
    const btTransform frameB = b ? bodyB.getWorldTransform().inverse() * world : world;

    constraint_ = CreateConstraint(bodyA, bodyB, frameA, frameB);
    constraint_->setOverrideNumSolverIterations(PhysicsWorld::kJointPasses);
    feedback_ = std::make_unique<btJointFeedback>();
    constraint_->setJointFeedback(feedback_.get());
    Configure(*constraint_);
    bodyA_ = a;
    bodyB_ = b;
    a->joints_.push_back(this);
    if (b) b->joints_.push_back(this);
    world_->world_->addConstraint(constraint_.get(), true);  // linked bodies do not collide
    bodyA.activate(true);
    if (b) bodyB.activate(true);
    if (std::isfinite(breakForce_) || std::isfinite(breakTorque_)) world_->breakableJoints_.push_back(this);
    return true;
}

void Joint::Unbuild() {
    if (!constraint_) return;
    if (world_) {
        world_->world_->removeConstraint(constraint_.get());
        std::erase(world_->breakableJoints_, this);
    } else if (bodyA_ && bodyA_->world_) {
        bodyA_->world_->world_->removeConstraint(constraint_.get());
    }
    if (bodyA_) std::erase(bodyA_->joints_, this);
    if (bodyB_) std::erase(bodyB_->joints_, this);
    // A sleeping body that hung on the joint would otherwise stay in mid-air.
    if (bodyA_ && bodyA_->inWorld_) bodyA_->body_->activate(true);
    if (bodyB_ && bodyB_->inWorld_) bodyB_->body_->activate(true);
    bodyA_ = bodyB_ = nullptr;
    // The constraint holds a plain pointer to the feedback, so it goes first.
    constraint_.reset();
    feedback_.reset();
}

bool Joint::Breaking(float& force) const {
    if (!constraint_ || !constraint_->isEnabled()) return false;
    // Bullet does not solve sleeping islands, so the feedback would be left from an earlier step.
    if (bodyA_->IsSleeping() && (!bodyB_ || bodyB_->IsSleeping())) return false;
    const float linear = glm::length(currentForce());
    const float angular = glm::length(currentTorque());
    // Strictly above: with breakForce 100, a load of 100 holds and 100.5 breaks. When both
    // thresholds are exceeded, the force is the one reported.
    if (linear > breakForce_) {
        force = linear;
        return true;
    }
    if (angular > breakTorque_) {
        force = angular;
        return true;
    }
    return false;
}
