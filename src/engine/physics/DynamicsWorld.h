// DynamicsWorld: Bullet's world, opened up where the engine moves a body from its static list
// (where kinematic bodies live, outside the per-body loops) to its simulated list.
#pragma once

#include <btBulletDynamicsCommon.h>

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void AddToSimulated(btRigidBody* body) { m_nonStaticRigidBodies.push_back(body); }
};
