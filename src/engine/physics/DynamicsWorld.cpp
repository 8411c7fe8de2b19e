#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "engine/physics/PhysicsWorld.h"

// Bullet groups the simulated bodies into islands each step. Its own manager walks every
// collision object twice to do so, although static and kinematic objects never join an
// island; this one walks the simulated bodies only, in the same way otherwise.
class DynamicsWorld::Islands final : public btSimulationIslandManager {
public:
    explicit Islands(const btAlignedObjectArray<btRigidBody*>& bodies) : bodies_(bodies) {}

    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        int index = 0;
        for (int i = 0; i < bodies_.size(); ++i) {
            btRigidBody* body = bodies_[i];
            if (body->isStaticOrKinematicObject()) continue;
            body->setIslandTag(index++);
            body->setCompanionId(-1);
            body->setHitFraction(1.0f);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }

    void storeIslandActivationState(btCollisionWorld*) override {
        int index = 0;
        for (int i = 0; i < bodies_.size(); ++i) {
            btRigidBody* body = bodies_[i];
            if (body->isStaticOrKinematicObject()) continue;
            body->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = body->getWorldArrayIndex();
            body->setCompanionId(-1);
            ++index;
        }
    }

    // Puts islands whose bodies all rest to sleep (and wakes the others' sleepers), then solves
    // the awake ones: contacts and joints sorted by island with the same sort as Bullet's (the
    // same comparisons, so the same order), islands gathered into batches of at least the
    // solver's batch size, as Bullet's island callback does. Islands do not share bodies, so
    // how they are batched changes nothing but the number of solver calls.
    void Solve(btCollisionWorld* world, btDispatcher* dispatcher, btConstraintSolver* solver, const btContactSolverInfo& info,
               const btAlignedObjectArray<btTypedConstraint*>& joints, btIDebugDraw* debugDraw) {
        btCollisionObjectArray& objects = world->getCollisionObjectArray();
        btUnionFind& find = getUnionFind();
        find.sortIslands();
        const int elements = find.getNumElements();
        for (int start = 0, end = 0; start < elements; start = end) {
            const int island = find.getElement(start).m_id;
            for (end = start + 1; end < elements && find.getElement(end).m_id == island; ++end) {}
            bool allResting = true;
            for (int k = start; k < end && allResting; ++k) {
                const btCollisionObject* object = objects[find.getElement(k).m_sz];
                const int state = object->getActivationState();
                if (object->getIslandTag() == island && (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION)) allResting = false;
            }
            for (int k = start; k < end; ++k) {
                btCollisionObject* object = objects[find.getElement(k).m_sz];
                if (object->getIslandTag() != island) continue;
                if (allResting) {
                    object->setActivationState(ISLAND_SLEEPING);
                } else if (object->getActivationState() == ISLAND_SLEEPING) {
                    object->setActivationState(WANTS_DEACTIVATION);
                    object->setDeactivationTime(0.0f);
                }
            }
        }

        contacts_.resize(0);
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
            const btCollisionObject* a = manifold->getBody0();
            const btCollisionObject* b = manifold->getBody1();
            if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
            // A kinematic body does not join islands but wakes what it touches.
            if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse()) b->activate();
            if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse()) a->activate();
            if (dispatcher->needsResponse(a, b)) contacts_.push_back({IslandOf(*a, *b), manifold});
        }
        contacts_.quickSort([](const Contact& x, const Contact& y) { return x.island < y.island; });

        joints_.resize(joints.size());
        for (int i = 0; i < joints.size(); ++i)
            joints_[i] = {IslandOf(joints[i]->getRigidBodyA(), joints[i]->getRigidBodyB()), joints[i]};
        joints_.quickSort([](const Joint& x, const Joint& y) { return x.island < y.island; });

        // Islands come in rising order, as the contacts and joints are sorted: each is read on
        // from where the island before left off.
        int firstContact = 0, firstJoint = 0;
        for (int start = 0, end = 0; start < elements; start = end) {
            const int island = find.getElement(start).m_id;
            bool resting = true;
            const int batchBodies = batch_.bodies.size();
            for (end = start; end < elements && find.getElement(end).m_id == island; ++end) {
                btCollisionObject* object = objects[find.getElement(end).m_sz];
                batch_.bodies.push_back(object);
                if (object->isActive()) resting = false;
            }
            int contacts = 0;
            while (firstContact + contacts < contacts_.size() && contacts_[firstContact + contacts].island == island) ++contacts;
            while (firstJoint < joints_.size() && joints_[firstJoint].island < island) ++firstJoint;
            if (resting) {
                batch_.bodies.resize(batchBodies);
            } else {
                // Pairs that touched once and have parted keep their manifold, empty: nothing to
                // solve, the solver would only look their bodies up. They are left out here,
                // not before the sort, which would order the others differently.
                for (int i = 0; i < contacts; ++i) {
                    btPersistentManifold* manifold = contacts_[firstContact + i].manifold;
                    if (manifold->getNumContacts() > 0) batch_.manifolds.push_back(manifold);
                }
                for (; firstJoint < joints_.size() && joints_[firstJoint].island == island; ++firstJoint)
                    batch_.joints.push_back(joints_[firstJoint].joint);
                if (batch_.joints.size() + batch_.manifolds.size() > info.m_minimumSolverBatchSize || info.m_minimumSolverBatchSize <= 1)
                    SolveBatch(solver, info, debugDraw, dispatcher);
            }
            firstContact += contacts;
        }
        SolveBatch(solver, info, debugDraw, dispatcher);
    }

private:
    struct Contact {
        int island;
        btPersistentManifold* manifold;
    };
    struct Joint {
        int island;
        btTypedConstraint* joint;
    };
    struct Batch {
        btAlignedObjectArray<btCollisionObject*> bodies;
        btAlignedObjectArray<btPersistentManifold*> manifolds;
        btAlignedObjectArray<btTypedConstraint*> joints;
    };

    // A contact or joint belongs to the island of its first body, or of its second when the
    // first is outside the islands (static or kinematic).
    static int IslandOf(const btCollisionObject& a, const btCollisionObject& b) {
        return a.getIslandTag() >= 0 ? a.getIslandTag() : b.getIslandTag();
    }

    void SolveBatch(btConstraintSolver* solver, const btContactSolverInfo& info, btIDebugDraw* debugDraw, btDispatcher* dispatcher) {
        solver->solveGroup(batch_.bodies.size() ? &batch_.bodies[0] : nullptr, batch_.bodies.size(),
                           batch_.manifolds.size() ? &batch_.manifolds[0] : nullptr, batch_.manifolds.size(),
                           batch_.joints.size() ? &batch_.joints[0] : nullptr, batch_.joints.size(), info, debugDraw, dispatcher);
        batch_.bodies.resize(0);
        batch_.manifolds.resize(0);
        batch_.joints.resize(0);
    }

    const btAlignedObjectArray<btRigidBody*>& bodies_;
    btAlignedObjectArray<Contact> contacts_;
    btAlignedObjectArray<Joint> joints_;
    Batch batch_;
};

DynamicsWorld::DynamicsWorld(PhysicsWorld& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                             btConstraintSolver* solver, btCollisionConfiguration* configuration)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration),
      owner_(owner),
      islands_(std::make_unique<Islands>(m_nonStaticRigidBodies)),
      bulletIslands_(m_islandManager) {
    m_islandManager = islands_.get();
}

DynamicsWorld::~DynamicsWorld() { m_islandManager = bulletIslands_; }

void DynamicsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    // What Bullet's island pass would write on every step for an object outside the islands.
    if (object->isStaticOrKinematicObject()) {
        object->setIslandTag(-1);
        object->setCompanionId(-2);
    }
}

void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive()) updateSingleAabb(body);
    }
}

void DynamicsWorld::saveKinematicState(btScalar timeStep) { owner_.SaveKinematicStates(timeStep); }

btScalar DynamicsWorld::DampingFactor::Of(btScalar newDamping, btScalar newStep) {
    if (newDamping != damping || newStep != step) {
        damping = newDamping;
        step = newStep;
        factor = btPow(btScalar(1) - damping, step);
    }
    return factor;
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        // btRigidBody::applyDamping.
        btVector3 linear = body->getLinearVelocity();
        linear *= linearDamping_.Of(body->getLinearDamping(), timeStep);
        body->setLinearVelocity(linear);
        btVector3 angular = body->getAngularVelocity();
        angular *= angularDamping_.Of(body->getAngularDamping(), timeStep);
        body->setAngularVelocity(angular);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (continuous && body->getCcdSquareMotionThreshold() != 0.0f) {
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        } else {
            body->setHitFraction(1.0f);
        }
    }
}

void DynamicsWorld::synchronizeMotionStates() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive() && !body->isStaticOrKinematicObject() && body->getMotionState())
            body->getMotionState()->setWorldTransform(body->getWorldTransform());
    }
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    if (!islands_->getSplitIslands() || getDispatchInfo().m_deterministicOverlappingPairs) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    islands_->Solve(this, getDispatcher(), m_constraintSolver, info, m_constraints, getDebugDrawer());
    m_constraintSolver->allSolved(info, getDebugDrawer());
}
