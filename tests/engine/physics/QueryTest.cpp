// Raycasts and sphere overlaps: masks, trigger modes, exact surfaces, compounds, layers.
#include "PhysicsFixture.h"

#include "engine/Bounds.h"
#include "engine/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

namespace {

// Keeps the order and any repeats of the query result, so comparing with a list of names also
// checks the order of the colliders and that none is reported twice. An empty result gives an
// empty list.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* c : colliders) names.push_back(c->gameObject()->name());
    return names;
}

TEST_F(PhysicsTest, RaycastReportsTheNearestHit) {
    // Boxes are 1 m wide unless told otherwise, so the near face of this one is at z = 4.5, the
    // distance expected below.
    Box("Near", {0, 0, 5}, BodyKind::None);
    Box("Far", {0, 0, 9}, BodyKind::Dynamic);
    RaycastHit hit;
    // The direction has length 2 on purpose: the distance must still come back as 4.5 m and not as
    // 2.25 lengths of the direction.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // BodyKind::None adds no Rigidbody, so the hit has no body to name and its transform is that
    // of the collider's own object.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform->gameObject()->name(), "Near");

    // The two lengths bracket the face at 4.5 m: one ray stops 10 cm short of it, the other ends
    // inside the box.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    // From far away, unlimited, the hit is as precise as from near.
    ASSERT_TRUE(Physics::Raycast({0, 0, -900}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 904.5f, 1e-2f);
}

TEST_F(PhysicsTest, RaycastHonoursMasksAndTriggerModes) {
    // Three boxes in a row along the ray, the trigger nearest, on layers 0, 8 and 9. Whatever the
    // mask and the trigger mode let through first is the name to expect.
    Box("Zone", {0, 0, 3}, BodyKind::None, glm::vec3(1), true, 0);
    Box("Wall", {0, 0, 6}, BodyKind::None, glm::vec3(1), false, 8);
    Box("Crate", {0, 0, 9}, BodyKind::Dynamic, glm::vec3(1), false, 9);
    struct Case {
        // Bit n lets layer n through; -1 has all bits set and 0 has none.
        int32_t mask;
        QueryTriggerInteraction triggers;
        // Matters for the UseGlobal rows. The Ignore row sets it to true and one Collide row to
        // false, to show that an explicit mode wins over the global setting.
        bool globalHitsTriggers;
        const char* expected;  // nullptr: no hit
    };
    const Case cases[] = {
        {-1, QueryTriggerInteraction::UseGlobal, true, "Zone"},
        {-1, QueryTriggerInteraction::UseGlobal, false, "Wall"},
        {-1, QueryTriggerInteraction::Ignore, true, "Wall"},
        {-1, QueryTriggerInteraction::Collide, false, "Zone"},
        {1 << 9, QueryTriggerInteraction::Collide, true, "Crate"},
        {(1 << 8) | (1 << 9), QueryTriggerInteraction::UseGlobal, true, "Wall"},
        {1 << 4, QueryTriggerInteraction::Collide, true, nullptr},
        {0, QueryTriggerInteraction::Collide, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + " " + std::to_string(static_cast<int>(c.triggers)) + " " +
                     std::to_string(c.globalHitsTriggers));
        // The setting outlives a single query, so each row sets it anew before casting.
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, c.mask, c.triggers);
        // Stops the test on a mismatch, so a null expected name never reaches the comparison
        // below.
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) {
            EXPECT_EQ(hit.collider->gameObject()->name(), c.expected);
        }
    }
}

// An unlimited ray ends where it leaves the box around the world; an almost zero component of
// its direction must not push that exit out to 1e11 m, from inside the box or from outside.
TEST(RayExitTest, NearestFarFaceOverTheAxesTheRayMovesAlong) {
    // The box reaches 32 m either way in x and z, and from 0 to 20 in y.
    const Bounds box = Bounds::FromMinMax({-32, 0, -32}, {32, 20, 32});
    struct Case {
        glm::vec3 origin, direction;
        // Distance to where the ray leaves the box, not to where it enters: from y = 100 straight
        // down it is 100, the floor, and not 80, the top. From x = -90 along +x it is 90 + 32 =
        // 122.
        float exit;  // < 0: the ray misses the box
    };
    // The climb from y = 5 to 20 is 15, which at a slope of 0.866 takes about 17.32 m. By then z
    // has moved only 8.66 m, so the top is reached well before a side. Dividing 32 by the tiny x
    // component instead gives about 1.5e11.
    const float tilted = 15.0f / 0.8660254f;  // up through the top from y = 5 at 60 degrees
    const Case cases[] = {
        {{0, 5, 0}, {0, 1, 0}, 15},
        {{0, 5, 0}, {-2.2e-10f, 0.8660254f, 0.5f}, tilted},
        {{0, 5, 0}, {2.2e-10f, 0.8660254f, -0.5f}, tilted},
        {{0, 5, 0}, {1e-40f, -1, 0}, 5},  // a subnormal component
        {{0, 5, 0}, {1e-9f, -1, -1e-12f}, 5},
        {{32, 5, 0}, {1, 0, 0}, 0},  // on a face, leaving
        {{0, 100, 0}, {0, -1, 0}, 100},  // from above the box, into it
        {{0, 100, 0}, {1e-12f, -1, 0}, 100},
        {{-90, 5, 0}, {1, 1e-10f, 0}, 122},
        {{0, 100, 0}, {0, 1, 1e-10f}, -1},  // the box is behind the origin
        {{100, 10, 0}, {0, 0, 1}, -1},      // parallel to the box, beside it
        {{50, 10, 0}, {1, 0, 1}, -1},       // past a corner
        {{50, 30, 0}, {-1, -1e-10f, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.origin.x << "," << c.origin.y << "," << c.origin.z << " along "
                                        << c.direction.x << "," << c.direction.y << "," << c.direction.z);
        float exit = -1.0f;
        const bool hits = box.RayExit(Ray(c.origin, c.direction), exit);
        // An exit of 0 still counts as a hit: the origin on a face, heading out, is that case.
        ASSERT_EQ(hits, c.exit >= 0.0f);
        if (hits) {
            EXPECT_NEAR(exit, c.exit, 1e-3f);
        }
    }
}

TEST_F(PhysicsTest, QueriesDefaultToHittingTriggers) { EXPECT_TRUE(Physics::queriesHitTriggers()); }

// No step runs between the layer change and the rays, so a layer remembered from the last step
// would fail here. The old mask must miss and the new one hit.
TEST_F(PhysicsTest, LayerChangesReachQueriesAtOnce) {
    GameObject* wall = Box("Wall", {0, 0, 3}, BodyKind::None);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, 1 << 0));
    wall->SetLayer(5);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, 1 << 0));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, Physics::Infinity, 1 << 5));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 3}, 1, 1 << 5)), std::vector<std::string>{"Wall"});
}

// A body's colliders on other layers are filtered one by one.
TEST_F(PhysicsTest, CompoundChildrenAreHitOneByOne) {
    GameObject* plane = GameObject::Create("Plane");
    // The body sits on the parent, which has no collider; the children have colliders and no body
    // of their own.
    plane->AddComponent<Rigidbody>()->SetIsKinematic(true);
    for (int i = 0; i < 2; ++i) {
        GameObject* part = GameObject::Create(i ? "Wing" : "Body", plane->transform());
        part->transform()->SetLocalPosition({0, 0, 3.0f + 3.0f * i});
        part->SetLayer(i ? 13 : 14);
        part->AddComponent<BoxCollider>();
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Body");
    // The collider is the child's, but body and transform are those of the parent that owns the
    // Rigidbody.
    EXPECT_EQ(hit.rigidbody, plane->GetComponent<Rigidbody>());
    EXPECT_EQ(hit.transform, plane->transform());
    // Body is nearer but on layer 14, so the ray must go on through it to its sibling at z = 6,
    // whose near face is at 5.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, Physics::Infinity, 1 << 13));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wing");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // The sphere spans z from 2.5 to 6.5 and reaches both parts, so it is the mask alone that
    // drops Body.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 4.5f}, 2, 1 << 13)), std::vector<std::string>{"Wing"});
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 4.5f}, 2)), (std::vector<std::string>{"Body", "Wing"}));
}

// The sphere reaches exactly to a face, an edge and a corner of a turned box, and is fully inside
// another one: all count. Just short of them does not.
TEST_F(PhysicsTest, OverlapSphereIsExactAtABoxSurface) {
    // Half sizes are 1, 2 and 3, which the local surface points below rely on. Turning it makes
    // its axis-aligned bounds larger than the box itself, so a test against bounds would report
    // too much.
    GameObject* box = Box("Box", {10, 0, 0}, BodyKind::None, {2, 4, 6});
    box->transform()->SetRotation(Math::AngleAxis(30, Math::up));
    Box("Big", {-20, 0, 0}, BodyKind::Kinematic, glm::vec3(10));
    const glm::quat r = box->transform()->rotation();
    const glm::vec3 c = box->transform()->position();
    struct Case {
        const char* name;
        glm::vec3 surfacePoint;  // box-local
        glm::vec3 outward;       // box-local unit
    };
    // At the edge and the corner the outward direction is diagonal, so the nearest point of the
    // box is that very edge or corner. For the corner the centre lies 1.5 / √3 = 0.87 m out along
    // each axis; a test that merely grew the box by the radius would still accept it at 1.499.
    const Case cases[] = {
        {"face", {1, 0, 0}, {1, 0, 0}},
        {"edge", {1, 2, 0}, glm::normalize(glm::vec3(1, 1, 0))},
        {"corner", {1, 2, 3}, glm::normalize(glm::vec3(1, 1, 1))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const float radius = 1.5f;
        // Built in the box's own space and then turned and moved into the world, which puts the
        // centre exactly one radius from the surface.
        const glm::vec3 center = c + r * (k.surfacePoint + k.outward * radius);
        EXPECT_EQ(Names(Physics::OverlapSphere(center, radius)), std::vector<std::string>{"Box"});
        EXPECT_TRUE(Physics::OverlapSphere(center, radius - 1e-3f).empty());
    }
    // The centre is 5 m from the nearest face, so measuring the distance to the surface alone
    // would miss this one.
    EXPECT_EQ(Names(Physics::OverlapSphere({-20, 0, 0}, 0.1f)), std::vector<std::string>{"Big"});
}

TEST_F(PhysicsTest, OverlapSphereTestsEveryShapeExactly) {
    // The three shapes stand 10 m apart, so a sphere below can reach one of them at most and a
    // non-empty result is enough to tell.
    Ball("Ball", {0, 0, 0}, BodyKind::None, 1.0f);
    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition({10, 0, 0});
    auto* capsule = pill->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(4.0f);  // caps' centres at y = ±1.5
    GameObject* rock = GameObject::Create("Rock");
    rock->transform()->SetPosition({20, 0, 0});
    auto mesh = std::make_shared<Mesh>();
    // The eight corners of a 2 m cube, with no triangles set: the convex shape has to come from
    // the points.
    mesh->SetVertices({{-1, -1, -1}, {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}});
    auto* hull = rock->AddComponent<MeshCollider>();
    hull->SetConvex(true);
    hull->SetSharedMesh(mesh);
    struct Case {
        glm::vec3 center;
        float radius;
        bool overlaps;
    };
    // Radii bracket the gap to each surface. The capsule's top is at 1.5 + 0.5 = 2, so 0.5 m from
    // y = 2.5; its side is at x = 10.5, so 0.3 m from 10.8. The hull's face at x = 21 is 2 m from
    // 23, with a wider bracket to leave room for the margin.
    const Case cases[] = {
        {{2.5f, 0, 0}, 1.49f, false},  {{2.5f, 0, 0}, 1.51f, true},    // sphere: 1.5 apart
        {{10, 2.5f, 0}, 0.49f, false}, {{10, 2.5f, 0}, 0.51f, true},   // capsule cap
        {{10.8f, 0, 0}, 0.29f, false}, {{10.8f, 0, 0}, 0.31f, true},   // capsule side
        {{23, 0, 0}, 1.9f, false},     {{23, 0, 0}, 2.05f, true},      // hull face (1 cm margin)
        {{20, 0, 0}, 0.1f, true},                                       // inside the hull
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.center.x) + "," + std::to_string(k.center.y) + " r " + std::to_string(k.radius));
        EXPECT_EQ(!Physics::OverlapSphere(k.center, k.radius).empty(), k.overlaps);
    }
}

TEST_F(PhysicsTest, OverlapSphereOrderIsStableAndHonoursMasks) {
    // Odd boxes have dynamic bodies and even ones none, so results grouped by kind of body would
    // not come out in the order expected below. B4 is a trigger and B5 is on layer 3.
    for (int i = 0; i < 6; ++i)
        Box("B" + std::to_string(i), {static_cast<float>((i * 7) % 6) - 2.5f, 0, 0}, i % 2 ? BodyKind::Dynamic : BodyKind::None,
            glm::vec3(0.5f), i == 4, i == 5 ? 3 : 0);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 10)), (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4", "B5"}));
    // The mask drops B5 and the trigger mode drops B4.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 10, 1 << 0, QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"B0", "B1", "B2", "B3"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 10, 1 << 3)), std::vector<std::string>{"B5"});
}

TEST_F(PhysicsTest, MovedTransformsReachQueriesAtOnce) {
    GameObject* wall = Box("Wall", {0, 0, 3}, BodyKind::None);
    GameObject* door = Box("Door", {5, 0, 3}, BodyKind::Kinematic);
    // Lets the world take in the first poses, so that the moves after it would show up any stale
    // ones.
    Steps(1);
    wall->transform()->SetPosition({0, 0, 8});
    door->transform()->SetPosition({0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Door");
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    // Moving through the Rigidbody must reach both the queries and the transform without a step:
    // the ray now goes on to the wall, and the transform reads the new place exactly.
    door->GetComponent<Rigidbody>()->SetPosition({0, 0, 20});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Wall");
    EXPECT_EQ(door->transform()->position(), glm::vec3(0, 0, 20));
}

}  // namespace
