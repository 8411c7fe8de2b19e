// Boxes on the terrain: they come to rest where the ground is (flat, sloped, a ridge under a
// long slab), stay there without sinking or trembling, and fall into a crater cut under them.
#include "PhysicsFixture.h"

#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/Random.h"
#include "engine/physics/TerrainCollider.h"

namespace {

constexpr int kResolution = 65;  // samples per side: 1 m cells over 64 m
constexpr float kSize = 64.0f, kHeight = 20.0f;
const glm::vec3 kCorner{-32.0f, 0.0f, -32.0f};

// Heights in metres at a world (x, z) of the grid.
using Relief = std::function<float(float x, float z)>;

GameObject* Ground(const Relief& relief, TerrainDataPtr* dataOut = nullptr) {
    auto data = std::make_shared<TerrainData>(kResolution, glm::vec3(kSize, kHeight, kSize), 16, 1);
    TerrainData::Grid2 heights(kResolution, std::vector<float>(kResolution));
    for (int z = 0; z < kResolution; ++z)
        for (int x = 0; x < kResolution; ++x)
            heights[z][x] = relief(kCorner.x + static_cast<float>(x), kCorner.z + static_cast<float>(z)) / kHeight;
    data->SetHeights(0, 0, heights);
    GameObject* ground = GameObject::Create("Terrain");
    ground->transform()->SetPosition(kCorner);
    ground->AddComponent<TerrainCollider>()->terrainData = data;
    if (dataOut) *dataOut = data;
    return ground;
}

const float kSlope = glm::radians(15.0f);  // well under what friction 0.6 holds (31 degrees)

struct RestCase {
    const char* name;
    Relief relief;
    glm::vec3 size;
    float yaw;              // degrees about y
    float roll;             // then degrees about z (lying flat on the slope)
    glm::vec3 start;        // where the box is let go, a little above the ground
    glm::vec3 restCentre;   // where its centre must come to rest
};

TEST_F(PhysicsTest, BoxesComeToRestOnTheTerrainWithoutSinkingOrTrembling) {
    const Relief flat = [](float, float) { return 5.0f; };
    const Relief slope = [](float x, float) { return 8.0f + x * std::tan(kSlope); };
    // A slab resting flat on a slope sits half its thickness out along the slope's normal.
    const float slabLift = 0.15f / std::cos(kSlope);
    const RestCase cases[] = {
        {"crate on flat ground", flat, {1, 1, 1}, 0, 0, {0.3f, 5.8f, 0.3f}, {0.3f, 5.5f, 0.3f}},
        {"turned wall on flat ground", flat, {4, 1.2f, 0.3f}, 37, 0, {2, 5.7f, -3}, {2, 5.6f, -3}},
        {"floor slab across cells", flat, {6.5f, 0.3f, 6.5f}, 20, 0, {-4.6f, 5.3f, 5.4f}, {-4.6f, 5.15f, 5.4f}},
        {"floor slab on a slope", slope, {6.5f, 0.3f, 6.5f}, 0, 15, {0, 8.0f + slabLift + 0.05f, 0}, {0, 8.0f + slabLift, 0}},
    };
    for (const RestCase& c : cases) {
        SCOPED_TRACE(c.name);
        World scene;
        Ground(c.relief);
        GameObject* o = Box("Box", c.start, BodyKind::Dynamic, c.size);
        o->transform()->SetRotation(glm::angleAxis(glm::radians(c.roll), glm::vec3(0, 0, 1)) *
                                    glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0)));
        Rigidbody* body = o->GetComponent<Rigidbody>();
        for (int i = 0; i < 100; ++i) scene.Step(0.02f);
        // From here on it must not move: no creeping into the ground, no trembling.
        const float wander = Wander(scene, *body, 150);
        EXPECT_NEAR(body->position().x, c.restCentre.x, 0.05f);
        EXPECT_NEAR(body->position().y, c.restCentre.y, 0.03f);
        EXPECT_NEAR(body->position().z, c.restCentre.z, 0.05f);
        EXPECT_LT(wander, 0.003f);
        EXPECT_TRUE(body->IsSleeping());
    }
}

// A long slab dropped across a ridge one vertex wide: the ridge holds it up (the slab's corners
// alone would let it sink through), so it ends tipped onto one end, its top above the ridge.
TEST_F(PhysicsTest, ARidgeUnderALongSlabHoldsItUp) {
    Ground([](float x, float) { return std::abs(x) < 0.5f ? 6.0f : 5.0f; });
    Rigidbody* slab = Box("Slab", {0.2f, 6.4f, 0.3f}, BodyKind::Dynamic, {7, 0.3f, 2})->GetComponent<Rigidbody>();
    Steps(250);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 50, 0.3f}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Slab");
    EXPECT_GT(hit.point.y, 6.0f + 0.3f - 0.05f) << "the slab's top over the ridge";
    EXPECT_GT(slab->position().y, 5.4f);
}

// A crater wider than the box lets it fall in; one narrower than a slab leaves it lying across.
TEST_F(PhysicsTest, ACraterUnderABoxLetsItFallUnlessTheBoxBridgesIt) {
    TerrainDataPtr data;
    Ground([](float, float) { return 5.0f; }, &data);
    Rigidbody* crate = Box("Crate", {-10, 5.5f, -10}, BodyKind::Dynamic)->GetComponent<Rigidbody>();
    Rigidbody* slab = Box("Slab", {10, 5.15f, 10}, BodyKind::Dynamic, {6.5f, 0.3f, 6.5f})->GetComponent<Rigidbody>();
    Steps(150);
    ASSERT_TRUE(crate->IsSleeping());
    ASSERT_TRUE(slab->IsSleeping());
    // 3 m deep bowls: 9 x 9 samples under the crate, 3 x 3 under the middle of the slab.
    data->SetHeights(18, 18, TerrainData::Grid2(9, std::vector<float>(9, 2.0f / kHeight)));
    data->SetHeights(41, 41, TerrainData::Grid2(3, std::vector<float>(3, 2.0f / kHeight)));
    Steps(100);
    EXPECT_NEAR(crate->position().y, 2.5f, 0.05f) << "in the crater";
    EXPECT_NEAR(slab->position().y, 5.15f, 0.03f) << "across the small one";
}

// The contacts read the surface the rays see: the same two triangles in every cell.
TEST_F(PhysicsTest, BoxesRestOnTheSurfaceTheRaysSee) {
    Random::InitState(5);
    std::vector<float> bumps(kResolution * kResolution);
    for (float& b : bumps) b = Random::Range(4.0f, 4.6f);
    Ground([&](float x, float z) {
        return bumps[static_cast<size_t>(z - kCorner.z) * kResolution + static_cast<size_t>(x - kCorner.x)];
    });
    std::vector<Rigidbody*> pins;
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at(Random::Range(-20.0f, 20.0f), 6.0f, Random::Range(-20.0f, 20.0f));
        pins.push_back(Box("Pin" + std::to_string(i), at, BodyKind::Dynamic, {0.05f, 0.5f, 0.05f})->GetComponent<Rigidbody>());
        pins.back()->SetMaxAngularVelocity(0.0f);  // stays upright: it rests on one point of the surface
    }
    Steps(100);
    for (Rigidbody* pin : pins) {
        GameObject* self = pin->gameObject();
        self->SetActive(false);  // so that the ray meets the ground under it
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(pin->position() + glm::vec3(0, 10, 0), {0, -1, 0}, hit));
        self->SetActive(true);
        EXPECT_NEAR(pin->position().y - 0.25f, hit.point.y, 0.02f) << self->name();
    }
}

}  // namespace
