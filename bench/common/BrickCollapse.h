// The collapsing-bricks scene the physics benchmarks share: buildings of bricks blasted from
// inside, and the same scene written directly against Bullet, the reference every physics
// figure is compared with (a game step costing 1.0x this reference costs what a plain Bullet
// scene of 2,000 falling bricks costs on the same machine at the same moment).
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

namespace BrickCollapse {

constexpr float kStep = 0.02f;      // seconds
constexpr int kCollapseSteps = 50;  // one second of collapse after the blast
// A building: four walls of 5 bricks by 25 rows around a 5 m room, 500 bricks in all.
constexpr int kBricksPerRow = 5;
constexpr int kRows = 25;
constexpr int kBuildingBricks = 4 * kBricksPerRow * kRows;
const glm::vec3 kBrick{1.0f, 0.5f, 0.5f};  // metres; long side along the wall
constexpr float kBlastForce = 400.0f;      // N·s at the centre
constexpr float kBlastRadius = 8.0f;       // metres
constexpr float kBlastUp = 1.0f;           // metres the push comes from below the centre
constexpr float kSpacing = 20.0f;          // metres between building centres
constexpr float kFriction = 0.6f;

struct Brick {
    glm::vec3 position;
    bool alongX;  // wall runs along X (else along Z, turned 90 degrees)
};

// The first `count` bricks of a row of buildings four wide, standing on y = 0.
std::vector<Brick> Bricks(int count);
// The centre of the blast inside the building a brick belongs to.
glm::vec3 BlastPoint(glm::vec3 brickPosition);

// The bricks directly against Bullet: the same settings as the engine gives them (sleep
// thresholds, angular damping, averaged friction), poses written to an array as a game would
// for drawing, on a static ground box. The solver makes Bullet's ten passes a step unless told
// otherwise (the reference every figure is compared with keeps Bullet's own).
class RawBulletScene {
public:
    static constexpr int kBulletPasses = 10;
    explicit RawBulletScene(int count, int solverPasses = kBulletPasses);
    ~RawBulletScene();
    RawBulletScene(const RawBulletScene&) = delete;
    RawBulletScene& operator=(const RawBulletScene&) = delete;

    // The impulse falls off with the distance to the brick's nearest point and pushes from the
    // lowered centre towards that point, applied there.
    void Blast();
    void Step() { world_.stepSimulation(kStep, 0); }

private:
    struct Motion final : btMotionState {
        btTransform* out = nullptr;
        btTransform pose;
        void getWorldTransform(btTransform& t) const override { t = pose; }
        void setWorldTransform(const btTransform& t) override { *out = pose = t; }
    };

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btBoxShape groundShape_{btVector3(100, 0.5f, 100)};
    btBoxShape brickShape_{btVector3(kBrick.x, kBrick.y, kBrick.z) * 0.5f};
    std::unique_ptr<btCollisionObject> ground_;
    std::vector<std::unique_ptr<Motion>> motions_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btTransform> poses_;
};

// Milliseconds per step of one collapse of `count` bricks through raw Bullet: the scene is
// built and blasted untimed, then kCollapseSteps steps are timed (processor time of this
// thread, as the game's step figures are).
double RawBulletStepMs(int count);

}  // namespace BrickCollapse
