// The vector solver rows solve as Bullet's own do: the same scene (a stack resting, a box
// sliding to a stop under friction, a hinged box swinging against its limit, driven by a motor
// too weak for it) stepped by both solvers ends with the same poses, to rounding; and the
// solver's own setup of the contact rows is Bullet's to the bit.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ContactSolver.h"

namespace {

struct Scene {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    std::unique_ptr<btConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    btBoxShape groundShape{btVector3(20, 0.5f, 20)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btHingeConstraint> hinge;

    explicit Scene(std::unique_ptr<btConstraintSolver> s) : solver(std::move(s)) {
        world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, solver.get(), &configuration);
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground.setFriction(0.6f);
        world->addCollisionObject(&ground);
        for (int i = 0; i < 3; ++i) Add({0, 0.5f + static_cast<float>(i), 0}, {0, 0, 0});  // a stack
        Add({4, 0.5f, 0}, {3, 0, 0.5f});                                                   // sliding
        btRigidBody* swinging = Add({-4, 3, 0}, {0, 0, 2});                               // on a hinge
        hinge = std::make_unique<btHingeConstraint>(*swinging, btVector3(0, 1, 0), btVector3(1, 0, 0));
        hinge->setLimit(-0.5f, 0.5f);
        hinge->enableAngularMotor(true, 6.0f, 0.02f);  // too weak for its speed: its impulse is clamped
        world->addConstraint(hinge.get());
    }

    ~Scene() {
        world->removeConstraint(hinge.get());
        for (auto& body : bodies) world->removeRigidBody(body.get());
        world->removeCollisionObject(&ground);
    }

    btRigidBody* Add(btVector3 at, btVector3 velocity) {
        btVector3 inertia;
        boxShape.calculateLocalInertia(1.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &boxShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        info.m_friction = 0.6f;
        auto body = std::make_unique<btRigidBody>(info);
        body->setLinearVelocity(velocity);
        body->setActivationState(DISABLE_DEACTIVATION);
        world->addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return bodies.back().get();
    }
};

// Both scenes through the same 60 steps (1.2 s).
void StepBoth(Scene& a, Scene& b) {
    for (int step = 0; step < 60; ++step) {
        a.world->stepSimulation(0.02f, 0);
        b.world->stepSimulation(0.02f, 0);
    }
}

TEST(ContactSolverTest, SolvesAsBulletsOwnSolverDoes) {
    Scene bullet(std::make_unique<btSequentialImpulseConstraintSolver>());
    Scene vector(std::make_unique<ContactSolver>());
    StepBoth(bullet, vector);
    for (size_t i = 0; i < bullet.bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const btTransform& a = bullet.bodies[i]->getWorldTransform();
        const btTransform& b = vector.bodies[i]->getWorldTransform();
        EXPECT_LT((a.getOrigin() - b.getOrigin()).length(), 1e-3f);
        EXPECT_LT(a.getRotation().angleShortestPath(b.getRotation()), 1e-3f);
    }
    // And the scene did what it should, so that the comparison means something.
    EXPECT_NEAR(vector.bodies[2]->getWorldTransform().getOrigin().y(), 2.5f, 0.02f) << "the stack stands";
    EXPECT_GT(vector.bodies[3]->getWorldTransform().getOrigin().x(), 4.3f) << "the box slid";
    EXPECT_LT(vector.bodies[3]->getLinearVelocity().length(), 0.05f) << "and friction stopped it";
    EXPECT_LE(std::abs(vector.hinge->getHingeAngle()), 0.55f) << "the hinge held its limit";
}

// The contact solver with Bullet's own setup of the contact rows.
class BulletSetup final : public ContactSolver {
protected:
    void convertContacts(btPersistentManifold** manifolds, int count, const btContactSolverInfo& info) override {
        btSequentialImpulseConstraintSolver::convertContacts(manifolds, count, info);
    }
};

TEST(ContactSolverTest, SetsUpContactRowsAsBulletDoes) {
    Scene bullet(std::make_unique<BulletSetup>());
    Scene vector(std::make_unique<ContactSolver>());
    StepBoth(bullet, vector);
    for (size_t i = 0; i < bullet.bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const btTransform& a = bullet.bodies[i]->getWorldTransform();
        const btTransform& b = vector.bodies[i]->getWorldTransform();
        EXPECT_EQ(std::memcmp(a.getOrigin().m_floats, b.getOrigin().m_floats, 3 * sizeof(float)), 0);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(std::memcmp(a.getBasis()[row].m_floats, b.getBasis()[row].m_floats, 3 * sizeof(float)), 0);
        EXPECT_EQ(std::memcmp(bullet.bodies[i]->getLinearVelocity().m_floats, vector.bodies[i]->getLinearVelocity().m_floats,
                              3 * sizeof(float)),
                  0);
    }
}

}  // namespace
