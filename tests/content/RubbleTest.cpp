// Rubble: a loose segment worn down to nothing leaves 2 to 6 chunks of itself, plain debris
// in the budget's care; a fixed one, or one the antimatter sphere swallows, leaves none; and a
// blast that wears down many at once leaves no more than a step's worth.
#include <gtest/gtest.h>

#include "content/buildings/BuildingArt.h"
#include "content/effects/RubbleSpawner.h"
#include "damage/HealthFloorCtrl.h"
#include "damage/HealthWallCtrl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/DebrisBudget.h"
#include "support/BuildingFixture.h"

namespace {
// Wears segments down and counts the chunks that appear in the world. SetUp adds the spawner once
// the base fixture is ready, Segment() builds a target, and Chunks() then collects the result by
// scanning the current world. Both tests depend on when the world steps, because the number of
// chunks made within one step is limited.
class RubbleTest : public BuildingFixture {
protected:
    void SetUp() override {
        BuildingFixture::SetUp();
        RubbleSpawner::AddToScene();
    }
    // A segment as the generator makes it: a unit box scaled to `size`, with a body.
    template <typename T>
    T* Segment(glm::vec3 size, glm::vec3 at, bool loose) {
        // Built inactive and switched on last, so that the health and the body are already set
        // when the segment becomes active.
        GameObject* o = world().NewInactiveRoot("Segment");
        o->transform()->SetPosition(at);
        o->transform()->SetLocalScale(size);
        o->AddComponent<MeshFilter>(BuildingArt::Box());
        o->AddComponent<MeshRenderer>(material);
        o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(!loose);
        auto* segment = o->AddComponent<T>();
        segment->health = 40.0f;
        segment->rgdBody = body;
        o->SetActive(true);
        return segment;
    }
    static std::vector<GameObject*> Chunks() {
        std::vector<GameObject*> chunks;
        // The name alone isn't enough: an object counts as a chunk only if it also has a body. The
        // pointers are borrowed from the world and hold only until the chunks are destroyed.
        for (const auto& o : World::Current().objects())
            if (o->name() == "Rubble" && o->GetComponent<Rigidbody>()) chunks.push_back(o.get());
        return chunks;
    }
    // One material shared by every segment of a test, so that a chunk's material can be compared
    // with it directly.
    const MaterialPtr material = BuildingArt::Plaster(glm::vec4(0.8f, 0.3f, 0.2f, 1.0f));
};

TEST_F(RubbleTest, AWornOutLooseSegmentLeavesChunksOfItself) {
    struct Case {
        const char* name;
        glm::vec3 size;
        bool loose, wornOut;
        int fewest, most;
    };
    const Case cases[] = {
        {"a wall", {3.2f, 2.7f, 0.3f}, true, true, 2, 6},
        {"a floor tile", {6.5f, 0.3f, 6.5f}, true, true, 6, 6},
        {"a sill", {2.6f, 0.9f, 0.3f}, true, true, 2, 2},
        {"a fixed wall", {3.2f, 2.7f, 0.3f}, false, true, 0, 0},
        {"a swallowed wall", {3.2f, 2.7f, 0.3f}, true, false, 0, 0},
    };
    const glm::vec3 at(20, 15, -10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* segment = Segment<HealthWallCtrl>(c.size, at, c.loose);
        if (c.wornOut) {
            // Taking exactly the health that is left brings the segment from 40 to 0.
            segment->HealthDecrease(segment->health);
        } else {
            segment->DestroySection111();  // as the antimatter sphere does, health left
        }
        const std::vector<GameObject*> chunks = Chunks();
        EXPECT_GE(static_cast<int>(chunks.size()), c.fewest);
        EXPECT_LE(static_cast<int>(chunks.size()), c.most);
        // Holds for each case only because the chunks of the case before were destroyed and a step
        // has passed since.
        EXPECT_EQ(DebrisBudget::Ins->pieces(), static_cast<int>(chunks.size()));
        // The segment isn't rotated, so its box is its size around `at`, with 0.05 to spare on
        // each side.
        const Bounds within{at, c.size * 0.5f + glm::vec3(0.05f)};
        for (GameObject* chunk : chunks) {
            EXPECT_EQ(chunk->GetComponent<HealthCtrl>(), nullptr) << "outside the damage protocol";
            EXPECT_EQ(chunk->GetComponent<MeshRenderer>()->sharedMaterial(), material);
            EXPECT_TRUE(within.Contains(chunk->transform()->position())) << "from where it lay in the segment";
            // Smaller than what it came from, no thicker than it.
            const Bounds b = chunk->GetComponent<MeshRenderer>()->bounds();
            // The chunk's bounds must hold less than half the segment's volume: for the wall, 3.2
            // * 2.7 * 0.3 = 2.592, so less than 1.296.
            EXPECT_LT(b.size().x * b.size().y * b.size().z, c.size.x * c.size.y * c.size.z * 0.5f);
            EXPECT_LE(std::min({b.size().x, b.size().y, b.size().z}), std::min({c.size.x, c.size.y, c.size.z}) + 1e-3f);
        }
        // The cases must not affect each other: stepping gives the next one a fresh allowance of
        // chunks, and destroying these keeps them out of its count.
        Steps(1);
        for (GameObject* chunk : chunks) DestroyImmediate(chunk);
        Steps(1);
    }
}

TEST_F(RubbleTest, ABlastThatWearsDownManyAtOnceLeavesAStepsWorth) {
    std::vector<HealthFloorCtrl*> tiles;
    // Tiles 6.5 wide stand 8 apart, so they don't touch. At six chunks each, as in the table
    // above, ten of them would ask for 60.
    for (int i = 0; i < 10; ++i) tiles.push_back(Segment<HealthFloorCtrl>({6.5f, 0.3f, 6.5f}, {i * 8.0f, 20, 0}, true));
    // No step runs between the hits, so all ten tiles draw on the same step's allowance. 100 is
    // more than the 40 health each one has.
    for (HealthFloorCtrl* tile : tiles) tile->HealthDecrease(100.0f);
    EXPECT_EQ(static_cast<int>(Chunks().size()), RubbleSpawner::kChunksPerStep);
    Steps(1);
    // The first batch of chunks is still in the world, so the total below is that batch plus the
    // full share of this one tile.
    Segment<HealthFloorCtrl>({6.5f, 0.3f, 6.5f}, {0, 40, 0}, true)->HealthDecrease(100.0f);
    EXPECT_EQ(static_cast<int>(Chunks().size()), RubbleSpawner::kChunksPerStep + RubbleSpawner::kMaxChunks)
        << "the next step makes rubble again";
}
}  // namespace
