// Boxes against boxes: the contacts agree with Bullet's own box test on the shapes a collapse
// is made of, and boxes resting on boxes come to rest where they should, without sinking or
// trembling.
#include "PhysicsFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/Random.h"
#include "engine/physics/BoxBoxAlgorithm.h"

namespace {

struct Point {
    btVector3 normalOnB, onB;
    btScalar distance;
};

struct Points final : btDiscreteCollisionDetectorInterface::Result {
    std::vector<Point> points;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& onB, btScalar distance) override {
        points.push_back({normal, onB, distance});
    }
    const Point* Deepest() const {
        const auto at = std::min_element(points.begin(), points.end(),
                                         [](const Point& x, const Point& y) { return x.distance < y.distance; });
        return at == points.end() ? nullptr : &*at;
    }
};

// How far a point lies outside a box (0 inside).
btScalar Outside(const btBoxShape& box, const btTransform& pose, const btVector3& point) {
    const btVector3 local = pose.invXform(point);
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar outside = 0.0f;
    for (int k = 0; k < 3; ++k) outside = std::max(outside, std::abs(local[k]) - half[k]);
    return outside;
}

btTransform RandomPose(const btVector3& around, btScalar spread) {
    const btVector3 axis(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
    const btQuaternion turn = axis.length2() > 1e-4f ? btQuaternion(axis.normalized(), Random::Range(-3.14f, 3.14f))
                                                      : btQuaternion::getIdentity();
    return btTransform(turn, around + btVector3(Random::Range(-spread, spread), Random::Range(-spread, spread),
                                                Random::Range(-spread, spread)));
}

}  // namespace

// Cubes, wall panels, floor slabs and panes, at random poses around each other (one in five
// turned as the first is): where Bullet's test finds the boxes touching, this one does too, as
// deep and along the same normal; each of its points lies on the second box, and each point of
// a face's contact has its partner on the first.
TEST(BoxBoxTest, FindsTheContactsOfBulletsBoxTest) {
    const btBoxShape shapes[] = {btBoxShape({0.5f, 0.5f, 0.5f}), btBoxShape({1.5f, 1.4f, 0.1f}),
                                 btBoxShape({3.0f, 0.15f, 3.0f}), btBoxShape({0.75f, 0.75f, 0.025f})};
    Random::InitState(20);
    int touching = 0, apart = 0, separatingAxis = -1;
    for (int n = 0; n < 4000; ++n) {
        const btBoxShape& a = shapes[n % 4];
        const btBoxShape& b = shapes[(n / 4) % 4];
        btTransform poseA = RandomPose({0, 0, 0}, 0.0f);
        btTransform poseB = RandomPose({0, 0, 0}, 2.5f);
        if (n % 5 == 0) {
            // Turned alike, or a quarter turn apart, as cars in a queue and slabs in a pile are:
            // their edges are parallel, where rounding must not part boxes that overlap.
            const btScalar quarterTurns = static_cast<btScalar>((n / 5) % 2);
            poseB.setRotation(poseA.getRotation() * btQuaternion(btVector3(0, 1, 0), quarterTurns * SIMD_HALF_PI));
        }
        Points bullet, ours;
        btDiscreteCollisionDetectorInterface::ClosestPointInput input;
        input.m_transformA = poseA;
        input.m_transformB = poseB;
        btBoxBoxDetector(&a, &b).getClosestPoints(input, bullet, nullptr);
        // The axis that parted the pair before comes from the pair before: any stale axis must
        // leave the answer as it is. Asked again, with the axis this pair left, it must answer the same.
        BoxBoxAlgorithm::Collide(a, poseA, b, poseB, separatingAxis, ours);
        Points again;
        BoxBoxAlgorithm::Collide(a, poseA, b, poseB, separatingAxis, again);
        SCOPED_TRACE("pair " + std::to_string(n));
        ASSERT_EQ(bullet.points.empty(), ours.points.empty());
        ASSERT_EQ(again.points.size(), ours.points.size());
        for (size_t k = 0; k < ours.points.size(); ++k) EXPECT_EQ(again.points[k].onB, ours.points[k].onB);
        if (ours.points.empty()) {
            ++apart;
            continue;
        }
        ++touching;
        ASSERT_LE(ours.points.size(), 4u);
        const Point& deepest = *ours.Deepest();
        EXPECT_NEAR(deepest.distance, bullet.Deepest()->distance, 1e-3f);
        EXPECT_GT(deepest.normalOnB.dot(bullet.points[0].normalOnB), 0.999f);
        for (const Point& p : ours.points) {
            EXPECT_LE(p.distance, 0.0f);
            EXPECT_LT(Outside(b, poseB, p.onB), 1e-3f) << "on the second box";
            // A single point may be two edges', whose lines can meet off the first box's edge.
            if (ours.points.size() > 1) {
                EXPECT_LT(Outside(a, poseA, p.onB + p.normalOnB * p.distance), 1e-3f) << "its partner on the first";
            }
        }
    }
    EXPECT_GT(touching, 1000);
    EXPECT_GT(apart, 1000);
}

struct StackCase {
    const char* name;
    glm::vec3 baseSize, topSize;
    float yaw, tilt;         // the top box turned about y, then tipped about x (degrees)
    float drop;              // let go this far above its resting height
    float restY;             // where the top box's centre comes to rest
};

// A box let go over a static one: a crate on a crate, a wall panel standing on a floor slab, a
// slab turned across another, a crate tipped onto its edge that falls flat on its face.
TEST_F(PhysicsTest, BoxesComeToRestOnBoxesWithoutSinkingOrTrembling) {
    const StackCase cases[] = {
        {"crate on a crate", {1, 1, 1}, {1, 1, 1}, 0, 0, 0.05f, 1.0f},
        {"panel standing on a slab", {6, 0.3f, 6}, {3, 2.8f, 0.2f}, 30, 0, 0.05f, 0.15f + 1.4f},
        {"slab turned across a slab", {6, 0.3f, 6}, {5, 0.3f, 5}, 45, 0, 0.1f, 0.3f},
        {"crate tipped onto its edge", {6, 0.3f, 6}, {1, 1, 1}, 0, 30, 0.3f, 0.15f + 0.5f},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.name);
        World scene;
        Box("Base", {0, 0, 0}, BodyKind::None, c.baseSize);
        GameObject* top = Box("Top", {0.2f, c.restY + c.drop, -0.1f}, BodyKind::Dynamic, c.topSize);
        top->transform()->SetRotation(glm::angleAxis(glm::radians(c.tilt), glm::vec3(1, 0, 0)) *
                                      glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
        Rigidbody* body = top->GetComponent<Rigidbody>();
        for (int i = 0; i < 150; ++i) scene.Step(0.02f);
        const float wander = Wander(scene, *body, 150);
        EXPECT_NEAR(body->position().y, c.restY, 0.02f);
        EXPECT_LT(wander, 0.003f);
        EXPECT_TRUE(body->IsSleeping());
    }
}

// Crates stacked on the ground stand as a column: each rests a crate's height above the one
// below and straight over it, and the column as a whole stays where it was built. (A column
// creeps a few millimetres sideways as the solver's passes settle it, more with the rounding of
// some processors than others; one that leans or topples moves by tens of centimetres.)
TEST_F(PhysicsTest, AColumnOfCratesStands) {
    Box("Ground", {0, -0.5f, 0}, BodyKind::None, {20, 1, 20});
    constexpr int kCrates = 5;
    std::vector<Rigidbody*> crates;
    for (int i = 0; i < kCrates; ++i)
        crates.push_back(Box("Crate" + std::to_string(i), {0, 0.5f + 1.01f * static_cast<float>(i), 0}, BodyKind::Dynamic)
                             ->GetComponent<Rigidbody>());
    Steps(300);
    glm::vec3 below(0.0f);
    for (int i = 0; i < kCrates; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 at = crates[static_cast<size_t>(i)]->position();
        EXPECT_NEAR(at.y, 0.5f + static_cast<float>(i), 0.03f);
        EXPECT_LT(glm::length(glm::vec2(at.x - below.x, at.z - below.z)), 0.01f) << "straight over the one below";
        EXPECT_LT(glm::length(glm::vec2(at.x, at.z)), 0.05f) << "where the column was built";
        EXPECT_TRUE(crates[static_cast<size_t>(i)]->IsSleeping());
        below = at;
    }
}

// A pair makes its manifold at its first contact point, not when the bounds of its boxes meet:
// a crate turned an eighth round on the ground and one beside it on the diagonal overlap in their
// bounds without touching, and hold no manifold of their own until one is pushed against the other.
TEST_F(PhysicsTest, OnlyTouchingPairsHoldAManifold) {
    Box("Ground", {0, -0.5f, 0}, BodyKind::None, {20, 1, 20});
    Box("Turned", {0, 0.5f, 0}, BodyKind::Dynamic)->transform()->SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    GameObject* beside = Box("Beside", {1, 0.5f, 1}, BodyKind::Dynamic);  // 0.2 m off the turned one's side
    Steps(20);
    EXPECT_EQ(world.physics().stats().manifolds, 2) << "each crate with the ground";
    beside->GetComponent<Rigidbody>()->AddForce({-4, 0, -4}, ForceMode::VelocityChange);
    Steps(10);
    EXPECT_EQ(world.physics().stats().manifolds, 3) << "and the crates with each other";
}
