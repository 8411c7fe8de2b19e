// The sea: the grid it lays, how a spacing that does not divide the side is handled, and where
// the surface ends up for a sea placed at height 0 and above it.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "support/GameFixture.h"
#include "traffic/WaterEndlessSquare.h"

namespace {

// Builds a sea of a chosen width and spacing, lets it run one step, and reads back the mesh it
// laid under itself. Vertices are checked in world space through the plane's transform, so the
// offset and height of the sea count as well as the grid.
class WaterTest : public GameFixture {
protected:
    // The object stays inactive until both fields are set, so the sea starts with them in place.
    // Returns null unless exactly one child plane appears; callers assert on that before reading
    // the mesh.
    const Mesh* Sea(glm::vec3 at, float width, float spacing, GameObject** planeOut = nullptr) {
        GameObject* o = world().NewInactiveRoot("Sea");
        o->transform()->SetPosition(at);
        auto* sea = o->AddComponent<WaterEndlessSquare>();
        sea->squareWidth = width;
        sea->outerSquareResolution = spacing;
        o->SetActive(true);
        Steps(1);
        if (o->transform()->childCount() != 1) return nullptr;
        GameObject* plane = o->transform()->GetChild(0)->gameObject();
        if (planeOut) *planeOut = plane;
        return plane->GetComponent<MeshFilter>()->mesh.get();
    }
};

TEST_F(WaterTest, GridSizesAndExtents) {
    struct Case {
        float width, spacing;
        size_t side;  // grid points per side
        float span;   // world units covered
    };
    // 800 / 25 gives 32 cells and 33 points a side. 800 / 30 leaves a remainder: 26 whole cells,
    // 27 points, 780 units, still centred, so x runs from -290 to 490.
    for (const Case c : {Case{800, 25, 33, 800}, Case{800, 30, 27, 780}}) {
        GameObject* plane = nullptr;
        const Mesh* mesh = Sea({100, 0, -50}, c.width, c.spacing, &plane);
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->name, "Water Mesh");
        EXPECT_EQ(mesh->vertices().size(), c.side * c.side);
        // Two triangles of three indices per cell: 32 * 32 * 6 = 6144 in the first case.
        EXPECT_EQ(mesh->GetTriangles().size(), (c.side - 1) * (c.side - 1) * 6);
        float xMin = 1e9f, xMax = -1e9f, zMin = 1e9f, zMax = -1e9f;
        for (glm::vec3 v : mesh->vertices()) {
            const glm::vec3 w = plane->transform()->TransformPoint(v);
            xMin = std::min(xMin, w.x), xMax = std::max(xMax, w.x), zMin = std::min(zMin, w.z), zMax = std::max(zMax, w.z);
            EXPECT_FLOAT_EQ(w.y, 0.0f);
        }
        EXPECT_NEAR(xMin, 100 - c.span / 2, 1e-3f);
        EXPECT_NEAR(xMax, 100 + c.span / 2, 1e-3f);
        EXPECT_NEAR(zMin, -50 - c.span / 2, 1e-3f);
        EXPECT_NEAR(zMax, -50 + c.span / 2, 1e-3f);
        // Faces point up.
        EXPECT_GT(mesh->normals().front().y, 0.99f);
    }
}

TEST_F(WaterTest, SeaAboveZeroEndsAtFourTimesItsHeight) {
    GameObject* plane = nullptr;
    const Mesh* mesh = Sea({0, 2, 0}, 100, 25, &plane);
    ASSERT_NE(mesh, nullptr);
    EXPECT_FLOAT_EQ(plane->transform()->TransformPoint(mesh->vertices().front()).y, 8.0f);
}

}  // namespace
