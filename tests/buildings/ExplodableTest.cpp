// Pre-cutting a prop: slicing (again), finalising into keeper / solid / sliced, the solid's
// tiling material and the outlines the preview draws.
#include <gtest/gtest.h>

#include "buildings/Explodable.h"
#include "damage/HealthStaticObj.h"
#include "damage/HealthStaticSlicedObj.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/outline/PolygonCollider2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"

namespace {
// Builds a small prop for each test and slices it directly through the tool's buttons. The world
// is never stepped, so whatever the buttons create or destroy must be in place as soon as they
// return.
class ExplodableTest : public ::testing::Test {
protected:
    // A billboard face: a quad of `scale`, under a holder at `at`.
    Explodable* Panel(glm::vec3 scale = {6, 3, 1}, glm::vec3 at = {10, 4, 0}) {
        // The face hangs under a holder that carries the position, while the scale stays on the
        // face. Finalising has to put its new objects between these two.
        GameObject* holder = GameObject::Create("Billboard");
        holder->transform()->SetPosition(at);
        GameObject* o = GameObject::Create("Face", holder->transform());
        o->transform()->SetLocalScale(scale);
        o->AddComponent<MeshFilter>(Primitives::Quad());
        o->AddComponent<MeshRenderer>(Material::Create("Standard"));
        auto* tool = o->AddComponent<Explodable>();
        tool->extraPoints = 6;
        // A fixed seed gives the same cut on every run.
        Random::InitState(5);
        return tool;
    }
    World world;
};

TEST_F(ExplodableTest, SlicingAgainReplacesTheFirstCut) {
    Explodable* tool = Panel();
    GameObject* prop = tool->gameObject();
    tool->ButtonSlice();
    ASSERT_FALSE(tool->pieces.empty());
    // Slicing again refills the tool's own list, so the first set is copied; its Refs then tell
    // whether those pieces still exist.
    const std::vector<Ref<GameObject>> first = tool->pieces;
    for (const Ref<GameObject>& piece : first) {
        EXPECT_EQ(piece->transform()->parent(), prop->transform());
        EXPECT_FALSE(piece->activeSelf());
    }
    tool->ButtonSlice();
    for (const Ref<GameObject>& piece : first) EXPECT_FALSE(piece) << "the first set is gone";
    // Equal counts mean that no piece of the first cut is still attached beside the new ones.
    EXPECT_EQ(prop->transform()->childCount(), static_cast<int>(tool->pieces.size()));

    tool->RebuildOutlines();
    ASSERT_EQ(tool->polygons3D.size(), tool->pieces.size());
    for (const auto& outline : tool->polygons3D)
        for (const glm::vec3& p : outline) {
            // On the face, which spans 6 × 3 around (10, 4, 0).
            EXPECT_LE(std::abs(p.x - 10.0f), 3.0f + 1e-3f);
            // Outline points are in world space: half the height of 3 on either side of y = 4,
            // with a little room for rounding.
            EXPECT_LE(std::abs(p.y - 4.0f), 1.5f + 1e-3f);
        }
    tool->ButtonClear();
    EXPECT_TRUE(tool->pieces.empty());
    EXPECT_TRUE(tool->polygons3D.empty());
    EXPECT_EQ(prop->transform()->childCount(), 0);

    // An unknown way of cutting cuts nothing.
    LogCapture log;
    // A value outside the known choices. It must log an error and leave the list empty.
    tool->shatterType = static_cast<Explodable::ShatterType>(2);
    tool->ButtonSlice();
    EXPECT_TRUE(log.HasError("invalid choice"));
    EXPECT_TRUE(tool->pieces.empty());
}

TEST_F(ExplodableTest, FinalisingArrangesKeeperSolidAndHiddenFragments) {
    for (bool hadBox : {true, false}) {
        SCOPED_TRACE(hadBox ? "with a box collider" : "without one");
        Explodable* tool = Panel();
        GameObject* prop = tool->gameObject();
        Transform* holder = prop->transform()->parent();
        BoxCollider* box = hadBox ? prop->AddComponent<BoxCollider>() : nullptr;
        // Added only so that its removal by finalising can be checked.
        prop->AddComponent<MeshCollider>();
        tool->shatterType = Explodable::ShatterType::Triangle;
        tool->ButtonSlice();
        // Finalising removes the tool from the prop, so the pieces are copied first and the tool
        // is not touched afterwards.
        const std::vector<Ref<GameObject>> pieces = tool->pieces;
        tool->ButtonFinalize();

        EXPECT_EQ(prop->name(), "solid");
        EXPECT_EQ(prop->GetComponent<Explodable>(), nullptr);
        EXPECT_EQ(prop->GetComponent<MeshCollider>(), nullptr);
        // Exactly one box in both passes: an existing one is reused, a missing one is added.
        ASSERT_EQ(prop->GetComponents<BoxCollider>().size(), 1u);
        if (hadBox) EXPECT_EQ(prop->GetComponent<BoxCollider>(), box);
        // The size is in local units, so it is 1 for the unit quad although the face is 6 wide;
        // the transform's scale supplies the rest.
        EXPECT_NEAR(prop->GetComponent<BoxCollider>()->size().x, 1.0f, 1e-5f) << "around the quad";

        Transform* keeper = prop->transform()->parent();
        ASSERT_NE(keeper, nullptr);
        EXPECT_EQ(keeper->gameObject()->name(), "keeper");
        EXPECT_EQ(keeper->parent(), holder) << "in the prop's place";
        // The face sat at its holder's origin, so the keeper that takes its place has the holder's
        // world position.
        EXPECT_EQ(keeper->position(), glm::vec3(10, 4, 0));
        ASSERT_EQ(keeper->childCount(), 2);
        EXPECT_EQ(keeper->GetChild(0), prop->transform());
        GameObject* sliced = keeper->GetChild(1)->gameObject();
        EXPECT_EQ(sliced->name(), "sliced");
        EXPECT_FALSE(sliced->activeSelf());
        // The solid holds the link to the hidden fragments, so they can be found from it although
        // their parent is inactive.
        EXPECT_EQ(prop->GetComponent<HealthStaticSlicedObj>()->slicedObj.get(), sliced);

        ASSERT_EQ(sliced->transform()->childCount(), static_cast<int>(pieces.size()));
        for (const Ref<GameObject>& piece : pieces) {
            EXPECT_EQ(piece->transform()->parent(), sliced->transform());
            // The pieces are active themselves and hidden only through their parent, so activating
            // that one object shows them all.
            EXPECT_TRUE(piece->activeSelf());
            // The flat collider used for cutting is replaced by a mesh collider that shares the
            // piece's own mesh.
            EXPECT_EQ(piece->GetComponent<PolygonCollider2D>(), nullptr);
            ASSERT_NE(piece->GetComponent<MeshCollider>(), nullptr);
            EXPECT_EQ(piece->GetComponent<MeshCollider>()->sharedMesh(), piece->GetComponent<MeshFilter>()->mesh);
            EXPECT_NE(piece->GetComponent<HealthStaticObj>(), nullptr);
        }
    }
}

TEST_F(ExplodableTest, TheSolidsMaterialTilesWithItsSize) {
    Explodable* tool = Panel({8, 5, 1});
    tool->materialOffset = {0.25f, 0.5f};
    auto* renderer = tool->GetComponent<MeshRenderer>();
    const MaterialPtr original = renderer->sharedMaterial();
    tool->ButtonUpdateSolidMaterial();
    const MaterialPtr custom = renderer->sharedMaterial();
    // The tool must give the renderer a new material. Writing to the original would change the
    // tiling of everything else that uses it.
    ASSERT_NE(custom, original);
    EXPECT_EQ(custom->name, "custom");
    EXPECT_NEAR(custom->mainTextureScale().x, 1.0f, 1e-6f);
    // A face 8 wide and 5 high gets a tiling of 1 across and 1.2 up.
    EXPECT_NEAR(custom->mainTextureScale().y, 1.2f, 1e-6f);
    EXPECT_EQ(custom->mainTextureOffset(), glm::vec2(0.25f, 0.5f));
    EXPECT_EQ(original->mainTextureScale(), glm::vec2(1.0f)) << "the shared material is left alone";
}

TEST_F(ExplodableTest, ASpriteWithoutAnOutlineGetsOneFittedToItsPicture) {
    GameObject* o = GameObject::Create("Poster");
    auto picture = std::make_shared<Texture>(200, 100);
    // Every pixel is opaque, so the outline fitted to the picture is its plain rectangle with four
    // corners.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) picture->SetPixel(x, y, glm::vec4(1.0f));
    o->AddComponent<SpriteRenderer>(Sprite::Create(picture));
    auto* tool = o->AddComponent<Explodable>();
    tool->extraPoints = 4;
    tool->ButtonSlice();
    // The fitted outline stays on the sprite's own object after the slice.
    ASSERT_NE(o->GetComponent<PolygonCollider2D>(), nullptr);
    EXPECT_EQ(o->GetComponent<PolygonCollider2D>()->GetPath(0).size(), 4u);
    EXPECT_GE(tool->pieces.size(), 4u);
    const MaterialPtr material = tool->pieces[0]->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(material->shader()->name(), "Sprites/Default");
    EXPECT_EQ(material->mainTexture(), picture);
    // Compares the pointers, so pieces with equal but separate materials would fail.
    for (const Ref<GameObject>& piece : tool->pieces)
        EXPECT_EQ(piece->GetComponent<MeshRenderer>()->sharedMaterial(), material) << "one material for the cut";
}
}  // namespace
