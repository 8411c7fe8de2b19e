/*
 * Lays out buildings of bricks, puts them into a bare Bullet world, pushes those near a blast
 * outwards and times the steps that follow. The layout and the blast points also feed the engine's
 * scene in physics_bench.cpp, so both sides start from the same bricks. A RawBulletScene has
 * already taken one step when its constructor returns; Blast works from the poses that step left,
 * and Step then advances the collapse.
 */
#include "BrickCollapse.h"

#include <algorithm>
#include <cmath>

#include "engine/CpuTime.h"

namespace BrickCollapse {
namespace {
glm::vec3 BuildingCenter(int b) { return {static_cast<float>(b % 4) * kSpacing, 0.0f, static_cast<float>(b / 4) * kSpacing}; }
}  // namespace

std::vector<Brick> Bricks(int count) {
    std::vector<Brick> bricks;
    const float half = kBricksPerRow * kBrick.x * 0.5f;
    // Whole buildings are laid from the ground up and the surplus is cut by the resize below: 600
    // bricks start two buildings, and the second keeps its lowest five rows of 20.
    for (int b = 0; b * kBuildingBricks < count; ++b) {
        const glm::vec3 c = BuildingCenter(b);
        for (int row = 0; row < kRows; ++row) {
            const float y = kBrick.y * (static_cast<float>(row) + 0.5f);
            for (int i = 0; i < kBricksPerRow; ++i) {
                const float along = -half + kBrick.x * (static_cast<float>(i) + 0.5f) + (row % 2 ? 0.25f : 0.0f);
                bricks.push_back({c + glm::vec3(along, y, -half), true});
                bricks.push_back({c + glm::vec3(along - 0.25f, y, half), true});
                bricks.push_back({c + glm::vec3(-half, y, along - 0.25f), false});
                bricks.push_back({c + glm::vec3(half, y, along), false});
            }
        }
    }
    bricks.resize(static_cast<size_t>(count));
    return bricks;
}

glm::vec3 BlastPoint(glm::vec3 brickPosition) {
    // Rounding finds the building only while a brick is less than half the spacing from its
    // centre: (17.5, y, 22) gives 1 + 4 * 1 = 5, centred on (20, 0, 20).
    const int b = static_cast<int>(std::lround(brickPosition.x / kSpacing)) + 4 * static_cast<int>(std::lround(brickPosition.z / kSpacing));
    return BuildingCenter(b) + glm::vec3(0.0f, 2.0f, 0.0f);
}

RawBulletScene::RawBulletScene(int count, int solverPasses) {
    // Surfaces average their friction, as in the engine (Bullet multiplies by default).
    gCalculateCombinedFrictionCallback = [](const btCollisionObject* a, const btCollisionObject* b) {
        return (a->getFriction() + b->getFriction()) * 0.5f;
    };
    world_.setGravity(btVector3(0, -9.81f, 0));
    world_.setForceUpdateAllAabbs(false);
    world_.getSolverInfo().m_numIterations = solverPasses;
    ground_ = std::make_unique<btCollisionObject>();
    ground_->setCollisionShape(&groundShape_);
    ground_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(30, -0.5f, 30)));
    ground_->setFriction(kFriction);
    ground_->setActivationState(ISLAND_SLEEPING);
    world_.addCollisionObject(ground_.get());
    brickShape_.setMargin(std::min(0.04f, 0.25f * kBrick.y * 0.5f));
    btVector3 inertia;
    brickShape_.calculateLocalInertia(1.0f, inertia);
    const std::vector<Brick> bricks = Bricks(count);
    // Sized before the loop because each Motion keeps a pointer into this array; growing it later
    // would leave those pointers dangling.
    poses_.resize(bricks.size());
    // Bullet scales spin by (1 - damping)^step, so this value (about 0.049) makes each step divide
    // it by 1 + 0.05 * kStep, that is by 1.001.
    const float angularDamping = 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep);
    for (size_t i = 0; i < bricks.size(); ++i) {
        auto motion = std::make_unique<Motion>();
        motion->out = &poses_[i];
        const btQuaternion turn = bricks[i].alongX ? btQuaternion::getIdentity() : btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI);
        motion->pose = btTransform(turn, btVector3(bricks[i].position.x, bricks[i].position.y, bricks[i].position.z));
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, motion.get(), &brickShape_, inertia);
        info.m_friction = kFriction;
        info.m_linearSleepingThreshold = 0.2f;
        info.m_angularSleepingThreshold = 0.25f;
        info.m_angularDamping = angularDamping;
        auto body = std::make_unique<btRigidBody>(info);
        world_.addRigidBody(body.get());
        motions_.push_back(std::move(motion));
        bodies_.push_back(std::move(body));
    }
    // With zero substeps allowed, Bullet takes one step of exactly kStep. Taking it here keeps the
    // first contact search out of the timed steps.
    world_.stepSimulation(kStep, 0);
}

RawBulletScene::~RawBulletScene() {
    // Members are destroyed in reverse order, bodies before the world, so the world must let go of
    // them first.
    for (auto& body : bodies_) world_.removeRigidBody(body.get());
    world_.removeCollisionObject(ground_.get());
}

void RawBulletScene::Blast() {
    const btVector3 half = brickShape_.getHalfExtentsWithMargin();
    for (auto& body : bodies_) {
        const btTransform& pose = body->getWorldTransform();
        const glm::vec3 at = BlastPoint({pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z()});
        const btVector3 blast(at.x, at.y, at.z);
        // The blast point, clamped to the box in the brick's own axes, is the brick's nearest
        // point. For a brick at (0, 2.25, -2.5) and a blast at (0, 2, 0) that is (0, 2, -2.25): d
        // is 2.25 and the impulse 400 * (1 - 2.25 / 8) = 287.5.
        btVector3 local = pose.invXform(blast);
        local.setMax(-half);
        local.setMin(half);
        const btVector3 nearest = pose(local);
        const float d = (nearest - blast).length();
        if (d > kBlastRadius) continue;
        const btVector3 dir = (nearest - (blast - btVector3(0, kBlastUp, 0))).normalized();
        body->applyImpulse(dir * (kBlastForce * (1.0f - d / kBlastRadius)), nearest - body->getCenterOfMassPosition());
        // An impulse alone does not wake a sleeping body in Bullet.
        body->activate(true);
    }
}

double RawBulletStepMs(int count) {
    auto scene = std::make_unique<RawBulletScene>(count);
    scene->Blast();
    const double start = CpuTime::ThreadMs();
    for (int i = 0; i < kCollapseSteps; ++i) scene->Step();
    return (CpuTime::ThreadMs() - start) / kCollapseSteps;
}

}  // namespace BrickCollapse
