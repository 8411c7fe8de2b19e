// The engine's world hands the solver its islands as Bullet's world does: the same scene (piles
// far apart, so many islands; a pile put to sleep and woken by a falling box; a hinged pair;
// enough contacts for several solver batches) stepped through both ends with the same poses to
// the bit and the same bodies asleep, with the solver's batches large and one island each.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ContactSolver.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    ContactSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape groundShape{btVector3(60, 0.5f, 60)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btHingeConstraint> hinge;

    // `engine`: the engine's world, with `owner` standing for the engine around it.
    Scene(PhysicsWorld* owner, int batchSize) {
        if (owner)
            world = std::make_unique<DynamicsWorld>(*owner, &dispatcher, &broadphase, &solver, &configuration);
        else
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &configuration);
        world->setForceUpdateAllAabbs(false);  // as the engine sets it
        world->getSolverInfo().m_minimumSolverBatchSize = batchSize;
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world->addCollisionObject(&ground);
        ground.setActivationState(ISLAND_SLEEPING);  // the engine puts static colliders to sleep
        for (int stack = 0; stack < 12; ++stack)
            for (int level = 0; level < 3; ++level)
                Add({static_cast<float>(stack % 4) * 8.0f - 12.0f, 0.5f + static_cast<float>(level) * 1.01f,
                     static_cast<float>(stack / 4) * 8.0f - 8.0f});
        for (int i = 0; i < 3; ++i) bodies[static_cast<size_t>(i)]->setActivationState(ISLAND_SLEEPING);
        Add({-12.0f, 9.0f, -8.0f});  // falls on the sleeping pile
        for (int i = 0; i < 60; ++i)  // a heap dropped in a heap: many contacts in one island
            Add({20.0f + static_cast<float>(i % 4) * 1.1f, 2.0f + static_cast<float>(i / 16) * 1.2f,
                 static_cast<float>((i / 4) % 4) * 1.1f});
        btRigidBody& a = *Add({0.0f, 6.0f, 20.0f});
        btRigidBody& b = *Add({1.2f, 6.0f, 20.0f});
        hinge = std::make_unique<btHingeConstraint>(a, b, btVector3(0.6f, 0, 0), btVector3(-0.6f, 0, 0), btVector3(0, 0, 1),
                                                    btVector3(0, 0, 1));
        world->addConstraint(hinge.get(), true);
    }

    ~Scene() {
        world->removeConstraint(hinge.get());
        for (auto& body : bodies) world->removeRigidBody(body.get());
        world->removeCollisionObject(&ground);
    }

    btRigidBody* Add(btVector3 at) {
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion(0.1f * static_cast<float>(bodies.size() % 5), 0, 0), at);
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
};

TEST(IslandsTest, SolvesIslandsAsBulletsWorldDoes) {
    for (int batchSize : {128, 1}) {
        SCOPED_TRACE(batchSize);
        PhysicsWorld owner;
        Scene bullet(nullptr, batchSize);
        Scene engine(&owner, batchSize);
        int asleep = 0;
        bool woken = false;
        for (int step = 0; step < 200; ++step) {
            bullet.world->stepSimulation(0.02f, 0);
            engine.world->stepSimulation(0.02f, 0);
            woken = woken || engine.bodies[0]->isActive();
        }
        for (size_t i = 0; i < bullet.bodies.size(); ++i) {
            SCOPED_TRACE(i);
            const btTransform& a = bullet.bodies[i]->getWorldTransform();
            const btTransform& b = engine.bodies[i]->getWorldTransform();
            EXPECT_EQ(std::memcmp(a.getOrigin().m_floats, b.getOrigin().m_floats, 3 * sizeof(float)), 0);
            EXPECT_EQ(std::memcmp(&a.getBasis()[0], &b.getBasis()[0], sizeof(btVector3)), 0);
            EXPECT_EQ(bullet.bodies[i]->getActivationState(), engine.bodies[i]->getActivationState());
            asleep += engine.bodies[i]->getActivationState() == ISLAND_SLEEPING;
        }
        // And the scene did what it should, so that the comparison means something.
        EXPECT_GT(engine.dispatcher.getNumManifolds(), 128) << "several batches";
        EXPECT_GT(asleep, 0) << "piles went to sleep";
        EXPECT_TRUE(woken) << "the falling box woke the sleeping pile";
    }
}

}  // namespace
