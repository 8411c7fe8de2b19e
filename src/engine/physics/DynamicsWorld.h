// DynamicsWorld: Bullet's world, opened up where the engine moves a body from its static list
// (where kinematic bodies live, outside the per-body loops) to its simulated list, and where
// Bullet's per-step loops over every collision object would make a standing city cost in
// proportion to its size: only simulated bodies, and the kinematic bodies the engine keeps
// awake, are visited each step. It also hands the solver its islands itself (see
// solveConstraints).
#pragma once

#include <memory>

#include <btBulletDynamicsCommon.h>

class PhysicsWorld;

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(PhysicsWorld& owner, btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                  btConstraintSolver* solver, btCollisionConfiguration* configuration);
    ~DynamicsWorld() override;

    void AddToSimulated(btRigidBody* body) { m_nonStaticRigidBodies.push_back(body); }

    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    // Every object whose pose the engine sets (static, kinematic, triggers) gets its box then;
    // Bullet only has to refresh the bodies it moves itself.
    void updateAabbs() override;

protected:
    // Only the kinematic bodies the engine has woken can have moved; the others sleep.
    void saveKinematicState(btScalar timeStep) override;
    // Bullet's island pass, in the same order and in the same batches, with each contact's and
    // joint's island looked up once: Bullet's sorts and scans look it up through both bodies at
    // every comparison, and a collapse has thousands of contacts spread over the heap.
    void solveConstraints(btContactSolverInfo& info) override;
    // Bullet's own pass, with each body's damping factor (a power of its damping) worked out
    // once for each damping and step length rather than twice per body per step: bodies share
    // a few dampings, and the engine's bodies have none of Bullet's additional damping.
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Bullet's predictive contacts are for bodies with continuous collision detection, which the
    // engine never turns on; without it, Bullet's pass integrates every awake body's pose only
    // to throw the result away. Bodies that do have it still get Bullet's pass.
    void createPredictiveContacts(btScalar timeStep) override;
    // Tells each awake body's motion state its pose. Bullet's own first integrates the pose over
    // the time left since the step, which in a world stepped by whole steps is none: a rotation
    // to a quaternion and back for every awake body, every step, that the engine never reads.
    void synchronizeMotionStates() override;

private:
    class Islands;
    // The velocity factor of a damping over a step, as Bullet's bodies work it out, remembered
    // for the damping and step it was last asked for.
    struct DampingFactor {
        btScalar damping = 0.0f, step = 0.0f, factor = 1.0f;
        btScalar Of(btScalar newDamping, btScalar newStep);
    };
    DampingFactor linearDamping_, angularDamping_;
    PhysicsWorld& owner_;
    std::unique_ptr<Islands> islands_;
    btSimulationIslandManager* bulletIslands_;  // Bullet's own, which it frees itself
};
