// The Voronoi diagram: cells that tile the plot rectangle, the Delaunay triangles of their
// dual, and how repeated, collinear and cocircular sites come out.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/geometry/VoronoiDiagram.h"

namespace {
float Area(const VoronoiDiagram::Polygon& p) {
    float twice = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return twice * 0.5f;
}

float TriangleArea(const VoronoiDiagram& d, const std::array<int, 3>& t) {
    const glm::vec2 a = d.sites()[static_cast<size_t>(t[0])], b = d.sites()[static_cast<size_t>(t[1])],
                    c = d.sites()[static_cast<size_t>(t[2])];
    return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;  // negative: clockwise
}

TEST(VoronoiDiagramTest, CellsTileThePlotAndEveryPointIsNearestItsOwnSite) {
    const std::vector<glm::vec2> sites = {{-3, -1}, {2.5f, 0.4f}, {0.2f, 1.7f}, {-1, 0.3f}, {3.9f, -1.9f}, {1, -0.5f}};
    const Rect plot{-4, -2, 8, 4};
    const VoronoiDiagram d(sites, plot);
    ASSERT_EQ(d.sites().size(), sites.size());
    ASSERT_EQ(d.regions().size(), sites.size());
    float total = 0.0f;
    for (size_t i = 0; i < d.regions().size(); ++i) {
        const VoronoiDiagram::Polygon& cell = d.regions()[i];
        ASSERT_GE(cell.size(), 3u);
        EXPECT_GT(Area(cell), 0.0f) << "counter-clockwise";
        total += Area(cell);
        for (glm::vec2 corner : cell) {
            EXPECT_TRUE(Rect::MinMax(plot.min() - glm::vec2(1e-4f), plot.max() + glm::vec2(1e-4f)).Contains(corner));
            for (glm::vec2 other : sites)
                EXPECT_LE(glm::distance(corner, sites[i]), glm::distance(corner, other) + 1e-3f);
        }
    }
    EXPECT_NEAR(total, 32.0f, 1e-3f);

    // The triangles cover the sites' hull (here: every site but the inner two are on it).
    float triangles = 0.0f;
    for (const auto& t : d.triangles()) {
        EXPECT_LT(TriangleArea(d, t), 0.0f) << "clockwise, so that a mesh of them faces -Z";
        triangles -= TriangleArea(d, t);
    }
    const VoronoiDiagram::Polygon hull = {{-3, -1}, {3.9f, -1.9f}, {2.5f, 0.4f}, {0.2f, 1.7f}};
    EXPECT_NEAR(triangles, Area(hull), 1e-3f);
}

TEST(VoronoiDiagramTest, RepeatedCollinearAndCocircularSites) {
    // A site given twice counts once, in the place it first came.
    const VoronoiDiagram repeated({{0, 0}, {1, 0}, {0, 0}, {0, 1}}, Rect{-1, -1, 3, 3});
    EXPECT_EQ(repeated.sites().size(), 3u);
    EXPECT_EQ(repeated.sites()[2], glm::vec2(0, 1));
    EXPECT_EQ(repeated.triangles().size(), 1u);

    // Sites on one line split the plane into strips and span no triangle.
    const VoronoiDiagram line({{0, 0}, {1, 0}, {2, 0}}, Rect{-1, -1, 4, 2});
    EXPECT_TRUE(line.triangles().empty());
    EXPECT_NEAR(Area(line.regions()[1]), 2.0f, 1e-4f);

    // Four corners of a square share one circle: its quarters, and two triangles between them.
    const VoronoiDiagram square({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, Rect{-1, -1, 2, 2});
    for (const auto& cell : square.regions()) EXPECT_NEAR(Area(cell), 1.0f, 1e-4f);
    ASSERT_EQ(square.triangles().size(), 2u);
    EXPECT_NEAR(-TriangleArea(square, square.triangles()[0]) - TriangleArea(square, square.triangles()[1]), 4.0f, 1e-4f);

    // A single site owns the whole plot; a site off the plot owns none of it.
    EXPECT_NEAR(Area(VoronoiDiagram({{0, 0}}, Rect{-2, -1, 4, 2}).regions()[0]), 8.0f, 1e-4f);
    EXPECT_TRUE(VoronoiDiagram({{0, 0}, {10, 0}}, Rect{-1, -1, 2, 2}).regions()[1].empty());
}
}  // namespace
