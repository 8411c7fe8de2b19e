// Generated art: meshes face outwards, painted shapes land where they are drawn.
#include <gtest/gtest.h>

#include "content/art/MeshBuilder.h"
#include "content/art/Painter.h"

namespace {

// Every triangle's winding normal points away from the shape's centre.
void ExpectOutward(const Mesh& mesh, glm::vec3 center, const char* what) {
    const auto& v = mesh.vertices();
    const auto tris = mesh.AllTriangles();
    // An empty mesh would skip the loop and pass unnoticed.
    ASSERT_FALSE(tris.empty()) << what;
    for (size_t i = 0; i < tris.size(); i += 3) {
        const glm::vec3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
        const glm::vec3 n = glm::cross(b - a, c - a);
        // The check below is positive for an outward face only while the centre lies on the inner
        // side of each face, so callers need an interior point rather than the exact middle.
        const glm::vec3 mid = (a + b + c) / 3.0f;
        EXPECT_GT(glm::dot(n, mid - center), 0.0f) << what << " triangle " << i / 3;
        EXPECT_GT(glm::dot(n, mesh.normals()[tris[i]]), 0.0f) << what << " normal of triangle " << i / 3;
    }
}

TEST(MeshBuilderTest, ShapesWindOutwards) {
    ExpectOutward(*Shapes::Cube(), glm::vec3(0), "cube");
    ExpectOutward(*Shapes::Sphere(), glm::vec3(0), "sphere");
    ExpectOutward(*Shapes::Cylinder(), glm::vec3(0, 0.5f, 0), "cylinder");
    MeshBuilder cone;
    cone.Cone(1.0f, 2.0f, 12);
    ExpectOutward(*cone.Build("cone"), glm::vec3(0, 0.5f, 0), "cone");
}

TEST(MeshBuilderTest, TransformPlacesAndBoundsFollow) {
    MeshBuilder b;
    // glm takes columns: the first doubles x and the last moves it by 10, so the box's x range of
    // 0 to 1 lands at 2 × 0 + 10 = 10 and 2 × 1 + 10 = 12.
    b.SetTransform(glm::mat4(1.0f) * glm::mat4(glm::vec4(2, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, 1, 0),
                                                glm::vec4(10, 0, 0, 1)));
    b.Box(glm::vec3(0), glm::vec3(1));
    const MeshPtr mesh = b.Build("wall");
    EXPECT_EQ(mesh->bounds().min(), glm::vec3(10, 0, 0));
    EXPECT_EQ(mesh->bounds().max(), glm::vec3(12, 1, 1));
    EXPECT_EQ(mesh->tangents().size(), mesh->vertices().size());
}

TEST(PainterTest, ShapesCoverTheirAreaWithSoftEdges) {
    Image image(64, 64);
    Painter p(image);
    p.Circle({32, 32}, 10, Paints::Solid({1, 0, 0, 1}));
    EXPECT_EQ(image.Get(32, 32), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(image.Get(2, 2).a, 0.0f);
    // Pixel 41 is centred at 41.5, inside the circle's edge at 32 + 10 = 42, and pixel 42 at 42.5,
    // outside it.
    const float edge = image.Get(41, 32).a;  // the pixel centre lies half a pixel inside
    EXPECT_GT(edge, 0.5f);
    EXPECT_LT(image.Get(42, 32).a, edge);

    p.Star({16, 16}, 8, 3.5f, 0, Paints::Solid({1, 1, 0, 1}));
    // This pixel's centre is about 4.5 from the star's, beyond the inner radius of 3.5, so it
    // needs a point to cover it. The next one is about 7.8 away, still within the outer radius of
    // 8.
    EXPECT_GT(image.Get(15, 11).a, 0.9f);  // inside the upper point
    EXPECT_LT(image.Get(10, 10).a, 0.1f);  // between two points
}

}  // namespace
