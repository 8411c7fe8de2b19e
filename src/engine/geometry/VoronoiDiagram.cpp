#include "engine/geometry/VoronoiDiagram.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>

#include <boost/polygon/voronoi.hpp>

namespace {
namespace bp = boost::polygon;
using GridPoint = bp::point_data<int32_t>;
using Diagram = bp::voronoi_diagram<double>;

// The sweep works on whole numbers. Sites are spread over about ±2^22 steps and four helper
// sites stand far outside at ±2^29 (well inside 32 bits), so that every real cell is closed
// and its corners can be read straight off the diagram.
constexpr double kGridHalfSpan = 4194304.0;  // 2^22
constexpr int32_t kFar = 536870912;           // 2^29

struct Grid {
    glm::dvec2 center{0.0};
    double scale = 1.0;  // grid steps per unit

    GridPoint ToGrid(glm::vec2 p) const {
        const glm::dvec2 q = (glm::dvec2(p) - center) * scale;
        return {static_cast<int32_t>(std::lround(q.x)), static_cast<int32_t>(std::lround(q.y))};
    }
    glm::vec2 FromGrid(double x, double y) const { return glm::vec2(glm::dvec2(x, y) / scale + center); }
};

Grid GridFor(const std::vector<glm::vec2>& points, Rect bounds) {
    glm::vec2 lo = bounds.min(), hi = bounds.max();
    for (glm::vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Grid grid;
    grid.center = (glm::dvec2(lo) + glm::dvec2(hi)) * 0.5;
    const double half = std::max({static_cast<double>(hi.x - lo.x), static_cast<double>(hi.y - lo.y), 1e-6}) * 0.5;
    grid.scale = kGridHalfSpan / half;
    return grid;
}

float SignedArea(const VoronoiDiagram::Polygon& polygon) {
    float twice = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

// Keeps the part of a convex polygon on the inner side of one edge of the rectangle
// (axis 0: x, 1: y; keepBelow: keep coordinates up to `limit`, else from it).
VoronoiDiagram::Polygon ClipToHalfPlane(const VoronoiDiagram::Polygon& polygon, int axis, float limit, bool keepBelow) {
    VoronoiDiagram::Polygon out;
    auto inside = [&](glm::vec2 p) { return keepBelow ? p[axis] <= limit : p[axis] >= limit; };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const glm::vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) out.push_back(a);
        if (aIn != bIn) {
            const float t = (limit - a[axis]) / (b[axis] - a[axis]);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

VoronoiDiagram::Polygon ClipToRect(VoronoiDiagram::Polygon polygon, Rect r) {
    polygon = ClipToHalfPlane(polygon, 0, r.xMin(), false);
    polygon = ClipToHalfPlane(polygon, 0, r.xMax(), true);
    polygon = ClipToHalfPlane(polygon, 1, r.yMin(), false);
    polygon = ClipToHalfPlane(polygon, 1, r.yMax(), true);
    if (polygon.size() < 3 || SignedArea(polygon) <= 0.0f) polygon.clear();
    return polygon;
}
}  // namespace

VoronoiDiagram::VoronoiDiagram(const std::vector<glm::vec2>& points, Rect plotBounds) {
    const Grid grid = GridFor(points, plotBounds);
    std::vector<GridPoint> gridSites;
    std::map<std::pair<int32_t, int32_t>, int> seen;
    for (glm::vec2 p : points) {
        const GridPoint g = grid.ToGrid(p);
        if (seen.emplace(std::make_pair(g.x(), g.y()), static_cast<int>(sites_.size())).second) {
            sites_.push_back(p);
            gridSites.push_back(g);
        }
    }
    const size_t count = sites_.size();
    if (count == 0) return;

    // Cells: with the far helper sites every real cell is a closed convex polygon.
    std::vector<GridPoint> closed = gridSites;
    for (int32_t x : {-kFar, kFar})
        for (int32_t y : {-kFar, kFar}) closed.emplace_back(x, y);
    Diagram cells;
    bp::construct_voronoi(closed.begin(), closed.end(), &cells);
    regions_.assign(count, {});
    for (const Diagram::cell_type& cell : cells.cells()) {
        const size_t site = cell.source_index();
        if (site >= count) continue;
        Polygon polygon;
        const Diagram::edge_type* edge = cell.incident_edge();
        do {
            if (const Diagram::vertex_type* v = edge->vertex0()) polygon.push_back(grid.FromGrid(v->x(), v->y()));
            edge = edge->next();
        } while (edge != cell.incident_edge());
        if (SignedArea(polygon) < 0.0f) std::reverse(polygon.begin(), polygon.end());
        regions_[site] = ClipToRect(std::move(polygon), plotBounds);
    }

    // Triangles: the dual of the diagram of the real sites alone (helper sites far away would
    // claim the thin triangles along the hull).
    if (count < 3) return;
    Diagram dual;
    bp::construct_voronoi(gridSites.begin(), gridSites.end(), &dual);
    std::vector<int> around;
    for (const Diagram::vertex_type& vertex : dual.vertices()) {
        around.clear();
        const Diagram::edge_type* edge = vertex.incident_edge();
        do {
            around.push_back(static_cast<int>(edge->cell()->source_index()));
            edge = edge->rot_next();
        } while (edge != vertex.incident_edge());
        for (size_t i = 1; i + 1 < around.size(); ++i) {
            std::array<int, 3> t{around[0], around[i], around[i + 1]};
            const glm::vec2 a = sites_[static_cast<size_t>(t[0])], b = sites_[static_cast<size_t>(t[1])],
                            c = sites_[static_cast<size_t>(t[2])];
            const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (cross > 0.0f) std::swap(t[1], t[2]);
            triangles_.push_back(t);
        }
    }
}
