// Rigidbody: puts its object under the simulation. A dynamic body moves under gravity, forces
// and contacts and writes its pose back to the transform; a kinematic one moves only when game
// code moves it and pushes dynamic bodies out of its way. Its colliders are the enabled
// colliders on its object and below, up to the next body down the tree.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/physics/PhysicsProxy.h"

class btRigidBody;
class btCollisionShape;
class btCompoundShape;
class Collider;
class Joint;
class PhysicsWorld;
struct BodyMotion;

enum class ForceMode {
    Force,           // N, applied over the next step: Δv = F / m × step
    Acceleration,    // m/s², applied over the next step whatever the mass
    Impulse,         // N·s, at once: Δv = J / m
    VelocityChange,  // m/s, at once whatever the mass
};

class Rigidbody final : public BuiltinComponent {
public:
    Rigidbody();
    ~Rigidbody() override;

    // m/s and rad/s, world space.
    glm::vec3 velocity() const;
    void SetVelocity(glm::vec3 value);
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(glm::vec3 value);
    // rad/s; the spin is clamped to this after every step. 0 keeps the body from turning at all.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float value);

    float mass() const { return mass_; }  // kg
    void SetMass(float value);
    // Velocity lost per second, as in v ← v / (1 + drag × step) every step.
    float drag() const { return drag_; }
    void SetDrag(float value);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    // Switchable at any time: a body made dynamic wakes and falls; one made kinematic stops.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);

    // The simulated pose. Setting it teleports the body (and its transform) at once.
    glm::vec3 position() const;
    void SetPosition(glm::vec3 value);
    glm::quat rotation() const;
    void SetRotation(glm::quat value);

    // A sleeping body costs nothing until something touches, moves or pushes it.
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);  // N·m (or as the mode says)
    void AddForceAtPosition(glm::vec3 force, glm::vec3 position, ForceMode mode = ForceMode::Force);
    // A blast at `position`: force × (1 − d / radius), d being the distance from the blast to the
    // body's nearest collider point (nothing beyond `radius`; radius 0 means full force
    // everywhere), pushed from the blast point lowered by `upwardsModifier` metres towards that
    // nearest point and applied there, so that it also spins the body.
    void AddExplosionForce(float force, glm::vec3 position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnTransformChanged() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    friend class Joint;
    friend class Physics;
    friend struct BodyMotion;

    bool Refuse(const char* call, glm::vec3 value) const;
    // Registered and dynamic; brings a body enabled this frame into Bullet first, so that forces
    // given right after AddComponent use its real mass.
    bool dynamic();
    void ApplyDamping();
    void ApplyGravitySetting();
    void Attach(Collider* collider);
    void Detach(Collider* collider);
    void CollectColliders();
    void ReleaseColliders();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool dying_ = false;  // OnDestroy has run: colliders look for another body

    PhysicsWorld* world_ = nullptr;  // set while enabled on an active object
    bool inWorld_ = false;           // added to Bullet
    std::unique_ptr<BodyMotion> motion_;
    std::unique_ptr<btCompoundShape> compound_;  // when the colliders are more than one offset shape
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> solids_;    // in compound child order
    std::vector<Collider*> triggers_;  // triggers moving with this body
    std::vector<Joint*> joints_;       // built joints that hold this body (either end)
    PhysicsProxy proxy_;
    uint32_t tag_;                     // tells bodies apart in the pair filter
    uint64_t writtenStamp_ = 0;        // transform stamp of the last pose the physics wrote
    uint32_t movedStep_ = 0;           // last step the simulation moved it
    uint32_t teleportStep_ = 0;        // kinematic: last step game code moved it
    int32_t dirtySlot_ = -1;
    int32_t awakeKinematicSlot_ = -1;
    int32_t triggerBodySlot_ = -1;
    uint8_t dirty_ = 0;
};
