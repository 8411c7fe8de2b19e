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

private:
    const btAlignedObjectArray<btRigidBody*>& bodies_;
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
