// Rigid bodies: force modes, explosions, spin limits, sleeping and the kinematic switch,
// compounds, the transform sync and refused calls.
#include "PhysicsFixture.h"

#include <cmath>
#include <limits>

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/physics/HingeJoint.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Free-floating 2 kg bodies, one per mode, each given 4 units along X once.
TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step
    };
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * 0.02f},
        {ForceMode::Acceleration, 4.0f * 0.02f},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Rigidbody* rb = Ball("B" + std::to_string(i), {10.0f * i, 0, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
        rb->SetMass(2.0f);
        rb->SetUseGravity(false);
        rb->SetAngularDrag(0.0f);
        bodies.push_back(rb);
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) bodies[i]->AddForce({4, 0, 0}, cases[i].mode);
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-4f);
    }
    Steps(1);  // a force lasts one step only
    EXPECT_NEAR(bodies[0]->velocity().x, cases[0].expected, 1e-4f);
}

TEST_F(PhysicsTest, ExplosionForceFallsOffAndSpins) {
    struct Case {
        const char* name;
        glm::vec3 at;      // body position; the blast is at the origin
        float radius;
        float upwards;
        float expectedSpeed;  // m/s of a 1 kg body after a 10 N·s blast
    };
    // The nearest point of a 1 m ball at x = 5.5 is 5 m from the blast.
    const Case cases[] = {
        {"half way", {5.5f, 0, 0}, 10.0f, 0.0f, 5.0f},
        {"beyond the radius", {12.0f, 0, 0}, 10.0f, 0.0f, 0.0f},
        {"radius zero is full force", {5.5f, 0, 0}, 0.0f, 0.0f, 10.0f},
        {"touching the blast", {0.5f, 0, 0}, 10.0f, 0.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = Ball("B", c.at, BodyKind::Dynamic)->GetComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->AddExplosionForce(10.0f, {0, 0, 0}, c.radius, c.upwards, ForceMode::Impulse);
        EXPECT_NEAR(glm::length(rb->velocity()), c.expectedSpeed, 1e-3f);
        if (c.expectedSpeed > 0) {
            EXPECT_NEAR(glm::normalize(rb->velocity()).x, 1.0f, 1e-4f);
        }
        Destroy(rb->gameObject());
        Steps(1);
    }

    // Lowered by 2 m, the push points up towards the nearest point (5, 0, 0) and, applied there
    // on a box, off its centre of mass, it spins the box.
    Rigidbody* box = Box("Box", {5.5f, 0, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    box->SetUseGravity(false);
    box->AddExplosionForce(10.0f, {0, 0, 0}, 10.0f, 2.0f, ForceMode::Impulse);
    const glm::vec3 v = box->velocity();
    EXPECT_NEAR(glm::length(v), 5.0f, 1e-3f);
    EXPECT_NEAR(v.y / v.x, 2.0f / 5.0f, 1e-3f);
    EXPECT_GT(glm::length(box->angularVelocity()), 0.1f);
    EXPECT_NEAR(box->angularVelocity().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, MaxAngularVelocityLimitsSpin) {
    Rigidbody* a = Box("A", {0, 0, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    Rigidbody* b = Box("B", {5, 0, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(a->maxAngularVelocity(), 7.0f);
    b->SetMaxAngularVelocity(0.0f);
    for (Rigidbody* rb : {a, b}) {
        rb->SetUseGravity(false);
        rb->AddTorque({0, 100, 0}, ForceMode::Impulse);
    }
    Steps(2);
    EXPECT_NEAR(glm::length(a->angularVelocity()), 7.0f, 0.02f);  // less a step of angular drag
    EXPECT_EQ(b->angularVelocity(), glm::vec3(0.0f));
    EXPECT_LT(Math::Angle(b->rotation(), Math::identity), 1e-3f);
}

TEST_F(PhysicsTest, KinematicSwitchStopsAndReleases) {
    Box("Ground", {0, -0.5f, 0}, BodyKind::None, {20, 1, 20});
    Rigidbody* rb = Box("Box", {0, 5, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    Steps(10);
    EXPECT_LT(rb->velocity().y, -1.0f);
    rb->SetIsKinematic(true);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    const float held = rb->position().y;
    Steps(10);
    EXPECT_EQ(rb->position().y, held);
    EXPECT_TRUE(rb->IsSleeping());
    rb->SetIsKinematic(false);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    EXPECT_LT(rb->position().y, held - 0.05f);

    // It comes to rest on the ground and sleeps; made kinematic and dynamic again it wakes.
    Steps(300);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
    EXPECT_TRUE(rb->IsSleeping());
    rb->SetIsKinematic(true);
    rb->SetIsKinematic(false);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(PhysicsTest, SleepWakeAndStatistics) {
    Box("Ground", {0, -0.5f, 0}, BodyKind::None, {20, 1, 20});
    Rigidbody* a = Box("A", {0, 0.5f, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    Box("K", {5, 0.5f, 0}, BodyKind::Kinematic);
    Steps(2);
    PhysicsStats s = world.physics().stats();
    EXPECT_EQ(s.bodies, 2);
    EXPECT_EQ(s.kinematic, 1);
    EXPECT_EQ(s.awake, 1);
    EXPECT_GT(s.stepP99Ms, 0.0);
    EXPECT_LE(s.stepP50Ms, s.stepP99Ms);
    a->Sleep();
    EXPECT_TRUE(a->IsSleeping());
    Steps(1);
    EXPECT_EQ(world.physics().stats().awake, 0);
    a->WakeUp();
    EXPECT_FALSE(a->IsSleeping());
    a->AddForce({0, 500, 0}, ForceMode::Impulse);
    Steps(1);
    EXPECT_GT(a->position().y, 1.0f);
    EXPECT_EQ(world.physics().stats().awake, 1);
}

// Two child colliders fall as one body, and the body writes its pose back to the transform.
TEST_F(PhysicsTest, ChildCollidersFormOneCompound) {
    Box("Ground", {0, -0.5f, 0}, BodyKind::None, {20, 1, 20});
    GameObject* cart = GameObject::Create("Cart");
    cart->transform()->SetPosition({0, 3, 0});
    cart->AddComponent<EventLog>()->journal = &journal;
    for (int i = 0; i < 2; ++i) {
        GameObject* wheel = GameObject::Create("Wheel" + std::to_string(i), cart->transform());
        wheel->transform()->SetLocalPosition({i ? 1.0f : -1.0f, 0, 0});
        wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
        wheel->AddComponent<EventLog>()->journal = &journal;
    }
    cart->AddComponent<Rigidbody>();  // added last: the wheels were static until now
    Steps(100);
    EXPECT_NEAR(cart->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(cart->transform()->Find("Wheel1")->position().x - cart->transform()->Find("Wheel0")->position().x, 2.0f, 1e-3f);
    EXPECT_TRUE(Logged("Wheel0.Collision(Ground)"));
    EXPECT_TRUE(Logged("Wheel1.Collision(Ground)"));
    EXPECT_EQ(Count("Cart.Collision(Ground)"), 2);  // once per wheel
    EXPECT_EQ(world.physics().stats().bodies, 1);

    // Without the body the wheels stay where they are, static.
    Destroy(cart->GetComponent<Rigidbody>());
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wheel1");
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(PhysicsTest, MovingATransformTeleportsItsBody) {
    Rigidbody* rb = Box("Box", {0, 0, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().x, 0.02f, 1e-5f);
    rb->transform()->SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 10.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, BadCallsAreRefusedAndChangeNothing) {
    Rigidbody* rb = Box("Box", {0, 0, 0}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* other = Box("Other", {5, 0, 0}, BodyKind::Dynamic);
    auto* joint = rb->gameObject()->AddComponent<HingeJoint>();
    Steps(1);
    const glm::vec3 nan(kNaN, 0, 0), inf(0, kInf, 0);
    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const Case cases[] = {
        {"velocity", [&] { rb->SetVelocity(nan); }},
        {"angular velocity", [&] { rb->SetAngularVelocity(inf); }},
        {"position", [&] { rb->SetPosition(nan); }},
        {"rotation", [&] { rb->SetRotation(glm::quat(kNaN, 0, 0, 0)); }},
        {"force", [&] { rb->AddForce(inf); }},
        {"torque", [&] { rb->AddTorque(nan, ForceMode::Impulse); }},
        {"force at position", [&] { rb->AddForceAtPosition({1, 0, 0}, nan); }},
        {"explosion", [&] { rb->AddExplosionForce(kNaN, {0, 0, 0}, 5); }},
        {"explosion radius", [&] { rb->AddExplosionForce(10, {0, 0, 0}, -1); }},
        {"mass", [&] { rb->SetMass(-1); }},
        {"zero mass", [&] { rb->SetMass(0); }},
        {"max angular velocity", [&] { rb->SetMaxAngularVelocity(-2); }},
        {"sphere radius", [&] { other->AddComponent<SphereCollider>()->SetRadius(-1); }},
        {"box size", [&] { rb->GetComponent<BoxCollider>()->SetSize({1, -1, 1}); }},
        {"overlap radius", [&] { Physics::OverlapSphere({0, 0, 0}, -1); }},
        {"ray direction", [&] { Physics::Raycast({0, 0, 0}, {0, 0, 0}); }},
        {"gravity", [&] { Physics::SetGravity(inf); }},
        {"layer", [&] { Physics::IgnoreLayerCollision(3, 40); }},
        {"joint to a destroyed body",
         [&] {
             Destroy(other);
             joint->SetConnectedBody(other->GetComponent<Rigidbody>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        c.call();
        EXPECT_EQ(log.Errors().size(), 1u);
    }
    Steps(1);
    EXPECT_EQ(rb->position(), glm::vec3(0.0f));
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(rb->mass(), 1.0f);
    EXPECT_EQ(rb->GetComponent<BoxCollider>()->size(), glm::vec3(1.0f));
    EXPECT_EQ(joint->connectedBody(), nullptr);
    EXPECT_EQ(Physics::gravity(), glm::vec3(0, -9.81f, 0));
}

}  // namespace

namespace {

// A segment of a standing building comes loose: it meets its kinematic neighbours and the
// ground at once (those pairs did not exist while it was kinematic) and rests on the ground.
TEST_F(PhysicsTest, LoosenedSegmentMeetsItsNeighbours) {
    Box("Ground", {0, -0.5f, 0}, BodyKind::None, {20, 1, 20});
    Rigidbody* lower = Box("Lower", {0, 0.5f, 0}, BodyKind::Kinematic)->GetComponent<Rigidbody>();
    Box("Side", {1.0f, 0.5f, 0}, BodyKind::Kinematic);
    Steps(1);  // just placed: the broadphase still counts them as moving
    ASSERT_TRUE(journal.empty());
    lower->SetIsKinematic(false);
    lower->SetUseGravity(false);  // stays where it is, touching both
    Steps(2);
    EXPECT_TRUE(Logged("Lower.Collision(Ground)"));
    EXPECT_TRUE(Logged("Lower.Collision(Side)"));
    EXPECT_EQ(world.physics().stats().kinematic, 1);
    lower->SetUseGravity(true);
    Steps(50);
    EXPECT_NEAR(lower->position().y, 0.5f, 0.02f);
}

}  // namespace

namespace {

// A car slides on wheels of a frictionless material; cleared, the wheels grip and it stops.
TEST_F(PhysicsTest, MaterialSetAndClearedChangesGrip) {
    Box("Road", {0, -0.5f, 0}, BodyKind::None, {200, 1, 20});
    GameObject* car = Box("Car", {0, 0.5f, 0}, BodyKind::Dynamic, {2, 1, 1});
    auto ice = std::make_shared<PhysicMaterial>();
    ice->dynamicFriction = ice->staticFriction = 0.0f;
    ice->frictionCombine = PhysicMaterialCombine::Minimum;
    auto* wheels = car->GetComponent<BoxCollider>();
    wheels->SetMaterial(ice);
    Rigidbody* rb = car->GetComponent<Rigidbody>();
    Steps(5);
    rb->SetVelocity({8, 0, 0});
    Steps(25);
    EXPECT_NEAR(rb->velocity().x, 8.0f, 0.05f);
    wheels->SetMaterial(nullptr);
    EXPECT_EQ(wheels->material(), nullptr);
    Steps(100);  // 0.6 × g slows it by about 6 m/s every second
    EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
}

// A collider leaving a compound leaves the body with the rest; bounds follow the shape.
TEST_F(PhysicsTest, CompoundLosesAPartAtRunTime) {
    GameObject* plane = GameObject::Create("Plane");
    plane->AddComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* wing = GameObject::Create("Wing", plane->transform());
    wing->transform()->SetLocalPosition({3, 0, 0});
    auto* wingBox = wing->AddComponent<BoxCollider>();
    wingBox->SetSize({4, 0.2f, 1});
    plane->AddComponent<SphereCollider>();
    Steps(1);
    const Bounds b = wingBox->bounds();
    EXPECT_NEAR(b.min().x, 1.0f, 1e-4f);
    EXPECT_NEAR(b.max().x, 5.0f, 1e-4f);
    EXPECT_NEAR(b.size().y, 0.2f, 1e-4f);
    EXPECT_TRUE(Physics::Raycast({4, 5, 0}, {0, -1, 0}));
    Destroy(wingBox);
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({4, 5, 0}, {0, -1, 0}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, plane->GetComponent<Rigidbody>());
}

}  // namespace
