// PhysicsWorld: the rigid-body simulation of one World, over Bullet. Components enter and leave
// it from their hooks; the frame calls Simulate then DispatchEvents once per fixed step.
//
// What stays cheap: bodies and colliders join lazily (one rebuild however many colliders a tree
// enables), kinematic and static objects never pair with each other for contacts, sleeping
// kinematic bodies are outside Bullet's per-body loops, and only bodies that moved in a step are
// written back to their transforms.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/TimeHistogram.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PairTable.h"
#include "engine/physics/Physics.h"

class btBroadphaseInterface;
class btCollisionShape;
class btCollisionDispatcher;
struct btCollisionAlgorithmCreateFunc;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btOverlapFilterCallback;
class btPersistentManifold;
class btSequentialImpulseConstraintSolver;
class btTypedConstraint;
class Collider;
class Joint;
class Rigidbody;
class TerrainCollider;
class Transform;
struct PhysicsProxy;
class DynamicsWorld;
class btVector3;
struct btBroadphasePair;
struct btDispatcherInfo;

// What one fixed step cost and what it had to do, so that the slowest steps can be explained.
// Counts "since the step before" include what game code did between the two steps (bodies
// freed by a blast, debris destroyed at the end of the frame).
struct StepRecord {
    uint32_t step = 0;     // steps since the figures were last started afresh
    double ms = 0.0;       // processor time of the whole step: simulation, pose sync, events
    int awake = 0;         // dynamic bodies the step moved
    int woken = 0;         // of those, bodies that had not moved in the step before
    int freed = 0;         // bodies that turned dynamic (or entered dynamic) since the step before
    int removed = 0;       // bodies that left the simulation since the step before
    int newPairs = 0;      // touching pairs the narrow phase met for the first time
    int manifolds = 0;     // contact manifolds after the step
    int jointsBroken = 0;
};

// Figures for the state dump: bodies in the simulation, how many of them are dynamic and awake
// after the last step, how many are kinematic, how many contact manifolds the pairs hold; the
// percentiles of the steps' processor time, in milliseconds, over the steps since the scene
// started; and the slowest of those steps, slowest first.
struct PhysicsStats {
    static constexpr size_t kWorstSteps = 10;
    int bodies = 0;
    int awake = 0;
    int kinematic = 0;
    int manifolds = 0;
    double stepP50Ms = 0.0;
    double stepP99Ms = 0.0;
    std::vector<StepRecord> worstSteps;
};

class PhysicsWorld {
public:
    // Metres of room around the broadphase box of an object game code moves (see
    // UpdateMovingAabb): a car at 8 m/s leaves it every few steps.
    static constexpr float kMovingRoom = 0.5f;
    // Solver passes a step. Contacts are between loose pieces (debris, vehicles: a standing
    // building is kinematic, outside the solver), and six passes settle a falling pile as well
    // as more; a collapse has thousands of contact rows, so each pass is a sizeable part of its
    // step. Joints (a train's couplings, a turbine's rotor) keep ten, which a chain needs.
    static constexpr int kContactPasses = 6;
    static constexpr int kJointPasses = 10;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Advances the simulation by one fixed step of `dt` seconds and gathers its events.
    void Simulate(float dt);
    // Delivers the contact, trigger and joint-break events of the last step.
    void DispatchEvents();

    PhysicsStats stats() const;
    int awakeBodies() const { return awake_; }  // dynamic bodies the last step moved
    // Starts the step-time percentiles and the slowest steps afresh (the World calls it when a
    // scene starts).
    void ResetStepTimes();
    // A checksum of every body's simulated pose, bit for bit: two runs that agree on it moved
    // every body alike (for determinism checks).
    uint64_t PoseDigest() const;

    // Settings and queries behind the Physics facade.
    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(glm::vec3 value);
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool value) { queriesHitTriggers_ = value; }
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance, int32_t layerMask,
                 QueryTriggerInteraction triggers);
    void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& results, int32_t layerMask,
                       QueryTriggerInteraction triggers);

    // For the engine's physics classes: the collider behind a collision object (childIndex picks
    // the part of a body's compound), and the bit of a collider's layer.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    static uint32_t LayerBit(const Collider* collider);

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class TerrainCollider;
    friend struct BodyMotion;
    friend struct PairFilter;
    friend struct MaterialCallbacks;
    friend class DynamicsWorld;

    enum Dirty : uint8_t {
        Enter = 1,      // (re)build the shape and add to Bullet
        Refilter = 2,   // re-add so that the pair filter sees new flags, layers or matrix
        Pose = 4,       // the transform moved: teleport or re-place
        ChildPoses = 8, // a body: colliders moved relative to it
    };

    enum class EventKind : uint8_t { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };
    struct Event {
        EventKind kind;
        uint64_t key;          // the collider pair, for a stable order
        Ref<Collider> a, b;    // a has the lower id
        uint32_t firstContact = 0, contactCount = 0;
        glm::vec3 impulse{0.0f};       // on a, N·s
        glm::vec3 relativeVelocity{0.0f};  // of b relative to a, m/s
    };
    struct Contact {
        glm::vec3 point, normal;  // normal from b towards a
        float separation;
    };
    struct TriggerPair {
        uint64_t key;
        Ref<Collider> a, b;
        Collider* rawA;
        Collider* rawB;
        uint32_t lastSeen;
    };
    struct NewContact {  // a manifold of a contact that began this step
        uint32_t event;
        uint32_t order;  // as found, so that merged points keep a repeatable order
        const btPersistentManifold* manifold;
        bool flipped;
    };
    struct JointBreak {
        Ref<Joint> joint;
        float force;
    };

    bool LayersCollide(uint32_t layersA, uint32_t layersB) const;

    // Bookkeeping the components call.
    void MarkDirty(Rigidbody* body, uint8_t flags);
    void MarkDirty(Collider* collider, uint8_t flags);
    void ClearDirty(Rigidbody* body);
    void ClearDirty(Collider* collider);
    void Flush();
    void FlushBody(Rigidbody* body, uint8_t flags);
    void FlushCollider(Collider* collider, uint8_t flags);
    void AddBody(Rigidbody* body);
    void RemoveBody(Rigidbody* body);
    void MakeDynamic(Rigidbody* body);
    static btVector3 BodyInertia(const Rigidbody* body);
    void AddObject(Collider* collider);
    void RemoveObject(Collider* collider);
    void PlaceTriggers(Rigidbody* body);
    void UpdateMovingAabb(btCollisionObject* object);
    void TeleportBody(Rigidbody* body, glm::vec3 position, const glm::quat& rotation);
    void WakeKinematic(Rigidbody* body);
    void WakeStatic(Collider* collider);
    void ForgetCollider(Collider* collider);  // drops its trigger pairs without an exit
    void TrackTriggerBody(Rigidbody* body);
    void AddPendingJoint(Joint* joint);
    void RemovePendingJoint(Joint* joint);
    void BodyMoved(Rigidbody* body);
    uint32_t NextColliderId() { return ++lastColliderId_; }
    uint32_t step() const { return step_; }

    // Parts of a step.
    void CheckTerrains();
    void SyncMovedBodies();
    void UpdateTriggerBodies();
    void SleepIdleObjects();
    void SaveKinematicStates(float dt);  // inside the step: what Bullet needs of moved kinematics
    void CollectEvents();
    void AddContacts(Event& event, const btPersistentManifold& manifold, bool flipped);
    static const btCollisionObject* ObjectOf(const Collider* collider);  // its Bullet object
    void CheckJointBreaks();
    void RecordStep(double ms);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    // The two outlive the dispatcher that calls them.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxTerrain_;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> boxBox_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<DynamicsWorld> world_;

    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    std::array<uint32_t, 32> matrix_;  // bit b of row a: layers a and b collide
    uint32_t matrixChangedLayers_ = 0; // layers whose pairs must be filtered again
    std::unique_ptr<btCollisionShape> emptyShape_;  // for bodies without colliders
    PhysicsWorld* previousActive_;
    std::array<void*, 5> previousCallbacks_;  // Bullet's global hooks as they were before

    struct DirtyEntry {
        Rigidbody* body;
        Collider* collider;
    };
    std::vector<DirtyEntry> dirty_;
    std::vector<Joint*> pendingJoints_;
    std::vector<Joint*> breakableJoints_;
    std::vector<TerrainCollider*> terrains_;
    std::vector<Rigidbody*> moved_;           // bodies the last step moved
    std::vector<Rigidbody*> awakeKinematics_; // kinematic bodies game code moved lately
    std::vector<Collider*> awakeStatics_;     // static colliders added or moved lately
    std::vector<Rigidbody*> triggerBodies_;   // bodies that carry triggers
    Transform* writing_ = nullptr;            // the transform the sync is writing right now

    uint32_t step_ = 0;
    uint32_t lastColliderId_ = 0;
    int bodies_ = 0;
    int kinematicBodies_ = 0;
    int awake_ = 0;  // dynamic bodies the last step moved
    PairTable pairs_;
    std::vector<TriggerPair> triggerPairs_;
    std::vector<Event> events_;
    std::vector<Contact> contacts_;
    std::vector<NewContact> newContacts_;
    std::vector<JointBreak> breaks_;
    std::vector<size_t> triggerScratch_;
    Collision collisionScratch_;
    std::vector<const btCollisionObject*> candidates_;  // query scratch

    TimeHistogram stepTimes_;
    StepRecord current_;                   // the counts of the step being prepared or run
    uint32_t firstRecordedStep_ = 0;       // step_ when the figures were started afresh
    std::vector<StepRecord> worstSteps_;   // slowest first
};
