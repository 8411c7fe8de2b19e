// The fracture generator: fragments that tile the outline as Voronoi cells or triangles,
// their scale, pivots, outlines and texture coordinates, the source left as it was, further
// passes, and the same cut for the same seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include <glm/gtc/quaternion.hpp>

#include "buildings/ClipperHelper.h"
#include "buildings/SpriteExploder.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/outline/BoxCollider2D.h"
#include "engine/outline/PolygonCollider2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"

namespace {
using Polygon = SpriteExploder::Polygon;

float Area(const Polygon& p) {
    float twice = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return std::abs(twice * 0.5f);
}

// A fragment's outline in the world's XY plane: its mesh's corners, which for a convex cell
// are the hull of its vertices.
Polygon WorldOutline(const GameObject& piece) {
    std::vector<glm::vec2> points;
    for (const glm::vec3& v : piece.GetComponent<MeshFilter>()->mesh->vertices())
        points.emplace_back(piece.transform()->TransformPoint(v));
    glm::vec2 c(0.0f);
    for (glm::vec2 p : points) c += p;
    c /= static_cast<float>(points.size());
    std::sort(points.begin(), points.end(),
              [c](glm::vec2 a, glm::vec2 b) { return std::atan2(a.y - c.y, a.x - c.x) < std::atan2(b.y - c.y, b.x - c.x); });
    return points;
}

// Area the fragment's triangles cover, in the world.
float MeshArea(const GameObject& piece) {
    const Mesh& mesh = *piece.GetComponent<MeshFilter>()->mesh;
    const std::vector<uint32_t>& t = mesh.GetTriangles();
    float area = 0.0f;
    for (size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 a = piece.transform()->TransformPoint(mesh.vertices()[t[i]]);
        const glm::vec3 b = piece.transform()->TransformPoint(mesh.vertices()[t[i + 1]]);
        const glm::vec3 c = piece.transform()->TransformPoint(mesh.vertices()[t[i + 2]]);
        area += glm::length(glm::cross(b - a, c - a)) * 0.5f;
    }
    return area;
}

bool HasCorner(const GameObject& piece, glm::vec2 point) {
    for (glm::vec2 p : WorldOutline(piece))
        if (glm::distance(p, point) < 2e-3f) return true;
    return false;
}

class SpriteExploderTest : public ::testing::Test {
protected:
    // A sprite of w × h units (100 pixels a unit, pivot in the middle).
    GameObject* SpriteSource(float w, float h) {
        GameObject* o = GameObject::Create("Sprite");
        auto texture = std::make_shared<Texture>(static_cast<int>(w * 100), static_cast<int>(h * 100));
        o->AddComponent<SpriteRenderer>(Sprite::Create(texture));
        return o;
    }
    // The engine's unit quad, facing -Z.
    GameObject* QuadSource(glm::vec3 scale, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        GameObject* o = GameObject::Create("Quad");
        o->AddComponent<MeshFilter>(Primitives::Quad());
        o->AddComponent<MeshRenderer>(Material::Create("Standard"));
        o->transform()->SetLocalScale(scale);
        o->transform()->SetLocalRotation(rotation);
        return o;
    }
    std::vector<GameObject*> Cut(GameObject* source, int extraPoints, bool voronoi, uint64_t seed = 7, bool bake = false,
                                 int subshatter = 0) {
        Random::InitState(seed);
        return SpriteExploder::GeneratePieces(source, extraPoints, subshatter, bake, voronoi);
    }
    World world;
};

// The sites a cut used: the outline's corners, then the random points in the order drawn.
std::vector<glm::vec2> Sites(Polygon corners, Rect rect, int extraPoints, uint64_t seed) {
    Random::InitState(seed);
    for (int i = 0; i < extraPoints; ++i) {
        const float x = Random::Range(-rect.width * 0.5f, rect.width * 0.5f);
        corners.emplace_back(x, Random::Range(-rect.height * 0.5f, rect.height * 0.5f));
    }
    return corners;
}

TEST_F(SpriteExploderTest, VoronoiFragmentsTileAConvexOutlineOneCellPerSite) {
    struct Case {
        const char* name;
        Polygon outline;  // in world units
        Rect rect;        // the cut's plot bounds
        std::function<GameObject*()> source;
    };
    const Polygon hexagon = {{-1, 0}, {-0.5f, -0.8f}, {0.5f, -0.8f}, {1, 0}, {0.5f, 0.8f}, {-0.5f, 0.8f}};
    const Case cases[] = {
        {"box outline", {{-1, -0.5f}, {-1, 0.5f}, {1, 0.5f}, {1, -0.5f}}, {-1, -0.5f, 2, 1},
         [&] {
             GameObject* o = SpriteSource(2, 1);
             o->AddComponent<BoxCollider2D>()->size = {2, 1};
             return o;
         }},
        {"polygon outline", hexagon, {-1, -0.8f, 2, 1.6f},
         [&] {
             GameObject* o = SpriteSource(2, 1.6f);
             o->AddComponent<PolygonCollider2D>()->SetPath(0, hexagon);
             return o;
         }},
        // A quad scaled 4 × 1: the cells are Voronoi cells in world units, not in the mesh's.
        {"quad mesh", {{-2, -0.5f}, {-2, 0.5f}, {2, 0.5f}, {2, -0.5f}}, {-2, -0.5f, 4, 1},
         [&] { return QuadSource({4, 1, 1}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr int kExtra = 9;
        const std::vector<GameObject*> pieces = Cut(c.source(), kExtra, true);
        const std::vector<glm::vec2> sites = Sites(c.outline, c.rect, kExtra, 7);
        ASSERT_GE(pieces.size(), 6u);

        float covered = 0.0f;
        std::set<size_t> owners;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Polygon outline = WorldOutline(*pieces[i]);
            covered += MeshArea(*pieces[i]);
            EXPECT_NEAR(MeshArea(*pieces[i]), Area(outline), 1e-4f) << "the mesh fills its cell";
            // Its site is the one nearest its middle; every corner is as near to it as to any
            // other (to what clipping in thousandths shifts a corner by).
            glm::vec2 middle(0.0f);
            for (glm::vec2 p : outline) middle += p / static_cast<float>(outline.size());
            size_t own = 0;
            for (size_t s = 1; s < sites.size(); ++s)
                if (glm::distance(middle, sites[s]) < glm::distance(middle, sites[own])) own = s;
            EXPECT_TRUE(owners.insert(own).second) << "one fragment per site";
            for (glm::vec2 corner : outline)
                for (glm::vec2 other : sites) EXPECT_LE(glm::distance(corner, sites[own]), glm::distance(corner, other) + 4e-3f);
            for (size_t j = i + 1; j < pieces.size(); ++j)
                for (const Polygon& overlap : ClipperHelper::clip(outline, WorldOutline(*pieces[j])))
                    EXPECT_LT(Area(overlap), Area(c.outline) * 2e-4f) << "fragments " << i << " and " << j << " overlap";
        }
        EXPECT_NEAR(covered, Area(c.outline), Area(c.outline) * 0.001f);
    }
}

TEST_F(SpriteExploderTest, ATriangleIsCutAtItsCentreByTrianglesAndAtItsCircumcentreByCells) {
    const Polygon triangle = {{-1, -0.6f}, {1, -0.3f}, {-0.5f, 1}};
    const glm::vec2 centre = (triangle[0] + triangle[1] + triangle[2]) / 3.0f;
    // Where the three sides' perpendicular bisectors meet (the triangle is acute).
    const glm::vec2 a = triangle[0], b = triangle[1], c = triangle[2];
    const float d = 2.0f * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    const float a2 = glm::dot(a, a), b2 = glm::dot(b, b), c2 = glm::dot(c, c);
    const glm::vec2 circumcentre((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                                 (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d);
    ASSERT_GT(glm::distance(centre, circumcentre), 0.05f);

    for (bool voronoi : {false, true}) {
        SCOPED_TRACE(voronoi ? "cells" : "triangles");
        GameObject* source = SpriteSource(2.4f, 2.4f);
        source->AddComponent<PolygonCollider2D>()->SetPath(0, triangle);
        const std::vector<GameObject*> pieces = Cut(source, 0, voronoi);
        ASSERT_EQ(pieces.size(), 3u);
        float covered = 0.0f;
        for (GameObject* piece : pieces) {
            covered += MeshArea(*piece);
            EXPECT_EQ(HasCorner(*piece, centre), !voronoi);
            EXPECT_EQ(HasCorner(*piece, circumcentre), voronoi);
        }
        EXPECT_NEAR(covered, Area(triangle), 1e-3f);
    }
}

TEST_F(SpriteExploderTest, ScaleKeptOrBakedPivotsOnTheVertexMeanAndTheSourceLeftAsItWas) {
    const glm::vec3 scale(2, 3, 1);
    const glm::quat rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    std::vector<std::vector<glm::vec3>> worldCorners[2];
    for (bool bake : {false, true}) {
        SCOPED_TRACE(bake ? "baked" : "kept");
        GameObject* source = QuadSource(scale, rotation);
        source->transform()->SetPosition({5, 1, -2});
        const std::vector<GameObject*> pieces = Cut(source, 6, true, 11, bake);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(source->transform()->localScale(), scale);
        EXPECT_EQ(source->transform()->localRotation(), rotation);
        for (GameObject* piece : pieces) {
            const Transform* t = piece->transform();
            const Mesh& mesh = *piece->GetComponent<MeshFilter>()->mesh;
            EXPECT_EQ(piece->name(), "piece");
            EXPECT_EQ(t->parent(), nullptr);
            EXPECT_EQ(t->localScale(), bake ? glm::vec3(1.0f) : scale);
            EXPECT_EQ(mesh.name == "Mesh (Clone)", bake);
            EXPECT_LT(glm::length(glm::vec3(glm::mat3_cast(t->rotation() * glm::inverse(rotation)) * glm::vec3(1, 0, 0)) -
                                  glm::vec3(1, 0, 0)),
                      1e-5f);
            glm::vec3 mean(0.0f);
            for (const glm::vec3& v : mesh.vertices()) mean += v / static_cast<float>(mesh.vertices().size());
            EXPECT_LT(glm::length(mean), 1e-5f) << "the pivot sits on the vertex mean";
            // Its outline moved with the mesh: every outline point is a vertex, in the units
            // the fragment was cut in (the mesh's own before any baking).
            const PolygonCollider2D* outline = piece->GetComponent<PolygonCollider2D>();
            ASSERT_NE(outline, nullptr);
            EXPECT_FALSE(outline->enabled());
            EXPECT_EQ(outline->GetPath(0).size(), mesh.vertices().size());
            for (glm::vec2 p : outline->GetPath(0)) {
                bool found = false;
                for (const glm::vec3& v : mesh.vertices())
                    found |= glm::distance(glm::vec2(v) / (bake ? glm::vec2(scale) : glm::vec2(1.0f)), p) < 1e-4f;
                EXPECT_TRUE(found);
            }
            std::vector<glm::vec3>& corners = worldCorners[bake].emplace_back();
            for (const glm::vec3& v : mesh.vertices()) corners.push_back(t->TransformPoint(v));
        }
    }
    // Baking changes nothing on screen.
    ASSERT_EQ(worldCorners[0].size(), worldCorners[1].size());
    for (size_t i = 0; i < worldCorners[0].size(); ++i)
        for (size_t k = 0; k < worldCorners[0][i].size(); ++k)
            EXPECT_LT(glm::distance(worldCorners[0][i][k], worldCorners[1][i][k]), 1e-4f);
}

TEST_F(SpriteExploderTest, AQuadKeepsItsMeshUnitsTexturesAndFacing) {
    GameObject* source = QuadSource({4, 1, 1});
    for (bool voronoi : {true, false}) {
        SCOPED_TRACE(voronoi ? "cells" : "triangles");
        for (GameObject* piece : Cut(source, 8, voronoi)) {
            const Mesh& mesh = *piece->GetComponent<MeshFilter>()->mesh;
            ASSERT_EQ(mesh.uv().size(), mesh.vertices().size());
            for (size_t i = 0; i < mesh.vertices().size(); ++i) {
                // In the quad's units (it spans -0.5..0.5), and its picture maps on as the quad's does.
                const glm::vec3 inQuad = mesh.vertices()[i] + piece->transform()->localPosition() / glm::vec3(4, 1, 1);
                EXPECT_LE(std::abs(inQuad.x), 0.5f + 1e-4f);
                EXPECT_NEAR(mesh.uv()[i].x, inQuad.x + 0.5f, 1e-4f);
                EXPECT_NEAR(mesh.uv()[i].y, inQuad.y + 0.5f, 1e-4f);
            }
            for (const glm::vec3& n : mesh.normals()) EXPECT_NEAR(n.z, -1.0f, 1e-4f) << "seen from the front, as the quad";
        }
    }
}

TEST_F(SpriteExploderTest, FurtherPassesSeedsAndSourcesWithoutAnOutline) {
    GameObject* source = QuadSource({3, 2, 1});
    const size_t before = world.objectCount();
    const std::vector<GameObject*> once = Cut(source, 5, true, 3);
    const size_t firstGeneration = once.size();
    for (GameObject* p : once) DestroyImmediate(p);
    const std::vector<GameObject*> twice = Cut(source, 5, true, 3, true, 1);
    EXPECT_GT(twice.size(), firstGeneration);
    EXPECT_EQ(world.objectCount(), before + twice.size()) << "only the last generation is left";
    float covered = 0.0f;
    for (GameObject* p : twice) covered += MeshArea(*p);
    // Each pass clips in whole thousandths around the fragment's own pivot, which trims a
    // sliver along every edge: small fragments lose a little more.
    EXPECT_NEAR(covered, 6.0f, 6.0f * 0.005f);

    // The same seed cuts the same fragments.
    auto corners = [](const std::vector<GameObject*>& pieces) {
        std::vector<glm::vec3> all;
        for (GameObject* p : pieces)
            for (const glm::vec3& v : p->GetComponent<MeshFilter>()->mesh->vertices()) all.push_back(p->transform()->TransformPoint(v));
        return all;
    };
    EXPECT_EQ(corners(Cut(source, 5, false, 21)), corners(Cut(source, 5, false, 21)));
    EXPECT_NE(corners(Cut(source, 5, false, 21)), corners(Cut(source, 5, false, 22)));

    // Nothing to cut along: no fragments, and the source keeps its scale.
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<SpriteRenderer>(Sprite::Create(std::make_shared<Texture>(10, 10)));
    bare->transform()->SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Cut(bare, 5, true).empty());
    EXPECT_EQ(bare->transform()->localScale(), glm::vec3(2, 2, 2));
}
}  // namespace
