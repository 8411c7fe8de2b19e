/*
 * Ties a component's settings, forces and pose to a Bullet rigid body that exists from
 * construction but takes part in the simulation only while the PhysicsWorld holds it. Enabling
 * gathers the colliders below and queues the body; the world adds it at a later flush, which the
 * force calls bring forward through dynamic(). Solid colliders make up the body's shape, so a
 * change to them has the body join again, while triggers are attached beside it. While the body is
 * in the world Bullet's pose is the one reported, and pose setters write both the transform and
 * Bullet. Joints and colliders point back here, so disabling and destruction must unhook them.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BodyMotion.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Checks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
// Sleep when slower than this for two seconds (m/s and rad/s): low enough that a slowly sliding
// brick keeps going, high enough that a settled pile stops costing anything.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.25f;

// Bullet damps by (1 − d)^dt per step; the engine's drag divides by (1 + drag × dt). The same
// loss per fixed step gives d = 1 − (1 + drag × dt)^(−1/dt).
float BulletDamping(float drag) {
    const float dt = Time::fixedDeltaTime();
    // With a step of 0.02 s and drag 1, d = 1 − 1.02^(−50), about 0.63; Bullet's (1 − d)^0.02 then
    // gives back 1 / 1.02 per step.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

// Builds the Bullet body with no shape and without adding it to a world. Setters can therefore
// write to body_ before the component is ever enabled.
Rigidbody::Rigidbody() {
    static uint32_t lastTag = 0;
    // Tags stay within 24 bits and skip 0: after 0xffffff the mask gives 0, and the increment
    // below makes the tag 1.
    lastTag = (lastTag + 1) & 0xffffffu;
    tag_ = lastTag ? lastTag : ++lastTag;
    proxy_.body = this;
    motion_ = std::make_unique<BodyMotion>(this);
    // A starting inertia of mass / 6 on each axis, that of a solid cube with 1 m sides, since
    // there is no shape yet to work one out from.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), nullptr, btVector3(1, 1, 1) * (mass_ / 6.0f));
    info.m_friction = PhysicMaterial::Default().dynamicFriction;
    info.m_restitution = PhysicMaterial::Default().bounciness;
    info.m_linearSleepingThreshold = kSleepLinear;
    info.m_angularSleepingThreshold = kSleepAngular;
    body_ = std::make_unique<Counted<btRigidBody>>(info);
    body_->setUserPointer(&proxy_);
}

// Colliders and joints hold plain pointers to this body, so they are cleared before it goes. The
// loop runs over a copy of joints_ because unbuilding a joint may change the list.
Rigidbody::~Rigidbody() {
    for (Collider* c : solids_) c->attached_ = nullptr;
    for (Collider* c : triggers_) c->attached_ = nullptr;
    for (Joint* joint : std::vector<Joint*>(joints_)) joint->Unbuild();
}

// True means the value is not finite and the caller must return before it reaches Bullet, where
// one NaN would spread through the body's pose and velocity.
bool Rigidbody::Refuse(const char* call, glm::vec3 value) const {
    return !PhysicsCheck::Finite(*this, (std::string("Rigidbody.") + call).c_str(), value);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Rigidbody::OnEnable() {
    world_ = &World::Current().physics();
    transform()->AddPoseWatcher();
    // world_ is set before this, because Attach queues the body only when it has a world.
    CollectColliders();
    world_->MarkDirty(this, PhysicsWorld::Enter);
}

// Undoes OnEnable. The queue entry goes first so that no later flush meets a disabled body, and
// world_ is cleared last because the steps above still need it.
void Rigidbody::OnDisable() {
    if (!world_) return;
    world_->ClearDirty(this);
    for (Joint* joint : std::vector<Joint*>(joints_)) {
        joint->Unbuild();
        // A joint that is itself still enabled goes back to the pending list, where it can be
        // built again later; one without a world is just taken apart.
        if (joint->world_) joint->world_->AddPendingJoint(joint);
    }
    world_->RemoveBody(this);
    transform()->RemovePoseWatcher();
    world_ = nullptr;
}

void Rigidbody::OnDestroy() {
    // Set before the colliders are released, since those that stay look for a new body while this
    // one still exists.
    dying_ = true;
    ReleaseColliders();
}

// Takes over colliders that were enabled earlier. Running their disable and enable hooks again
// makes them leave their old place and choose a body afresh; disabled ones and those whose nearest
// body is another are left alone.
void Rigidbody::CollectColliders() {
    // Colliders below that enabled before this body did are static (or belong to a body further
    // up) until now.
    for (Collider* c : gameObject()->GetComponentsInChildren<Collider>()) {
        if (!c->world_ || c->attached_ == this) continue;
        if (c->FindBody() != this) continue;
        c->OnDisable();
        c->OnEnable();
    }
}

void Rigidbody::ReleaseColliders() {
    // A copy of both lists, because the loop erases from them as it goes.
    std::vector<Collider*> colliders = solids_;
    colliders.insert(colliders.end(), triggers_.begin(), triggers_.end());
    for (Collider* c : colliders) {
        // Colliders going down with their objects leave by themselves; the others fall back to
        // the next body up, or become static.
        const bool staying = c->world_ && c->gameObject()->activeInHierarchy() && !c->gameObject()->destroyPending();
        if (c->world_) c->OnDisable();
        std::erase(solids_, c);
        std::erase(triggers_, c);
        c->attached_ = nullptr;
        if (staying) c->OnEnable();
    }
}

// A solid changes the body's compound shape, so the whole body is queued to be rebuilt. A trigger
// is an object of its own: only it has to enter, and the body just refreshes the poses of its
// children.
void Rigidbody::Attach(Collider* c) {
    c->attached_ = this;
    if (c->isTrigger_) {
        triggers_.push_back(c);
        if (world_ && inWorld_) {
            world_->MarkDirty(this, PhysicsWorld::ChildPoses);
            world_->MarkDirty(c, PhysicsWorld::Enter);
            world_->TrackTriggerBody(this);
        }
        return;
    }
    solids_.push_back(c);
    if (world_) world_->MarkDirty(this, PhysicsWorld::Enter);
}

// A trigger leaves alone. A solid takes the body out of Bullet at once and queues it to come back,
// so the body is out of the simulation until the next flush.
void Rigidbody::Detach(Collider* c) {
    c->attached_ = nullptr;
    if (c->isTrigger_) {
        std::erase(triggers_, c);
        if (world_) world_->RemoveObject(c);
        return;
    }
    std::erase(solids_, c);
    if (!world_) return;
    // Bullet must let go of the collider's shape before the collider can go.
    world_->RemoveBody(this);
    world_->MarkDirty(this, PhysicsWorld::Enter);
}

void Rigidbody::OnTransformChanged() {
    // Writes made by the world's sync or by the pose setters below name their transform in
    // writing_. Without this test they would come back as teleports.
    if (!world_ || world_->writing_ == transform()) return;
    world_->MarkDirty(this, PhysicsWorld::Pose);
}

// ---------------------------------------------------------------------------------------------
// Settings

bool Rigidbody::dynamic() {
    // Tells whether forces can act on the body now. A body still waiting in the queue is flushed
    // first, so a force applied right after enabling or after adding a collider isn't lost; the
    // price is that this call may rebuild shapes.
    if (!world_ || isKinematic_) return false;
    if (!inWorld_ || dirtySlot_ >= 0) world_->Flush();
    return inWorld_;
}

void Rigidbody::ApplyDamping() { body_->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_)); }

void Rigidbody::ApplyGravitySetting() {
    if (useGravity_) {
        // Bullet hands the world's gravity to bodies when they are added or when it changes,
        // unless this flag is set. Zeroing the body's gravity alone would last only until then.
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(world_ ? ToBt(world_->gravity()) : btVector3(0, -9.81f, 0));
    } else {
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetMaxAngularVelocity(float value) {
    if (!PhysicsCheck::NonNegative(*this, "Rigidbody.maxAngularVelocity", value)) return;
    maxAngularVelocity_ = value;
    // 0 means the body cannot turn at all, so contacts must not turn it either.
    body_->setAngularFactor(value > 0.0f ? 1.0f : 0.0f);
    const btVector3 spin = body_->getAngularVelocity();
    // Brings a spin already over the new limit down to it, keeping its axis: at 10 rad/s with a
    // limit of 7 it is scaled by 0.7. The division is sound because a spin that passes this test
    // is longer than 0.
    if (spin.length2() > value * value)
        body_->setAngularVelocity(value > 0.0f ? spin * (value / spin.length()) : btVector3(0, 0, 0));
}

void Rigidbody::SetMass(float value) {
    if (!std::isfinite(value) || value <= 0.0f) {
        Debug::LogError("Rigidbody.mass on '" + gameObject()->name() + "': " + std::to_string(value) +
                        " must be finite and greater than 0");
        return;
    }
    mass_ = value;
    // Outside the world, or while kinematic, only mass_ changes; Bullet treats a kinematic body as
    // having infinite mass.
    if (inWorld_ && !isKinematic_) {
        body_->setMassProps(mass_, PhysicsWorld::BodyInertia(this));
        body_->updateInertiaTensor();
        ApplyGravitySetting();  // Bullet keeps gravity as a force, which scales with the mass
    }
}

void Rigidbody::SetDrag(float value) {
    if (!PhysicsCheck::NonNegative(*this, "Rigidbody.drag", value)) return;
    drag_ = value;
    ApplyDamping();
}

void Rigidbody::SetAngularDrag(float value) {
    if (!PhysicsCheck::NonNegative(*this, "Rigidbody.angularDrag", value)) return;
    angularDrag_ = value;
    ApplyDamping();
}

void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    ApplyGravitySetting();
    // Turning gravity on wakes the body, as a sleeping one would otherwise hang where it is.
    if (value && dynamic()) body_->activate(true);
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    if (value) {  // stops where it is
        body_->setLinearVelocity(btVector3(0, 0, 0));
        body_->setAngularVelocity(btVector3(0, 0, 0));
    }
    // Forces gathered for the next step belong to the old kind and must not act on the new one.
    body_->clearForces();
    if (inWorld_ && !value) {
        // Set before the call so that MakeDynamic already sees a dynamic body. This way round the
        // body isn't taken out of the world here.
        isKinematic_ = false;
        world_->MakeDynamic(this);
    } else if (inWorld_) {
        // Its pairs change kind (kinematic ones meet no static or kinematic neighbour), so the
        // body joins again now; queries right after see the new kind.
        world_->RemoveBody(this);
        // Changed between the two calls, so that the removal sees the kind the body was added with
        // and the adding sees the new one.
        isKinematic_ = value;
        world_->AddBody(this);
    } else {
        isKinematic_ = value;
    }
}

// ---------------------------------------------------------------------------------------------
// Motion

glm::vec3 Rigidbody::velocity() const { return ToGlm(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(glm::vec3 value) {
    if (Refuse("velocity", value)) return;
    body_->setLinearVelocity(ToBt(value));
    // A velocity of zero is stored but wakes nothing, so stopping a resting body every frame lets
    // it sleep.
    if (dynamic() && value != glm::vec3(0.0f)) body_->activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const { return ToGlm(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(glm::vec3 value) {
    if (Refuse("angularVelocity", value)) return;
    const float limit = maxAngularVelocity_;
    // Clamped by length, which keeps the axis: (0, 20, 0) with a limit of 7 becomes (0, 7, 0). A
    // limit of 0 is handled apart and gives no spin.
    if (glm::length(value) > limit) value = limit > 0.0f ? glm::normalize(value) * limit : glm::vec3(0.0f);
    body_->setAngularVelocity(ToBt(value));
    if (dynamic() && value != glm::vec3(0.0f)) body_->activate(true);
}

// In the world the answer comes from Bullet, which may differ from a transform that was moved but
// not yet flushed.
glm::vec3 Rigidbody::position() const {
    return inWorld_ ? ToGlm(body_->getWorldTransform().getOrigin()) : transform()->position();
}

glm::quat Rigidbody::rotation() const {
    return inWorld_ ? ToGlm(body_->getWorldTransform().getRotation()) : transform()->rotation();
}

void Rigidbody::SetPosition(glm::vec3 value) {
    if (Refuse("position", value)) return;
    const glm::quat r = rotation();
    // Naming the transform here keeps OnTransformChanged from queueing a Pose update; TeleportBody
    // moves the body directly instead, so queries right after see it in place.
    if (world_) world_->writing_ = transform();
    transform()->SetPosition(value);
    if (world_) world_->writing_ = nullptr;
    if (!inWorld_) return;
    world_->TeleportBody(this, value, r);
    // Taken after the write, so that the stamp covers this very change.
    writtenStamp_ = transform()->changeStamp();
}

void Rigidbody::SetRotation(glm::quat value) {
    // A quaternion of almost no length has no direction to normalize. Other lengths are accepted:
    // (2, 0, 0, 0) becomes the identity.
    if (!Math::IsFinite(value) || glm::length(value) < 1e-6f) {
        Debug::LogError("Rigidbody.rotation on '" + gameObject()->name() + "': not a finite rotation; the call is ignored");
        return;
    }
    value = glm::normalize(value);
    const glm::vec3 p = position();
    if (world_) world_->writing_ = transform();
    transform()->SetRotation(value);
    if (world_) world_->writing_ = nullptr;
    if (!inWorld_) return;
    world_->TeleportBody(this, p, value);
    writtenStamp_ = transform()->changeStamp();
}

// A body outside the world counts as asleep.
bool Rigidbody::IsSleeping() const { return !inWorld_ || body_->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::WakeUp() {
    if (!inWorld_) return;
    if (isKinematic_) {
        world_->WakeKinematic(this);
    } else {
        body_->activate(true);
    }
}

void Rigidbody::Sleep() {
    if (!inWorld_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because Bullet's plain setter ignores the change on bodies whose deactivation is
    // disabled. The velocities are cleared first so that the body doesn't resume its old motion
    // when woken.
    body_->forceActivationState(ISLAND_SLEEPING);
}

// ---------------------------------------------------------------------------------------------
// Forces

namespace {
// Force and Acceleration act over the next step (through Bullet's force accumulator); Impulse
// and VelocityChange at once. Acceleration and VelocityChange ignore the mass.
bool IsImpulse(ForceMode mode) { return mode == ForceMode::Impulse || mode == ForceMode::VelocityChange; }
bool IgnoresMass(ForceMode mode) { return mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange; }
}  // namespace

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (Refuse("AddForce", force) || !dynamic()) return;
    // Multiplying by the mass cancels Bullet's division by it: an acceleration of 3 on a 2 kg body
    // becomes a force of 6 N.
    const btVector3 f = ToBt(IgnoresMass(mode) ? force * mass_ : force);
    if (IsImpulse(mode)) {
        body_->applyCentralImpulse(f);
    } else {
        body_->applyCentralForce(f);
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (Refuse("AddTorque", torque) || !dynamic()) return;
    btVector3 t = ToBt(torque);
    if (IgnoresMass(mode)) {
        // An angular acceleration: the torque that produces it is I × α, in world axes.
        const btMatrix3x3& basis = body_->getWorldTransform().getBasis();
        const btVector3& inverse = body_->getInvInertiaDiagLocal();
        // A vector times the basis is a multiplication by its transpose, which turns world axes
        // into the body's own, where the inertia is diagonal.
        btVector3 local = t * basis;
        // Dividing by the inverse inertia multiplies by the inertia: 3 rad/s² with an inverse of
        // 0.5 needs a torque of 6. An inverse of 0 marks an axis that cannot turn, and gets none.
        for (int k = 0; k < 3; ++k) local[k] = inverse[k] > 0.0f ? local[k] / inverse[k] : 0.0f;
        t = basis * local;
    }
    if (IsImpulse(mode)) {
        body_->applyTorqueImpulse(t);
    } else {
        body_->applyTorque(t);
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode) {
    if (Refuse("AddForceAtPosition", force) || Refuse("AddForceAtPosition", position) || !dynamic()) return;
    const btVector3 f = ToBt(IgnoresMass(mode) ? force * mass_ : force);
    // Bullet takes the point relative to the centre of mass, in world axes; the torque is arm ×
    // force, so a push through the centre causes no spin.
    const btVector3 arm = ToBt(position) - body_->getCenterOfMassPosition();
    if (IsImpulse(mode)) {
        body_->applyImpulse(f, arm);
    } else {
        body_->applyForce(f, arm);
    }
    body_->activate(true);
}

// Pushes the body at its point nearest to the blast, so an off-centre hit also spins it. The
// strength falls linearly to 0 at the radius; a radius of 0 means no limit and no falloff.
void Rigidbody::AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) || radius < 0.0f) {
        Debug::LogError("Rigidbody.AddExplosionForce on '" + gameObject()->name() +
                        "': force, radius and upwards modifier must be finite and the radius not negative");
        return;
    }
    if (Refuse("AddExplosionForce", position) || !dynamic()) return;
    // The body's point nearest to the blast.
    glm::vec3 nearest = this->position();
    float distance = std::numeric_limits<float>::infinity();
    for (Collider* c : solids_) {
        const glm::vec3 p = c->ClosestPoint(position);
        const float d = glm::length(p - position);
        if (d < distance) {
            distance = d;
            nearest = p;
        }
    }
    // Without solids the body's own position stands for its nearest point; the distance would
    // otherwise stay infinite.
    if (solids_.empty()) distance = glm::length(nearest - position);
    if (radius > 0.0f && distance > radius) return;
    // With a force of 100 and a radius of 10, a point 4 m away gets 100 × (1 − 0.4) = 60.
    const float magnitude = radius > 0.0f ? force * (1.0f - distance / radius) : force;
    // Lowering the origin tilts the push upwards. The distance above was measured from the real
    // position, so the modifier changes the direction and not the strength.
    const glm::vec3 origin = position - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = nearest - origin;
    if (glm::length(direction) < 1e-6f) direction = this->position() - origin;  // the blast is inside
    // The blast sits exactly at the body's position too, so no direction is left and up is chosen;
    // normalizing a zero vector would give NaN.
    if (glm::length(direction) < 1e-6f) direction = Math::up;
    AddForceAtPosition(glm::normalize(direction) * magnitude, nearest, mode);
}
