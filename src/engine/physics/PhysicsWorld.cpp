/*
 * Keeps a Bullet world in step with the engine's bodies, colliders and joints, and turns its
 * contacts into engine events. Changes to components are only marked; Flush applies them before a
 * step or a query. Simulate then runs Bullet, writes moved poses back to the transforms and
 * collects contacts and joint breaks, which DispatchEvents delivers later. Bodies and colliders
 * remember their index in the dirty, awake and trigger-body lists, so entries there are blanked
 * and compacted later, not erased on the spot. Step numbers serve as stamps that tell new pairs
 * from continuing ones and idle objects from recently moved ones.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "engine/CpuTime.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/TerrainData.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BodyMotion.h"
#include "engine/physics/BoxBoxAlgorithm.h"
#include "engine/physics/BoxTerrainAlgorithm.h"
#include "engine/physics/Broadphase.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactSolver.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

namespace {

// The world whose step is running: Bullet's material and child-pair hooks are global functions.
PhysicsWorld* activeWorld = nullptr;

}  // namespace

// One counter for the whole process, created on first use so that it also works while other
// statics are being initialised.
size_t& PhysicsLeakCheck::Live() {
    static size_t live = 0;
    return live;
}

// The result is null for an object whose user pointer was not set, which is why callers test it
// before reading.
PhysicsProxy* PhysicsProxy::Of(const btCollisionObject* object) {
    return static_cast<PhysicsProxy*>(object->getUserPointer());
}

// Bullet hands over the new pose of a body here. Passing it on to BodyMoved builds the list of
// bodies whose transforms need writing, so that the rest need not be visited after the step.
void BodyMotion::setWorldTransform(const btTransform& transform) {
    pose = transform;
    owner->world_->BodyMoved(owner);
}

// Decides which broadphase pairs reach the narrowphase at all: the layer matrix, and the rule
// that solid contacts need a dynamic body while triggers need any body. Kinematic and static
// neighbours (a standing city) thus never become pairs.
struct PairFilter final : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld& world) : world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // The words come from PhysicsProxy::FilterMask: the kind in the lowest two bits, the
        // trigger flag in bit 2, the body tag from bit 8 up. A dynamic body's trigger with tag 5
        // gives 0x506.
        const uint32_t m0 = static_cast<uint32_t>(p0->m_collisionFilterMask);
        const uint32_t m1 = static_cast<uint32_t>(p1->m_collisionFilterMask);
        // A tag of 0 means no body. Only 24 bits of the tag are kept, so two bodies may share one;
        // equal tags are therefore only a hint, and the body pointers decide.
        if ((m0 >> 8) && (m0 >> 8) == (m1 >> 8)) {  // perhaps a body and its own trigger
            const PhysicsProxy* a = PhysicsProxy::Of(static_cast<btCollisionObject*>(p0->m_clientObject));
            const PhysicsProxy* b = PhysicsProxy::Of(static_cast<btCollisionObject*>(p1->m_clientObject));
            if (a->body == b->body) return false;
        }
        const uint32_t kind0 = m0 & 3u, kind1 = m1 & 3u;
        if ((m0 | m1) & 4u) {
            if (kind0 == PhysicsProxy::Static && kind1 == PhysicsProxy::Static) return false;
        } else if (kind0 != PhysicsProxy::Dynamic && kind1 != PhysicsProxy::Dynamic) {
            return false;
        }
        // For a compound these are the layers of all its solids, so the pair passes if any two of
        // them may collide; ChildPair later sorts out the individual children.
        return world.LayersCollide(static_cast<uint32_t>(p0->m_collisionFilterGroup),
                                   static_cast<uint32_t>(p1->m_collisionFilterGroup));
    }
    const PhysicsWorld& world;
};

// Per-collider surfaces and layers inside compounds, which Bullet only knows per object.
struct MaterialCallbacks {
    static Collider* FromWrapper(const btCollisionObjectWrapper* wrapper) {
        // Every shape the engine builds points at its collider; the triangles of a mesh or a
        // terrain do not, but those colliders own their object.
        if (auto* c = static_cast<Collider*>(wrapper->getCollisionShape()->getUserPointer())) return c;
        const PhysicsProxy* proxy = PhysicsProxy::Of(wrapper->getCollisionObject());
        return proxy ? proxy->collider : nullptr;
    }

    // Bullet calls this only for objects flagged CF_CUSTOM_MATERIAL_CALLBACK, which AddBody and
    // AddObject set when a collider has a material. It overwrites the friction and restitution of
    // the new contact point with those of the two colliders actually touching; a side without a
    // material uses the defaults.
    static bool ContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) {
        const Collider* c0 = FromWrapper(w0);
        const Collider* c1 = FromWrapper(w1);
        const PhysicMaterial& m0 = c0 && c0->material() ? *c0->material() : PhysicMaterial::Default();
        const PhysicMaterial& m1 = c1 && c1->material() ? *c1->material() : PhysicMaterial::Default();
        // Each side first reduces its two coefficients to the larger one: 0.2 dynamic and 0.4
        // static count as 0.4, which averages with a default 0.6 to 0.5.
        point.m_combinedFriction =
            PhysicMaterial::Combine(std::max(m0.dynamicFriction, m0.staticFriction), m0.frictionCombine,
                                    std::max(m1.dynamicFriction, m1.staticFriction), m1.frictionCombine);
        point.m_combinedRestitution =
            PhysicMaterial::Combine(m0.bounciness, m0.bounceCombine, m1.bounciness, m1.bounceCombine);
        return true;
    }

    // Objects without materials of their own carry the defaults, which combine by averaging.
    static btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
        // Bullet's own rule multiplies the two values, which would turn 0.6 against 0.6 into 0.36;
        // averaging keeps 0.6, as PhysicMaterial::Combine does for default surfaces.
        return (a->getFriction() + b->getFriction()) * 0.5f;
    }
    static btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
        return (a->getRestitution() + b->getRestitution()) * 0.5f;
    }

    // Applies the layer matrix to single children once their objects have passed PairFilter as a
    // whole. Returning true where a collider is unknown leaves the decision made for the objects
    // standing.
    static bool ChildPair(const btCollisionShape* s0, const btCollisionShape* s1) {
        const auto* c0 = static_cast<const Collider*>(s0->getUserPointer());
        const auto* c1 = static_cast<const Collider*>(s1->getUserPointer());
        if (!c0 || !c1 || !activeWorld) return true;
        return activeWorld->LayersCollide(PhysicsWorld::LayerBit(c0), PhysicsWorld::LayerBit(c1));
    }
};

// ---------------------------------------------------------------------------------------------
// Setup

PhysicsWorld::PhysicsWorld() : previousActive_(activeWorld) {
    // One row of 32 bits per layer, all set: every layer starts out colliding with every other and
    // with itself.
    matrix_.fill(~0u);
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    // The replacement wraps Bullet's default callback and only adds a count of new pairs.
    dispatcher_->setNearCallback(&PhysicsWorld::NearCallback);
    // Boxes (segments, debris) meet the terrain through its surface, not triangle by triangle,
    // and each other through their own test.
    boxTerrain_ = std::make_unique<BoxTerrainAlgorithm::CreateFunc>();
    // Bullet looks the algorithm up by the ordered pair of shape types, so both orders have to be
    // registered.
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, boxTerrain_.get());
    dispatcher_->registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxTerrain_.get());
    boxBox_ = std::make_unique<BoxBoxAlgorithm::CreateFunc>();
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxBox_.get());
    broadphase_ = std::make_unique<Broadphase>();
    solver_ = std::make_unique<ContactSolver>();
    // The world keeps plain pointers to the four parts passed in, so they are created before it
    // and have to outlive it.
    world_ = std::make_unique<DynamicsWorld>(*this, dispatcher_.get(), broadphase_.get(), solver_.get(), configuration_.get());
    world_->setGravity(ToBt(gravity_));
    world_->getSolverInfo().m_numIterations = kContactPasses;
    // Only awake objects get new boxes; whatever the engine moves by hand it updates itself.
    world_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>(*this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    emptyShape_ = std::make_unique<btEmptyShape>();

    // From here on the global hooks serve this world, until its destructor puts the previous world
    // back.
    activeWorld = this;
    // Saved as untyped pointers, since the signatures differ. The destructor casts them back by
    // position, so the order here and there has to match.
    previousCallbacks_ = {reinterpret_cast<void*>(gContactAddedCallback), reinterpret_cast<void*>(gCalculateCombinedFrictionCallback),
                          reinterpret_cast<void*>(gCalculateCombinedRestitutionCallback),
                          reinterpret_cast<void*>(gCompoundChildShapePairCallback),
                          reinterpret_cast<void*>(gCompoundCompoundChildShapePairCallback)};
    gContactAddedCallback = &MaterialCallbacks::ContactAdded;
    gCalculateCombinedFrictionCallback = &MaterialCallbacks::AverageFriction;
    gCalculateCombinedRestitutionCallback = &MaterialCallbacks::AverageRestitution;
    gCompoundChildShapePairCallback = &MaterialCallbacks::ChildPair;
    gCompoundCompoundChildShapePairCallback = &MaterialCallbacks::ChildPair;
}

// Constraints go before the objects because they refer to bodies. Both lists are emptied from the
// end, so that the removals do not upset the walk.
PhysicsWorld::~PhysicsWorld() {
    // The World destroys every object first, so normally nothing is left; whatever is, Bullet
    // must not reach through it once the components are gone.
    for (int i = world_->getNumConstraints() - 1; i >= 0; --i) world_->removeConstraint(world_->getConstraint(i));
    auto& objects = world_->getCollisionObjectArray();
    while (objects.size() > 0) world_->removeCollisionObject(objects[objects.size() - 1]);
    // Destroyed by hand while the dispatcher, the broadphase, the solver and the pair filter it
    // points to still exist.
    world_.reset();
    // Puts back the world and the hooks found at construction. With several worlds alive this
    // nests correctly only if the newest is destroyed first.
    activeWorld = previousActive_;
    gContactAddedCallback = reinterpret_cast<ContactAddedCallback>(previousCallbacks_[0]);
    gCalculateCombinedFrictionCallback = reinterpret_cast<CalculateCombinedCallback>(previousCallbacks_[1]);
    gCalculateCombinedRestitutionCallback = reinterpret_cast<CalculateCombinedCallback>(previousCallbacks_[2]);
    gCompoundChildShapePairCallback = reinterpret_cast<btShapePairCallback>(previousCallbacks_[3]);
    gCompoundCompoundChildShapePairCallback = reinterpret_cast<btShapePairCallback>(previousCallbacks_[4]);
}

void PhysicsWorld::SetGravity(glm::vec3 value) {
    // Refused before anything is stored, so that a NaN or an infinity cannot reach the velocities;
    // the previous gravity stays in force.
    if (!Math::IsFinite(value)) {
        Debug::LogError("Physics.gravity: the gravity must be finite");
        return;
    }
    gravity_ = value;
    world_->setGravity(ToBt(value));
    // Bullet only updates the bodies that are awake; sleeping ones would wake to the old pull.
    auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const PhysicsProxy* proxy = PhysicsProxy::Of(objects[i]);
        // The test for a missing collider leaves out trigger objects, which also name a body in
        // their proxy; each body is thus handled once.
        if (proxy && proxy->body && !proxy->collider) proxy->body->ApplyGravitySetting();
    }
}

// ---------------------------------------------------------------------------------------------
// Layers and pairs

uint32_t PhysicsWorld::LayerBit(const Collider* collider) { return 1u << collider->gameObject()->layer(); }

bool PhysicsWorld::LayersCollide(uint32_t layersA, uint32_t layersB) const {
    // Visits the set bits of layersA from the lowest up, as bits & (bits - 1) clears the lowest
    // one: 0b1010 looks at layers 1 and 3. An object with no layers collides with nothing.
    for (uint32_t bits = layersA; bits; bits &= bits - 1)
        if (matrix_[static_cast<size_t>(__builtin_ctz(bits))] & layersB) return true;
    return false;
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogError("Physics.IgnoreLayerCollision: layer numbers must be in the range [0...31]");
        return;
    }
    // The matrix stays symmetric, since both rows are edited together, so comparing one row is
    // enough to see whether anything changed.
    const uint32_t before = matrix_[layer1];
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    if (ignore) {
        matrix_[layer1] &= ~bit2;
        matrix_[layer2] &= ~bit1;
    } else {
        matrix_[layer1] |= bit2;
        matrix_[layer2] |= bit1;
    }
    if (matrix_[layer1] == before) return;
    // Only noted here; the next Flush makes the objects on both layers pair afresh. Repeated
    // changes before then cost a single pass.
    matrixChangedLayers_ |= bit1 | bit2;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Debug::LogError("Physics.GetIgnoreLayerCollision: layer numbers must be in the range [0...31]");
        return false;
    }
    // A cleared bit means that the pair is ignored.
    return (matrix_[layer1] & (1u << layer2)) == 0;
}

// Finds the collider behind a hit or a contact. An object of its own names it directly; a body
// with a single uncompounded solid has only one answer, whatever the index; in a compound the
// child index is the position in solids_, because AddBody adds the children in that order.
Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const PhysicsProxy* proxy = PhysicsProxy::Of(object);
    if (!proxy) return nullptr;
    if (proxy->collider) return proxy->collider;
    const Rigidbody* body = proxy->body;
    if (body->solids_.empty()) return nullptr;
    if (!body->compound_) return body->solids_[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(body->solids_.size())) return nullptr;
    return body->solids_[static_cast<size_t>(childIndex)];
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving the simulation

void PhysicsWorld::MarkDirty(Rigidbody* body, uint8_t flags) {
    body->dirty_ |= flags;
    // A component has at most one entry, found through its slot; later marks only add flags to it.
    if (body->dirtySlot_ >= 0) return;
    body->dirtySlot_ = static_cast<int32_t>(dirty_.size());
    dirty_.push_back({body, nullptr});
}

void PhysicsWorld::MarkDirty(Collider* collider, uint8_t flags) {
    collider->dirty_ |= flags;
    if (collider->dirtySlot_ >= 0) return;
    collider->dirtySlot_ = static_cast<int32_t>(dirty_.size());
    dirty_.push_back({nullptr, collider});
}

void PhysicsWorld::ClearDirty(Rigidbody* body) {
    // The entry is blanked, not erased, since erasing would shift the entries whose slots were
    // handed out after it. Flush skips blank entries.
    if (body->dirtySlot_ >= 0) dirty_[static_cast<size_t>(body->dirtySlot_)] = {nullptr, nullptr};
    body->dirtySlot_ = -1;
    body->dirty_ = 0;
}

void PhysicsWorld::ClearDirty(Collider* collider) {
    // As for bodies, a blank entry keeps the slots of the others valid.
    if (collider->dirtySlot_ >= 0) dirty_[static_cast<size_t>(collider->dirtySlot_)] = {nullptr, nullptr};
    collider->dirtySlot_ = -1;
    collider->dirty_ = 0;
}

// Brings Bullet up to date with the components: first the layer changes, then the dirty bodies and
// colliders, then the joints that wait to be built.
void PhysicsWorld::Flush() {
    if (matrixChangedLayers_) {
        // Pairs are filtered when they form, so the objects on the changed layers pair afresh.
        const uint32_t changed = matrixChangedLayers_;
        matrixChangedLayers_ = 0;
        auto& objects = world_->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            PhysicsProxy* proxy = PhysicsProxy::Of(objects[i]);
            if (!proxy || !(proxy->layers & changed)) continue;
            if (proxy->collider) {
                MarkDirty(proxy->collider, Refilter);
            } else {
                MarkDirty(proxy->body, Refilter);
            }
        }
    }
    for (size_t i = 0; i < dirty_.size(); ++i) {  // flushing may mark more
        // Copied, since marking more entries during the flush may move the vector's storage.
        const DirtyEntry entry = dirty_[i];
        if (Rigidbody* body = entry.body) {
            const uint8_t flags = body->dirty_;
            // Flags and slot are reset before the call, so that a mark made during it adds a new
            // entry, which this same loop still reaches. FlushCollider relies on that when it
            // marks the body of a moved trigger.
            body->dirty_ = 0;
            body->dirtySlot_ = -1;
            FlushBody(body, flags);
        } else if (Collider* collider = entry.collider) {
            const uint8_t flags = collider->dirty_;
            collider->dirty_ = 0;
            collider->dirtySlot_ = -1;
            FlushCollider(collider, flags);
        }
    }
    dirty_.clear();
    if (!pendingJoints_.empty()) {
        // Joints come last, when the bodies flushed above are already in place. Those whose Build
        // fails stay on the list and are tried again at the next flush.
        std::vector<Joint*> waiting;
        for (Joint* joint : pendingJoints_)
            if (!joint->Build()) waiting.push_back(joint);
        for (Joint* joint : pendingJoints_) joint->pending_ = false;
        for (Joint* joint : waiting) joint->pending_ = true;
        pendingJoints_.swap(waiting);
    }
}

// Picks the cheapest update that covers the flags: entering again, checking the colliders' places
// in the body, or only moving the body.
void PhysicsWorld::FlushBody(Rigidbody* body, uint8_t flags) {
    if (!body->world_) return;
    if ((flags & (Enter | Refilter)) || !body->inWorld_) {
        AddBody(body);
        return;
    }
    if (flags & ChildPoses) {
        // A collider moved relative to its body: poses are part of the compound, so rebuild it
        // (the usual case, a collider on the body's own object, never comes here).
        const glm::quat inverse = glm::inverse(body->transform()->rotation());
        const glm::vec3 origin = body->transform()->position();
        bool changed = false;
        // Compares where each solid sits now with what AddBody stored, allowing for rounding in
        // the positions and angles; a changed scale counts too, as it is part of the shape.
        for (Collider* c : body->solids_) {
            const glm::vec3 position = inverse * (c->transform()->TransformPoint(c->ShapeOffset()) - origin);
            const glm::quat rotation = inverse * c->transform()->rotation();
            if (glm::any(glm::greaterThan(glm::abs(position - c->localPosition_), glm::vec3(1e-5f))) ||
                Math::Angle(rotation, c->localRotation_) > 1e-3f || c->transform()->lossyScale() != c->shapeScale_)
                changed = true;
        }
        if (changed) {
            AddBody(body);
            return;
        }
        // Triggers are not in the compound, so storing their new local poses and placing their
        // objects is enough.
        for (Collider* c : body->triggers_) {
            c->localPosition_ = inverse * (c->transform()->TransformPoint(c->ShapeOffset()) - origin);
            c->localRotation_ = inverse * c->transform()->rotation();
        }
        PlaceTriggers(body);
    }
    // The stamp is the one left by the engine's own last write. If it is unchanged, the body
    // stands where the simulation put it, and teleporting it would discard its motion for nothing.
    if ((flags & Pose) && body->transform()->changeStamp() != body->writtenStamp_)
        TeleportBody(body, body->transform()->position(), body->transform()->rotation());
}

// Updates a collider that has a collision object of its own: a static one or a trigger.
void PhysicsWorld::FlushCollider(Collider* collider, uint8_t flags) {
    if (!collider->world_) return;
    if (Rigidbody* body = collider->attached_) {
        // Solids are part of their body; only triggers have objects of their own.
        if (!collider->isTrigger_) return;
        if (!body->inWorld_) return;  // AddBody places it
        if ((flags & (Enter | Refilter)) || !collider->objectInWorld_ || collider->ShapeOutdated() ||
            collider->transform()->lossyScale() != collider->shapeScale_) {
            AddObject(collider);
        } else if (flags & Pose) {
            // The trigger's place is stored relative to its body, so the body recomputes it. The
            // mark is picked up in the same Flush.
            MarkDirty(body, ChildPoses);
        }
        return;
    }
    // A new shape, scale or layer means entering Bullet again; a plain move only needs the
    // transform and the box.
    if ((flags & (Enter | Refilter)) || !collider->objectInWorld_ || collider->ShapeOutdated() ||
        collider->transform()->lossyScale() != collider->shapeScale_) {
        AddObject(collider);
    } else if (flags & Pose) {
        collider->object_->setWorldTransform(ToBt(collider->transform()->TransformPoint(collider->ShapeOffset()),
                                                  collider->transform()->rotation()));
        world_->updateSingleAabb(collider->object_.get());
        // Bodies asleep next to the moved collider are looked at again only while one side of the
        // pair is awake.
        WakeStatic(collider);
    }
}

namespace {
bool IsIdentity(glm::vec3 position, const glm::quat& rotation) {
    // A quaternion and its negative describe the same rotation, hence the absolute value of w:
    // both 1 and -1 count as no rotation.
    return glm::all(glm::lessThan(glm::abs(position), glm::vec3(1e-6f))) && std::abs(std::abs(rotation.w) - 1.0f) < 1e-7f;
}

btVector3 ShapeInertia(const btCollisionShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
    shape.calculateLocalInertia(mass, inertia);
    return inertia;
}
}  // namespace

// The centre of mass stays at the transform's origin; a compound's inertia sums its parts,
// weighted by volume, about that origin (cross terms dropped).
btVector3 PhysicsWorld::BodyInertia(const Rigidbody* rb) {
    // Without solids the body spins like a solid cube with one-metre sides, whose inertia is mass
    // / 6 about each axis: 6 kg gives 1.
    if (rb->solids_.empty()) return btVector3(1, 1, 1) * (rb->mass_ / 6.0f);
    // Reads the shape from the Bullet body, so the collision shape has to be set before this is
    // called.
    if (!rb->compound_) return ShapeInertia(*rb->body_->getCollisionShape(), rb->mass_);
    std::vector<float> volumes;
    float total = 0.0f;
    for (const Collider* c : rb->solids_) {
        btVector3 lo, hi;
        c->shape_->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 extent = hi - lo;
        // The volume is that of the shape's box, not of the shape itself. The small floor keeps
        // the total above zero for flat shapes, which the division below needs.
        volumes.push_back(std::max(extent.x() * extent.y() * extent.z(), 1e-9f));
        total += volumes.back();
    }
    btVector3 inertia(0, 0, 0);
    for (size_t i = 0; i < rb->solids_.size(); ++i) {
        const Collider* c = rb->solids_[i];
        // Shares the mass by volume: 8 kg over parts of 1 and 3 cubic metres gives 2 kg and 6 kg.
        const float m = rb->mass_ * volumes[i] / total;
        const btMatrix3x3 r(ToBt(c->localRotation_));
        const btVector3 own = ShapeInertia(*c->shape_, m);
        const btVector3 p = ToBt(c->localPosition_);
        for (int k = 0; k < 3; ++k) {
            const btVector3 row = r.getRow(k);
            // The first three terms turn the part's own inertia into the body's axes, keeping the
            // diagonal. The last moves it to the body's origin by the parallel axis theorem: 2 kg
            // at x = 3 adds 0 about x and 2 * 9 = 18 about y and z.
            inertia[k] += row.x() * row.x() * own.x() + row.y() * row.y() * own.y() + row.z() * row.z() * own.z() +
                          m * (p.length2() - p[k] * p[k]);
        }
    }
    return inertia;
}

// Puts a body into Bullet, or takes it out and back in when it is already there. Everything that
// depends on the colliders is worked out anew here: shapes, local poses, mass, flags, layers and
// triggers.
void PhysicsWorld::AddBody(Rigidbody* rb) {
    btRigidBody* body = rb->body_.get();
    if (rb->inWorld_) RemoveBody(rb);

    // Shapes and where they sit in the body.
    const glm::quat inverse = glm::inverse(rb->transform()->rotation());
    const glm::vec3 origin = rb->transform()->position();
    for (Collider* c : rb->solids_) {
        // Shapes are rebuilt only when something they were built from has changed; entering again
        // for a layer change reuses them.
        if (c->shapeStale_ || c->ShapeOutdated() || c->transform()->lossyScale() != c->shapeScale_) c->BuildShape();
        c->localPosition_ = inverse * (c->transform()->TransformPoint(c->ShapeOffset()) - origin);
        c->localRotation_ = inverse * c->transform()->rotation();
    }
    for (Collider* c : rb->triggers_) {
        c->localPosition_ = inverse * (c->transform()->TransformPoint(c->ShapeOffset()) - origin);
        c->localRotation_ = inverse * c->transform()->rotation();
    }
    rb->compound_.reset();
    btCollisionShape* shape = emptyShape_.get();
    // A lone solid can stand for the body only if it sits exactly at the body's origin, as Bullet
    // places the shape at the body's pose. A shifted or turned one still needs a compound to hold
    // its offset.
    if (rb->solids_.size() == 1 && IsIdentity(rb->solids_[0]->localPosition_, rb->solids_[0]->localRotation_)) {
        shape = rb->solids_[0]->shape_.get();  // the common case: no compound in the way
    } else if (!rb->solids_.empty()) {
        // The children keep the order of solids_, which ColliderOf relies on to turn a child index
        // into a collider.
        rb->compound_ = std::make_unique<Counted<btCompoundShape>>(true, static_cast<int>(rb->solids_.size()));
        for (Collider* c : rb->solids_)
            rb->compound_->addChildShape(ToBt(c->localPosition_, c->localRotation_), c->shape_.get());
        shape = rb->compound_.get();
    }
    body->setCollisionShape(shape);

    // The kind and material flags are cleared first, since the body may have been kinematic or had
    // a material when it last entered.
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    if (rb->isKinematic_) {
        body->setMassProps(0.0f, btVector3(0, 0, 0));
        // Static as far as Bullet's per-body loops go (a sleeping city costs nothing), kinematic
        // as far as contacts go (it pushes and is never pushed).
        flags |= btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        body->setMassProps(rb->mass_, BodyInertia(rb));
    }
    bool customMaterial = false;
    for (Collider* c : rb->solids_) customMaterial |= c->material_ != nullptr;
    if (customMaterial) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Written after the mass, because setMassProps changes the static flag itself.
    body->setCollisionFlags(flags);
    body->updateInertiaTensor();
    rb->ApplyGravitySetting();
    rb->ApplyDamping();
    // A limit of zero stops rotation altogether.
    body->setAngularFactor(rb->maxAngularVelocity_ > 0.0f ? 1.0f : 0.0f);
    if (!rb->isKinematic_) ++current_.freed;

    rb->proxy_.kind = rb->isKinematic_ ? PhysicsProxy::Kinematic : PhysicsProxy::Dynamic;
    rb->proxy_.layers = 0;
    // The union over the solids, used for the first filtering. A body without solids has no layers
    // and so forms no pairs.
    for (Collider* c : rb->solids_) rb->proxy_.layers |= LayerBit(c);

    const btTransform pose = ToBt(rb->transform()->position(), rb->transform()->rotation());
    body->setWorldTransform(pose);
    // With both transforms equal, Bullet sees no movement between the old pose and this one.
    body->setInterpolationWorldTransform(pose);
    rb->motion_->pose = pose;
    // Remembers this pose as already known, so that a later Pose mark does not teleport the body
    // to where it is.
    rb->writtenStamp_ = rb->transform()->changeStamp();

    world_->addRigidBody(body, rb->proxy_.FilterGroup(), rb->proxy_.FilterMask(rb->tag_));
    rb->inWorld_ = true;
    ++bodies_;
    if (rb->isKinematic_) {
        ++kinematicBodies_;
        WakeKinematic(rb);
    } else {
        body->activate(true);
    }
    // After the body has been woken, since AddObject gives a trigger the activation state of its
    // body.
    for (Collider* c : rb->triggers_) AddObject(c);
    if (!rb->triggers_.empty()) TrackTriggerBody(rb);
}

// Kinematic to dynamic without leaving Bullet: leaving would cost two passes over every pair in
// the world, and a blast frees hundreds of segments in one step. The body only gains pairs (with
// its kinematic and static neighbours), which the broadphase finds when its box jumps.
void PhysicsWorld::MakeDynamic(Rigidbody* rb) {
    btRigidBody* body = rb->body_.get();
    body->setCollisionFlags(body->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    // The shape is already set from when the body entered, so the inertia can be computed without
    // rebuilding anything.
    body->setMassProps(rb->mass_, BodyInertia(rb));
    body->updateInertiaTensor();
    world_->AddToSimulated(body);
    rb->ApplyGravitySetting();
    --kinematicBodies_;
    ++current_.freed;
    if (rb->awakeKinematicSlot_ >= 0) {
        // A dynamic body must not stay on this list, as SleepIdleObjects would put it to sleep and
        // zero its velocity.
        awakeKinematics_[static_cast<size_t>(rb->awakeKinematicSlot_)] = nullptr;
        rb->awakeKinematicSlot_ = -1;
    }
    rb->proxy_.kind = PhysicsProxy::Dynamic;
    // The broadphase holds its own copy of the packed words, so it is rewritten whenever the kind
    // changes, for the body and for each trigger in Bullet.
    body->getBroadphaseHandle()->m_collisionFilterMask = rb->proxy_.FilterMask(rb->tag_);
    for (Collider* c : rb->triggers_) {
        c->proxy_.kind = PhysicsProxy::Dynamic;
        if (c->objectInWorld_) c->object_->getBroadphaseHandle()->m_collisionFilterMask = c->proxy_.FilterMask(rb->tag_);
    }
    const btVector3 far(1e7f, 1e7f, 1e7f);
    // The box is sent far away and brought back by updateSingleAabb, so that the broadphase finds
    // its neighbours afresh. The masks above have to be right by then, because the filter reads
    // them for each new overlap.
    broadphase_->setAabb(body->getBroadphaseHandle(), far, far + btVector3(1, 1, 1), dispatcher_.get());
    world_->updateSingleAabb(body);
    body->activate(true);
}

// Takes the body, its triggers and its entries in the tracking lists out together. Calling it for
// a body that is not in the world does nothing.
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb->inWorld_) return;
    world_->removeRigidBody(rb->body_.get());
    rb->inWorld_ = false;
    --bodies_;
    ++current_.removed;
    if (rb->isKinematic_) --kinematicBodies_;
    for (Collider* c : rb->triggers_) RemoveObject(c);
    if (rb->awakeKinematicSlot_ >= 0) {
        // Blanked instead of erased, because the other bodies remember their index in this list;
        // the pass after the next step closes the gap.
        awakeKinematics_[static_cast<size_t>(rb->awakeKinematicSlot_)] = nullptr;
        rb->awakeKinematicSlot_ = -1;
    }
    if (rb->triggerBodySlot_ >= 0) {
        triggerBodies_[static_cast<size_t>(rb->triggerBodySlot_)] = nullptr;
        rb->triggerBodySlot_ = -1;
    }
}

// Gives a static collider or a trigger its own collision object. A collider already in Bullet is
// taken out first, so this also serves to refresh its shape or filter words.
void PhysicsWorld::AddObject(Collider* c) {
    if (c->objectInWorld_) RemoveObject(c);
    if (c->shapeStale_ || c->ShapeOutdated() || c->transform()->lossyScale() != c->shapeScale_) c->BuildShape();
    // The object is kept when the collider leaves and is used again; only the first entry creates
    // it.
    if (!c->object_) {
        c->object_ = std::make_unique<Counted<btCollisionObject>>();
        c->object_->setUserPointer(&c->proxy_);
    }
    btCollisionObject* object = c->object_.get();
    object->setCollisionShape(c->shape_.get());
    const PhysicMaterial& material = PhysicMaterial::Default();
    // Plain objects carry the default surface; a material of the collider's own takes effect
    // through the flag below and ContactAdded.
    object->setFriction(material.dynamicFriction);
    object->setRestitution(material.bounciness);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // A trigger still produces contact points, which CollectEvents needs, but they push nothing.
    if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c->material_) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    object->setCollisionFlags(flags);

    Rigidbody* body = c->attached_;
    c->proxy_.body = body;
    c->proxy_.collider = c;
    c->proxy_.layers = LayerBit(c);
    c->proxy_.trigger = c->isTrigger_;
    c->proxy_.kind = !body ? PhysicsProxy::Static : body->isKinematic_ ? PhysicsProxy::Kinematic : PhysicsProxy::Dynamic;
    object->setWorldTransform(c->ShapeWorldTransform());
    // A static object stays asleep so that sleeping bodies on it cost nothing; a trigger on a
    // body sleeps and wakes with the body.
    object->forceActivationState(body && body->body_->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
    world_->addCollisionObject(object, c->proxy_.FilterGroup(), c->proxy_.FilterMask(body ? body->tag_ : 0));
    c->objectInWorld_ = true;
    // Sleeping bodies at the place where it appears have to notice it.
    if (!body) WakeStatic(c);
    if (auto* terrain = dynamic_cast<TerrainCollider*>(c)) {
        // The shape already reflects the heights as they are now, so only later edits count as
        // changes for CheckTerrains.
        terrain->seenVersion_ = terrain->terrainData ? terrain->terrainData->heightsVersion() : 0;
        if (std::find(terrains_.begin(), terrains_.end(), terrain) == terrains_.end()) terrains_.push_back(terrain);
    }
}

void PhysicsWorld::RemoveObject(Collider* c) {
    if (!c->objectInWorld_) return;
    world_->removeCollisionObject(c->object_.get());
    c->objectInWorld_ = false;
    if (c->awakeSlot_ >= 0) {
        // Blanked for SleepIdleObjects to compact, as the other colliders hold indices into this
        // list.
        awakeStatics_[static_cast<size_t>(c->awakeSlot_)] = nullptr;
        c->awakeSlot_ = -1;
    }
    if (auto* terrain = dynamic_cast<TerrainCollider*>(c)) std::erase(terrains_, terrain);
}

void PhysicsWorld::PlaceTriggers(Rigidbody* body) {
    const btTransform& pose = body->body_->getWorldTransform();
    for (Collider* c : body->triggers_) {
        if (!c->objectInWorld_) continue;
        // The trigger follows its body rigidly: the stored local pose is applied on top of the
        // body's current one, which therefore has to be set before this is called.
        c->object_->setWorldTransform(pose * ToBt(c->localPosition_, c->localRotation_));
        UpdateMovingAabb(c->object_.get());
    }
}

// The box the broadphase keeps for an object game code moves (a driving car, the triggers a
// body carries) has room to move in, so that the broadphase tree is rebuilt around it every few
// steps instead of every step. Pairs then form a little early; contacts, triggers and queries
// still test the shapes themselves.
void PhysicsWorld::UpdateMovingAabb(btCollisionObject* object) {
    btBroadphaseProxy* proxy = object->getBroadphaseHandle();
    // An object outside the broadphase has no box to update.
    if (!proxy) return;
    btVector3 lo, hi;
    object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    const btVector3& kept = proxy->m_aabbMin;
    const btVector3& keptHi = proxy->m_aabbMax;
    // While the tight box still fits inside the kept one, there is nothing to do; only leaving it
    // costs an update.
    if (lo.x() >= kept.x() && lo.y() >= kept.y() && lo.z() >= kept.z() && hi.x() <= keptHi.x() && hi.y() <= keptHi.y() &&
        hi.z() <= keptHi.z())
        return;
    const btVector3 room(kMovingRoom, kMovingRoom, kMovingRoom);
    broadphase_->setAabb(proxy, lo - room, hi + room, dispatcher_.get());
}

// Moves a body at once, without sweeping over the space between, and wakes it so that its contacts
// are worked out at the new place.
void PhysicsWorld::TeleportBody(Rigidbody* rb, glm::vec3 position, const glm::quat& rotation) {
    btRigidBody* body = rb->body_.get();
    const btTransform pose = ToBt(position, rotation);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);  // a teleport carries no velocity
    rb->motion_->pose = pose;
    if (rb->isKinematic_) {
        UpdateMovingAabb(body);
        WakeKinematic(rb);
    } else {
        world_->updateSingleAabb(body);  // a dynamic body's box is Bullet's to keep, step by step
        body->activate(true);
    }
    // Only now, since PlaceTriggers reads the pose just given to the body.
    PlaceTriggers(rb);
    for (Collider* c : rb->triggers_)
        if (c->objectInWorld_) c->object_->forceActivationState(ACTIVE_TAG);
}

void PhysicsWorld::WakeKinematic(Rigidbody* rb) {
    // Awake for the next two steps, so that the bodies it touches are woken and pushed.
    rb->body_->forceActivationState(ACTIVE_TAG);
    rb->teleportStep_ = step_;
    // Already listed: the fresh step number alone prolongs the time awake.
    if (rb->awakeKinematicSlot_ >= 0) return;
    rb->awakeKinematicSlot_ = static_cast<int32_t>(awakeKinematics_.size());
    awakeKinematics_.push_back(rb);
}

// The counterpart of WakeKinematic for colliders without a body; the step number is what
// SleepIdleObjects measures the idle time from.
void PhysicsWorld::WakeStatic(Collider* c) {
    c->object_->forceActivationState(ACTIVE_TAG);
    c->wakeStep_ = step_;
    if (c->awakeSlot_ >= 0) return;
    c->awakeSlot_ = static_cast<int32_t>(awakeStatics_.size());
    awakeStatics_.push_back(c);
}

void PhysicsWorld::TrackTriggerBody(Rigidbody* body) {
    // One entry per body, however often it enters.
    if (body->triggerBodySlot_ >= 0) return;
    body->triggerBodySlot_ = static_cast<int32_t>(triggerBodies_.size());
    triggerBodies_.push_back(body);
}

// Drops the trigger pairs that involve the collider, so that no raw pointer to it remains in them.
void PhysicsWorld::ForgetCollider(Collider* collider) {
    // No exit: a collider that leaves the simulation simply stops being part of any pair.
    bool removed = false;
    for (TriggerPair& pair : triggerPairs_) {
        if (pair.rawA != collider && pair.rawB != collider) continue;
        pair.rawA = pair.rawB = nullptr;
        removed = true;
    }
    if (removed) std::erase_if(triggerPairs_, [](const TriggerPair& p) { return p.rawA == nullptr; });
    // Erasing shifts the pairs behind the gap, and their slots in the table hold positions, so all
    // of them are written anew.
    for (size_t i = 0; i < triggerPairs_.size(); ++i) pairs_.Find(triggerPairs_[i].key).value = static_cast<int32_t>(i);
}

void PhysicsWorld::AddPendingJoint(Joint* joint) {
    if (joint->pending_) return;
    joint->pending_ = true;
    pendingJoints_.push_back(joint);
}

void PhysicsWorld::RemovePendingJoint(Joint* joint) {
    // The flag mirrors membership of the list and spares the search when the joint is not waiting.
    if (!joint->pending_) return;
    joint->pending_ = false;
    std::erase(pendingJoints_, joint);
}

void PhysicsWorld::BodyMoved(Rigidbody* body) {
    // Bullet may report a body more than once in a step; it is listed once.
    if (body->movedStep_ == step_) return;
    // A body that did not move in the previous step counts as woken: last moved in step 7 and
    // moving again in step 10, 7 + 1 differs from 10.
    if (body->movedStep_ + 1 != step_) ++current_.woken;
    body->movedStep_ = step_;
    moved_.push_back(body);
}

// ---------------------------------------------------------------------------------------------
// The step

void PhysicsWorld::Simulate(float dt) {
    const double start = CpuTime::ThreadMs();
    // Raised first, so that everything stamped during this step carries its number.
    ++step_;
    CheckTerrains();
    Flush();
    moved_.clear();
    // With zero substeps Bullet advances by exactly dt in a single step, without splitting or
    // interpolating the time.
    world_->stepSimulation(dt, 0);
    SyncMovedBodies();
    UpdateTriggerBodies();
    SleepIdleObjects();
    CollectEvents();
    CheckJointBreaks();
    moved_.clear();  // its bodies may be gone before the next step
    RecordStep(CpuTime::ThreadMs() - start);
}

void PhysicsWorld::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // A pair has no algorithm until its first visit here, so one that gains it during the call is
    // new.
    const bool fresh = pair.m_algorithm == nullptr;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (fresh && pair.m_algorithm && activeWorld) ++activeWorld->current_.newPairs;
}

void PhysicsWorld::RecordStep(double ms) {
    stepTimes_.Add(ms);
    StepRecord record = current_;
    // The counters start over at once, so that anything added or removed between steps is counted
    // in the next one.
    current_ = {};
    record.step = step_ - firstRecordedStep_;
    record.ms = ms;
    record.awake = awake_;
    record.manifolds = dispatcher_->getNumManifolds();
    record.jointsBroken = static_cast<int>(breaks_.size());
    // The few slowest steps, slowest first: most steps are faster than the last of them.
    if (worstSteps_.size() == PhysicsStats::kWorstSteps && ms <= worstSteps_.back().ms) return;
    // The list runs from slowest to fastest, so this finds the first entry faster than the new
    // one: 7 ms goes into 9, 7, 5 after the existing 7.
    const auto at = std::upper_bound(worstSteps_.begin(), worstSteps_.end(), ms,
                                     [](double value, const StepRecord& r) { return value > r.ms; });
    worstSteps_.insert(at, record);
    if (worstSteps_.size() > PhysicsStats::kWorstSteps) worstSteps_.pop_back();
}

void PhysicsWorld::CheckTerrains() {
    for (TerrainCollider* terrain : terrains_) {
        if (terrain->ShapeOutdated()) {
            // Only marked, since rebuilding it now would change terrains_ during the walk; Flush
            // comes right after.
            MarkDirty(terrain, Enter);
            continue;
        }
        const TerrainData* data = terrain->terrainData.get();
        if (!data || data->heightsVersion() == terrain->seenVersion_) continue;
        // A crater: wake what rests on the edited cells, so that it falls into the hole.
        const GridRect rect = data->HeightChangesSince(terrain->seenVersion_);
        terrain->seenVersion_ = data->heightsVersion();
        if (rect.empty()) continue;
        const glm::vec3 corner = terrain->transform()->position();
        const glm::vec3 size = data->size();
        // The samples stand on the corners of the cells, so there is one cell fewer than samples.
        // With 101 samples over 200 m, a change starting at cell 10 and 5 cells wide spans 20 m to
        // 30 m.
        const float cell = 1.0f / static_cast<float>(data->heightmapResolution() - 1);
        // The box covers the full height of the terrain and a metre beyond, so that bodies resting
        // on any level of the edited cells are found.
        const glm::vec3 lo = corner + glm::vec3(rect.x * cell * size.x, -1.0f, rect.z * cell * size.z);
        const glm::vec3 hi = corner + glm::vec3((rect.x + rect.width) * cell * size.x, size.y + 1.0f,
                                                (rect.z + rect.height) * cell * size.z);
        // Contacts remember the old surface as points fixed to the terrain; drop them so that the
        // next step finds the new one.
        struct Wake final : btBroadphaseAabbCallback {
            bool process(const btBroadphaseProxy* proxy) override {
                auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                const PhysicsProxy* p = PhysicsProxy::Of(object);
                // Only dynamic bodies can fall; a proxy with a collider is a static object or a
                // trigger.
                if (!p || p->collider || p->kind != PhysicsProxy::Dynamic) return true;
                object->activate(true);
                btBroadphasePair* pair = cache->findPair(object->getBroadphaseHandle(), ground);
                if (pair && pair->m_algorithm) {
                    // Bullet appends to the array, so it is emptied before each body.
                    manifolds.resize(0);
                    pair->m_algorithm->getAllContactManifolds(manifolds);
                    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
                }
                return true;
            }
            btOverlappingPairCache* cache;
            btBroadphaseProxy* ground;
            btManifoldArray manifolds;
        } wake;
        wake.cache = world_->getPairCache();
        wake.ground = terrain->object_->getBroadphaseHandle();
        broadphase_->aabbTest(ToBt(lo), ToBt(hi), wake);
    }
}

void PhysicsWorld::SyncMovedBodies() {
    awake_ = 0;
    for (Rigidbody* rb : moved_) {
        // A body may have left the world or turned kinematic since it was listed.
        if (!rb->inWorld_ || rb->isKinematic_) continue;
        if (rb->body_->isActive()) ++awake_;
        btRigidBody* body = rb->body_.get();
        const btVector3 spin = body->getAngularVelocity();
        const float limit = rb->maxAngularVelocity_;
        // Scales the spin down to the limit and keeps its axis: 14 rad/s with a limit of 7 is
        // multiplied by 0.5.
        if (spin.length2() > limit * limit) body->setAngularVelocity(spin * (limit / spin.length()));
        const btTransform& pose = body->getWorldTransform();
        Transform* t = rb->transform();
        // Names the transform being written for the length of the call.
        writing_ = t;
        t->SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        writing_ = nullptr;
        // Taken after the write, so that FlushBody can tell this pose from one set by game code.
        rb->writtenStamp_ = t->changeStamp();
    }
}

void PhysicsWorld::UpdateTriggerBodies() {
    size_t kept = 0;
    for (Rigidbody* rb : triggerBodies_) {
        if (!rb) continue;
        rb->triggerBodySlot_ = static_cast<int32_t>(kept);
        // Closes the gaps left by removed bodies in place, giving each remaining body its new
        // index; the write position never overtakes the read position.
        triggerBodies_[kept++] = rb;
        const bool awake = rb->body_->isActive();
        if (awake) PlaceTriggers(rb);
        // Triggers share their body's sleep, so that pairs between two sleeping sides are skipped
        // in CollectEvents.
        for (Collider* c : rb->triggers_)
            if (c->objectInWorld_) c->object_->forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
    }
    triggerBodies_.resize(kept);
}

// Bullet derives a kinematic body's velocity from its change of pose. Walking the short awake list
// spares a pass over all kinematic bodies.
void PhysicsWorld::SaveKinematicStates(float dt) {
    for (Rigidbody* rb : awakeKinematics_) {
        if (!rb) continue;
        btRigidBody* body = rb->body_.get();
        if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(dt);
    }
}

// Kinematic bodies and static colliders sleep, except for the two steps after they appear or
// move: pairs with sleeping objects are only looked at while one side is awake.
void PhysicsWorld::SleepIdleObjects() {
    size_t kept = 0;
    for (Rigidbody* rb : awakeKinematics_) {
        if (!rb) continue;
        // With a stamp of 10 the body stays awake through step 11 and is put to sleep at the end
        // of step 12, as 10 + 1 < 12.
        if (rb->teleportStep_ + 1 < step_) {
            btRigidBody* body = rb->body_.get();
            body->forceActivationState(ISLAND_SLEEPING);
            // A velocity left over from the last move would go on pushing whatever touches the
            // body.
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
            rb->awakeKinematicSlot_ = -1;
            continue;
        }
        rb->awakeKinematicSlot_ = static_cast<int32_t>(kept);
        awakeKinematics_[kept++] = rb;
    }
    awakeKinematics_.resize(kept);
    kept = 0;
    for (Collider* c : awakeStatics_) {
        if (!c) continue;
        if (c->wakeStep_ + 1 < step_) {
            // The collider may have left Bullet while it was on the list.
            if (c->objectInWorld_) c->object_->forceActivationState(ISLAND_SLEEPING);
            c->awakeSlot_ = -1;
            continue;
        }
        c->awakeSlot_ = static_cast<int32_t>(kept);
        awakeStatics_[kept++] = c;
    }
    awakeStatics_.resize(kept);
}

// Every manifold with points is a touching pair of colliders. A pair seen in the previous step
// is continuing, and so is one whose points are older than this step (a pile that slept, now
// woken by a blast); the others are new. Manifolds whose two sides sleep cannot have changed
// and are not looked at, so a settled scene costs nothing here.
void PhysicsWorld::CollectEvents() {
    events_.clear();
    contacts_.clear();
    // Keeps the pairs seen in the previous step, which are needed below to recognise those that
    // continue.
    pairs_.Prune(step_ - 1);
    const int count = dispatcher_->getNumManifolds();
    btPersistentManifold** manifolds = dispatcher_->getInternalManifoldPointer();
    // Pairs below this index existed before the step, those from it on enter in it. This holds
    // because nothing is erased until the exits have been found.
    const size_t firstTriggerEnter = triggerPairs_.size();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& m = *manifolds[i];
        if (m.getNumContacts() == 0 || (!m.getBody0()->isActive() && !m.getBody1()->isActive())) continue;
        const btManifoldPoint& first = m.getContactPoint(0);
        // The child indices of the first point stand for the whole manifold.
        Collider* c0 = ColliderOf(m.getBody0(), first.m_index0);
        Collider* c1 = ColliderOf(m.getBody1(), first.m_index1);
        if (!c0 || !c1) continue;
        const bool trigger = c0->isTrigger_ || c1->isTrigger_;
        if (!trigger) {
            // Solid contacts need a dynamic side, the same rule that PairFilter applies; triggers
            // are exempt.
            const PhysicsProxy* p0 = PhysicsProxy::Of(m.getBody0());
            const PhysicsProxy* p1 = PhysicsProxy::Of(m.getBody1());
            if (p0->kind != PhysicsProxy::Dynamic && p1->kind != PhysicsProxy::Dynamic) continue;
        }
        // Bullet's order of the two bodies says nothing about the ids, so the swap is remembered
        // and the normals and impulses are turned to match.
        const bool flipped = c0->id_ > c1->id_;  // events name the lower id first
        const uint64_t key = PairTable::Key(c0->id_, c1->id_);
        PairTable::Slot& slot = pairs_.Find(key);
        if (slot.stamp == step_) {  // another manifold of the same pair: merge it
            // Only a collision that began in this step has an event to add to; a continuing one
            // has -1. The value of a trigger is a position in triggerPairs_, not an event, and is
            // left alone.
            if (!trigger && slot.value >= 0)
                newContacts_.push_back({static_cast<uint32_t>(slot.value), static_cast<uint32_t>(newContacts_.size()), &m, flipped});
            continue;
        }
        // In step 20 a stamp of 19 continues and one of 15 does not. The test for 0 matters in
        // step 1, when a slot just inserted would otherwise pass for one seen in step 0.
        bool continuing = slot.stamp != 0 && slot.stamp + 1 == step_;
        // A point survives at least one refresh before it counts as older than this step.
        for (int k = 0; k < m.getNumContacts() && !continuing; ++k) continuing = m.getContactPoint(k).getLifeTime() > 1;
        slot.stamp = step_;
        Collider* a = flipped ? c1 : c0;
        Collider* b = flipped ? c0 : c1;
        if (trigger) {
            // The stored position is believed only if the pair found there has the same key.
            // Without a matching record the pair enters, even if its points are old.
            if (continuing && slot.value >= 0 && static_cast<size_t>(slot.value) < triggerPairs_.size() &&
                triggerPairs_[static_cast<size_t>(slot.value)].key == key) {
                triggerPairs_[static_cast<size_t>(slot.value)].lastSeen = step_;
                continue;
            }
            slot.value = static_cast<int32_t>(triggerPairs_.size());
            triggerPairs_.push_back({key, a, b, a, b, step_});
            continue;
        }
        if (continuing) {
            // Replaces an event index of an earlier step, which would otherwise attract further
            // manifolds of this pair to the wrong event.
            slot.value = -1;
            continue;
        }
        slot.value = static_cast<int32_t>(events_.size());
        Event& event = events_.emplace_back();
        event.kind = EventKind::CollisionEnter;
        event.key = key;
        event.a = a;
        event.b = b;
        newContacts_.push_back({static_cast<uint32_t>(slot.value), static_cast<uint32_t>(newContacts_.size()), &m, flipped});
    }
    // The points of each new contact, its manifolds together.
    std::sort(newContacts_.begin(), newContacts_.end(), [](const NewContact& x, const NewContact& y) {
        return x.event != y.event ? x.event < y.event : x.order < y.order;
    });
    for (size_t i = 0; i < newContacts_.size(); ++i) {
        // The entries hold positions in events_, so events_ must not be sorted before this loop is
        // done.
        Event& event = events_[newContacts_[i].event];
        if (event.contactCount == 0) event.firstContact = static_cast<uint32_t>(contacts_.size());
        AddContacts(event, *newContacts_[i].manifold, newContacts_[i].flipped);
    }
    newContacts_.clear();
    for (Event& event : events_) {
        // Velocities after the solve, less what this contact changed, approximate the approach.
        auto preVelocity = [](const Collider* c, glm::vec3 impulse) {
            const Rigidbody* rb = c->attachedRigidbody();
            if (!rb) return glm::vec3(0.0f);
            const btRigidBody& body = *rb->body_;
            // A 2 kg body at rest after an impulse of 10 upwards arrived at 0 - 10 * 0.5 = -5 m/s.
            // Kinematic bodies have no inverse mass and keep their velocity; static colliders
            // count as standing still.
            return ToGlm(body.getLinearVelocity()) - impulse * body.getInvMass();
        };
        event.relativeVelocity = preVelocity(event.b.get(), -event.impulse) - preVelocity(event.a.get(), event.impulse);
    }
    // Delivery then follows the collider ids and not the order of Bullet's manifolds.
    std::sort(events_.begin(), events_.end(), [](const Event& x, const Event& y) { return x.key < y.key; });

    // Triggers: new pairs enter (in pair order), those seen again stay, the others exit.
    std::vector<size_t>& entered = triggerScratch_;
    entered.clear();
    // Positions are sorted, not the pairs, since the table refers to where each pair is stored.
    for (size_t i = firstTriggerEnter; i < triggerPairs_.size(); ++i) entered.push_back(i);
    std::sort(entered.begin(), entered.end(),
              [this](size_t x, size_t y) { return triggerPairs_[x].key < triggerPairs_[y].key; });
    for (size_t i : entered) {
        const TriggerPair& pair = triggerPairs_[i];
        events_.push_back({EventKind::TriggerEnter, pair.key, pair.a, pair.b});
    }
    bool exits = false;
    for (size_t i = 0; i < firstTriggerEnter; ++i) {
        TriggerPair& pair = triggerPairs_[i];
        // The manifolds of sleeping pairs were skipped above, so a missing stamp says nothing
        // about them. Both the pair and its table slot are refreshed, or the pair would exit now
        // or be pruned later.
        if (pair.lastSeen != step_ && !ObjectOf(pair.rawA)->isActive() && !ObjectOf(pair.rawB)->isActive()) {
            pair.lastSeen = step_;  // both asleep: still overlapping as they were
            pairs_.Find(pair.key).stamp = step_;
        }
        if (pair.lastSeen == step_) {
            events_.push_back({EventKind::TriggerStay, pair.key, pair.a, pair.b});
        } else {
            events_.push_back({EventKind::TriggerExit, pair.key, pair.a, pair.b});
            // Cleared only to mark the pair for erasing; the exit event keeps its own references
            // to the colliders.
            pair.rawA = pair.rawB = nullptr;
            exits = true;
        }
    }
    if (exits) {
        std::erase_if(triggerPairs_, [](const TriggerPair& p) { return p.rawA == nullptr; });
        // The remaining pairs have moved up, so their stored positions are corrected.
        for (size_t i = 0; i < triggerPairs_.size(); ++i)
            pairs_.Find(triggerPairs_[i].key).value = static_cast<int32_t>(i);
    }
}

// Finds the object whose activation state speaks for a collider: its own if it has one in Bullet
// or has no body, otherwise that of the body carrying it.
const btCollisionObject* PhysicsWorld::ObjectOf(const Collider* c) {
    return c->objectInWorld_ || !c->attached_ ? c->object_.get() : c->attached_->body_.get();
}

void PhysicsWorld::AddContacts(Event& event, const btPersistentManifold& m, bool flipped) {
    const float sign = flipped ? -1.0f : 1.0f;  // Bullet's normal points from body 1 to body 0
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        // The solver's total push on body 0: along the normal plus the two friction directions.
        // When flipped, body 1 has the lower id, so a push of (0, 4, 0) on body 0 is stored as (0,
        // -4, 0).
        const btVector3 onBody0 = p.m_normalWorldOnB * p.m_appliedImpulse + p.m_lateralFrictionDir1 * p.m_appliedImpulseLateral1 +
                                  p.m_lateralFrictionDir2 * p.m_appliedImpulseLateral2;
        event.impulse += sign * ToGlm(onBody0);
        // The point lies midway between the two surfaces: heights of 1.00 and 0.98 give 0.99.
        contacts_.push_back({ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                             sign * ToGlm(p.m_normalWorldOnB), p.getDistance()});
        ++event.contactCount;
    }
}

void PhysicsWorld::CheckJointBreaks() {
    breaks_.clear();
    for (Joint* joint : breakableJoints_) {
        float force = 0.0f;
        if (!joint->broken_ && joint->Breaking(force)) {
            // Marks the joint so that it is reported once; it is taken apart in DispatchEvents,
            // after its callbacks.
            joint->broken_ = true;
            breaks_.push_back({joint, force});
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Delivery

namespace {
// Calls `send` on every component of the collider's object and of its body's object (once when
// they are the same object). Components may come and go inside the callbacks.
template <typename Send>
void SendToSide(Collider* collider, Send&& send) {
    GameObject* own = collider->gameObject();
    Rigidbody* body = collider->attachedRigidbody();
    GameObject* bodyObject = body ? body->gameObject() : nullptr;
    Ref<GameObject> first(own);
    // The size and the element are read anew on every pass, because a callback may add or remove
    // components or destroy the object, which the reference notices first.
    for (size_t i = 0; first && i < own->components().size(); ++i) send(own->components()[i].get());
    if (!bodyObject || bodyObject == own) return;
    Ref<GameObject> second(bodyObject);
    for (size_t i = 0; second && i < bodyObject->components().size(); ++i) send(bodyObject->components()[i].get());
}
}  // namespace

// Delivers what the last step collected: the collisions, the triggers, then the broken joints.
// Each contact event goes to both sides, with the values turned to the receiver's point of view.
void PhysicsWorld::DispatchEvents() {
    // Reused for every collision to keep the contact array's storage. The next event overwrites
    // it, so a component that wants the data later has to copy it.
    Collision& collision = collisionScratch_;
    for (size_t e = 0; e < events_.size(); ++e) {
        // Copied, so that the event stays whole whatever the callbacks do to the list.
        const Event event = events_[e];
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? event.a.get() : event.b.get();
            Collider* other = side == 0 ? event.b.get() : event.a.get();
            // Checked again before the second side: if the first callback destroyed or disabled
            // either collider, the other side is not told.
            if (!self || !other || !self->inSimulation() || !other->inSimulation()) break;
            switch (event.kind) {
                case EventKind::CollisionEnter: {
                    // The stored values belong to the collider with the lower id, side 0; for the
                    // other side the impulse, the velocity and the normals are reversed.
                    const float sign = side == 0 ? 1.0f : -1.0f;
                    collision.collider = other;
                    collision.rigidbody = other->attachedRigidbody();
                    collision.gameObject = other->gameObject();
                    collision.transform = collision.rigidbody ? collision.rigidbody->transform() : other->transform();
                    collision.impulse = sign * event.impulse;
                    collision.relativeVelocity = sign * event.relativeVelocity;
                    collision.contacts.clear();
                    for (uint32_t i = 0; i < event.contactCount; ++i) {
                        const Contact& c = contacts_[event.firstContact + i];
                        collision.contacts.push_back({c.point, sign * c.normal, c.separation, self, other});
                    }
                    SendToSide(self, [&](Component* c) { c->OnCollisionEnter(collision); });
                    break;
                }
                case EventKind::TriggerEnter: SendToSide(self, [&](Component* c) { c->OnTriggerEnter(other); }); break;
                case EventKind::TriggerStay: SendToSide(self, [&](Component* c) { c->OnTriggerStay(other); }); break;
                case EventKind::TriggerExit: SendToSide(self, [&](Component* c) { c->OnTriggerExit(other); }); break;
            }
        }
    }
    events_.clear();
    for (const JointBreak& broken : breaks_) {
        Joint* joint = broken.joint.get();
        if (!joint) continue;
        const float force = broken.force;
        GameObject* owner = joint->gameObject();
        Ref<GameObject> alive(owner);
        for (size_t i = 0; alive && i < owner->components().size(); ++i) owner->components()[i]->OnJointBreak(force);
        // Fetched again, since a callback may have destroyed the joint itself. Unbuild comes
        // before the component is destroyed.
        if (Joint* still = broken.joint.get()) {
            still->Unbuild();
            World::Current().Destroy(still);
        }
    }
    breaks_.clear();
}

// ---------------------------------------------------------------------------------------------
// Figures

void PhysicsWorld::ResetStepTimes() {
    stepTimes_.Clear();
    worstSteps_.clear();
    // Recorded steps count from here: after a reset at step 500, step 501 is recorded as 1.
    firstRecordedStep_ = step_;
}

// A snapshot: the awake count dates from the last step, while the bodies and manifolds are counted
// as they stand now.
PhysicsStats PhysicsWorld::stats() const {
    PhysicsStats s;
    s.bodies = bodies_;
    s.kinematic = kinematicBodies_;
    s.awake = awake_;
    s.manifolds = dispatcher_->getNumManifolds();
    s.stepP50Ms = stepTimes_.Percentile(0.5);
    s.stepP99Ms = stepTimes_.Percentile(0.99);
    s.worstSteps = worstSteps_;
    return s;
}

// A fingerprint for comparing two simulations. It depends on the object order, so the bodies also
// have to have been added and removed in the same sequence.
uint64_t PhysicsWorld::PoseDigest() const {
    // FNV-1a over the bits of every body's position and rotation, in Bullet's object order.
    uint64_t hash = 14695981039346656037ull;
    auto mix = [&hash](float value) {
        uint32_t bits;
        // The bits are hashed, not the value, so even 0.0 and -0.0 differ. The bytes are taken
        // from the lowest up by shifting, which gives the same result whatever the machine's byte
        // order.
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
    };
    const auto& objects = world_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const PhysicsProxy* proxy = PhysicsProxy::Of(objects[i]);
        if (!proxy || proxy->collider) continue;  // bodies only
        const btTransform& pose = objects[i]->getWorldTransform();
        const btQuaternion rotation = pose.getRotation();
        for (int k = 0; k < 3; ++k) mix(pose.getOrigin()[k]);
        for (int k = 0; k < 4; ++k) mix(rotation[k]);
    }
    return hash;
}
