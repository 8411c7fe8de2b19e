// Cutting a long box prop into equal segments: the arithmetic, the arrangement it leaves and
// its two errors.
#include <gtest/gtest.h>

#include "buildings/SidewalkSlicer.h"
#include "damage/HealthStaticObj.h"
#include "damage/HealthStaticSlicedObj.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace {
struct Marker : Component {};  // any game-logic component

// Each test gets its own World, so the object count in the last test covers just what that test
// made. Props are built by Sidewalk, cut by CustomAction, then inspected through the solid prop's
// link to its segments.
class SidewalkSlicerTest : public ::testing::Test {
protected:
    // The cut's axis and count stay at the slicer's defaults unless a test sets them. The default
    // position is repeated as a literal in the expectations below, so the two must change
    // together.
    SidewalkSlicer* Sidewalk(glm::vec3 scale, glm::vec3 at = {100, 0.1f, -40}) {
        GameObject* o = GameObject::Create("Sidewalk");
        o->transform()->SetPosition(at);
        o->transform()->SetLocalScale(scale);
        o->AddComponent<MeshFilter>(Primitives::Cube());
        o->AddComponent<MeshRenderer>(Material::Create("Standard"));
        o->AddComponent<BoxCollider>();
        o->AddComponent<Marker>();
        auto* slicer = o->AddComponent<SidewalkSlicer>();
        slicer->mesh = Primitives::Cube();
        return slicer;
    }
    // Follows the prop's link to its holder, so CustomAction must have run first: before that
    // there is no HealthStaticSlicedObj to dereference. A holder without children gives an empty
    // list.
    static std::vector<GameObject*> Segments(GameObject& solid) {
        std::vector<GameObject*> segments;
        Transform* sliced = solid.GetComponent<HealthStaticSlicedObj>()->slicedObj->transform();
        for (Transform* t : sliced->children()) segments.push_back(t->gameObject());
        return segments;
    }
    World world;
};

// A prop 30 long becomes four segments of 30 / 4 = 7.5, the first centred at -15 + 7.5 / 2 =
// -11.25 and each next one 7.5 further on. The third row is 30 wide but cut along its depth of 2,
// which yields no segments and the logged error.
TEST_F(SidewalkSlicerTest, CutsIntoEqualSegmentsAlongItsMainDirection) {
    struct Case {
        const char* name;
        SidewalkSlicer::Direction dir;
        glm::vec3 scale;
        int zCount;                       // configured segmentsZcount
        std::vector<float> offsets;       // segment centres from the prop's, along the cut
        float length;                     // segmentLength afterwards
        bool directionError;
    };
    const Case cases[] = {
        {"30 along x", SidewalkSlicer::Direction::X, {30, 0.2f, 3}, 0, {-11.25f, -3.75f, 3.75f, 11.25f}, 7.5f, false},
        {"30 along z", SidewalkSlicer::Direction::Z, {3, 0.2f, 30}, 0, {-11.25f, -3.75f, 3.75f, 11.25f}, 7.5f, false},
        {"depth 2 along z", SidewalkSlicer::Direction::Z, {30, 0.2f, 2}, 0, {}, 7.0f, true},
        {"exactly two", SidewalkSlicer::Direction::X, {14, 0.2f, 3}, 0, {-3.5f, 3.5f}, 7.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row keeps the third row's error out of the fourth row's check.
        LogCapture log;
        SidewalkSlicer* slicer = Sidewalk(c.scale);
        slicer->mainDir = c.dir;
        slicer->segmentsZcount = c.zCount;
        GameObject* prop = slicer->gameObject();
        slicer->CustomAction();

        EXPECT_EQ(log.HasError("slicedObj childCount == 0, maybe wrong direction"), c.directionError);
        EXPECT_EQ(prop->name(), "solid");
        const std::vector<GameObject*> segments = Segments(*prop);
        // The loop below indexes offsets by segment, so a wrong count has to stop the test here.
        ASSERT_EQ(segments.size(), c.offsets.size());
        const bool alongZ = c.dir == SidewalkSlicer::Direction::Z;
        for (size_t i = 0; i < segments.size(); ++i) {
            const Transform* t = segments[i]->transform();
            const glm::vec3 offset = t->position() - glm::vec3(100, 0.1f, -40);
            EXPECT_NEAR(alongZ ? offset.z : offset.x, c.offsets[i], 1e-4f);
            EXPECT_NEAR(alongZ ? offset.x : offset.z, 0.0f, 1e-4f) << "one row";
            EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
            const glm::vec3 size = alongZ ? glm::vec3(c.scale.x, c.scale.y, c.length) : glm::vec3(c.length, c.scale.y, c.scale.z);
            EXPECT_LT(glm::distance(t->localScale(), size), 1e-4f);
        }
        // With no segments the sum would be 0 against a depth of 2, so the error row is left out;
        // the others give 4 × 7.5 = 30 and 2 × 7 = 14.
        if (!c.directionError) {
            // The segments tile the prop: as long in all as it is.
            EXPECT_NEAR(c.length * static_cast<float>(segments.size()), alongZ ? c.scale.z : c.scale.x, 1e-4f);
        }
    }
}

TEST_F(SidewalkSlicerTest, LeavesTheArrangementOfAPreCutProp) {
    SidewalkSlicer* slicer = Sidewalk({30, 0.2f, 3});
    GameObject* prop = slicer->gameObject();
    const MaterialPtr material = prop->GetComponent<MeshRenderer>()->sharedMaterial();
    slicer->CustomAction();  // the slicer is gone afterwards: read what it left, never the slicer
    Transform* parent = prop->transform()->parent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->gameObject()->name(), "swX");
    EXPECT_EQ(parent->position(), glm::vec3(100, 0.1f, -40));
    ASSERT_EQ(parent->childCount(), 2);
    GameObject* sliced = parent->GetChild(1)->gameObject();
    EXPECT_EQ(sliced->name(), "sliced");
    EXPECT_FALSE(sliced->activeSelf());
    // The prop keeps what draws and collides and loses its game logic, the slicer included.
    EXPECT_EQ(prop->GetComponent<SidewalkSlicer>(), nullptr);
    EXPECT_EQ(prop->GetComponent<Marker>(), nullptr);
    EXPECT_NE(prop->GetComponent<BoxCollider>(), nullptr);
    EXPECT_NE(prop->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(prop->GetComponent<HealthStaticSlicedObj>()->slicedObj.get(), sliced);
    for (GameObject* segment : Segments(*prop)) {
        EXPECT_EQ(segment->name(), "slicedObj");
        // No direction was set in this test, so this length and the name swX also pin the default
        // cut along x.
        EXPECT_FLOAT_EQ(segment->transform()->localScale().x, 7.5f);
        EXPECT_NE(segment->GetComponent<BoxCollider>(), nullptr);
        EXPECT_NE(segment->GetComponent<HealthStaticObj>(), nullptr);
        EXPECT_EQ(segment->GetComponent<MeshFilter>()->mesh, Primitives::Cube());
        EXPECT_EQ(segment->GetComponent<MeshRenderer>()->sharedMaterial(), material);
    }
}

TEST_F(SidewalkSlicerTest, WithoutAMeshNothingChanges) {
    LogCapture log;
    SidewalkSlicer* slicer = Sidewalk({30, 0.2f, 3});
    // Clears the slicer's own mesh; the prop's MeshFilter still has its cube, which does not serve
    // as a substitute.
    slicer->mesh = nullptr;
    slicer->CustomAction();
    EXPECT_TRUE(log.HasError("mesh == null"));
    // Here the slicer may still be read, since the refused cut leaves the component in place.
    EXPECT_EQ(slicer->gameObject()->name(), "Sidewalk");
    EXPECT_EQ(slicer->transform()->parent(), nullptr);
    // One object means the prop alone: no parent, holder or segment is left behind.
    EXPECT_EQ(world.objectCount(), 1u);
}
}  // namespace
