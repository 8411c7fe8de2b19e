// The height field follows terrain edits; creating and destroying many bodies leaves nothing.
#include "PhysicsFixture.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"

namespace {

// 64 m square, 20 m high, flat at 5 m; its corner at (-32, 0, -32).
TerrainDataPtr FlatTerrain() {
    auto data = std::make_shared<TerrainData>(65, glm::vec3(64, 20, 64), 16, 1);
    data->SetHeights(0, 0, TerrainData::Grid2(65, std::vector<float>(65, 0.25f)));
    return data;
}

TEST_F(PhysicsTest, HeightFieldFollowsACrater) {
    TerrainDataPtr data = FlatTerrain();
    GameObject* ground = GameObject::Create("Terrain");
    ground->transform()->SetPosition({-32, 0, -32});
    ground->AddComponent<TerrainCollider>()->terrainData = data;
    Rigidbody* crate = Box("Crate", {0.3f, 5.5f, 0.3f}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    Steps(200);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.3f, 50, 0.3f}, {0, -1, 0}, hit, 100, ~(1 << 0) | 1, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.point.y, 6.0f, 0.05f) << "the crate's top";
    EXPECT_NEAR(crate->position().y, 5.5f, 0.05f);
    EXPECT_TRUE(crate->IsSleeping());
    ASSERT_TRUE(Physics::Raycast({10, 50, 10}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
    EXPECT_EQ(hit.collider->gameObject()->name(), "Terrain");

    // A 9 x 9 sample crater 2 m deep (normalised 0.15) under the crate and the ray.
    data->SetHeights(28, 28, TerrainData::Grid2(9, std::vector<float>(9, 0.15f)));
    ASSERT_TRUE(Physics::Raycast({1, 50, 1}, {0, -1, 0}, hit, 100, 1 << 0, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(hit.collider->gameObject()->name() == "Terrain" || hit.collider->gameObject()->name() == "Crate");
    ASSERT_TRUE(Physics::Raycast({-3, 50, -3}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
    Steps(100);
    EXPECT_NEAR(crate->position().y, 3.5f, 0.05f) << "woken by the edit, the crate fell in";

    // Below the surface counts as inside the ground for a sphere query.
    EXPECT_FALSE(Physics::OverlapSphere({10, 1, 10}, 0.5f).empty());
    EXPECT_TRUE(Physics::OverlapSphere({10, 7, 10}, 0.5f).empty());
}

// A camera's forward rounded to an almost zero component: the ray towards the sky used to run
// 1e11 m, and the height field walked it cell by cell for ever.
TEST_F(PhysicsTest, RaysWithAnAlmostZeroComponentEndAboveTheHeightField) {
    GameObject* ground = GameObject::Create("Terrain");
    ground->transform()->SetPosition({-32, 0, -32});
    ground->AddComponent<TerrainCollider>()->terrainData = FlatTerrain();
    EXPECT_FALSE(Physics::Raycast({0, 15, 0}, {-2.2e-10f, 0.866f, 0.5f}));
    EXPECT_FALSE(Physics::Raycast({0, 15, 0}, {3e-9f, 1, -1e-11f}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 15, 0}, {-2.2e-10f, -0.866f, 0.5f}, hit));
    EXPECT_NEAR(hit.point.y, 5.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 10.0f / 0.866f * 0.5f, 1e-2f);
    ASSERT_TRUE(Physics::Raycast({0, 60, 0}, {1e-10f, -1, 0}, hit));  // from above the world's box
    EXPECT_NEAR(hit.distance, 55.0f, 1e-3f);
}

// Bodies, shapes, compounds, meshes and joints are all freed with their objects.
TEST_F(PhysicsTest, TenThousandBodiesComeAndGoWithoutATrace) {
    const size_t before = PhysicsLeakCheck::Live();
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 0, 3, 1, 1, 3, 2});
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = GameObject::Create("B" + std::to_string(i));
        o->transform()->SetPosition({static_cast<float>(i % 100) * 2.0f, static_cast<float>(i / 100) * 2.0f, 0});
        o->AddComponent<Rigidbody>()->SetIsKinematic(i % 3 == 0);
        switch (i % 4) {
            case 0: o->AddComponent<BoxCollider>(); break;
            case 1: o->AddComponent<SphereCollider>()->SetIsTrigger(true); break;
            case 2: {
                auto* hull = o->AddComponent<MeshCollider>();
                hull->SetConvex(true);
                hull->SetSharedMesh(mesh);
                break;
            }
            default: {
                GameObject* part = GameObject::Create("Part", o->transform());
                part->transform()->SetLocalPosition({0, 0.5f, 0});
                part->AddComponent<BoxCollider>();
                o->AddComponent<SphereCollider>();
                if (i % 8 == 3) o->AddComponent<FixedJoint>();
            }
        }
        objects.push_back(o);
    }
    Steps(2);
    EXPECT_EQ(world.physics().stats().bodies, 10000);
    EXPECT_GT(PhysicsLeakCheck::Live(), before + 20000);
    for (GameObject* o : objects) Destroy(o);
    Steps(1);
    EXPECT_EQ(world.physics().stats().bodies, 0);
    EXPECT_EQ(PhysicsLeakCheck::Live(), before);
}

}  // namespace
