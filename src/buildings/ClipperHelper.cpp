/*
 * Intersects float outlines through Clipper's integer arithmetic: both polygons are scaled up to
 * whole numbers, intersected once, and the solution paths scaled back down, with no state kept
 * between calls. The triangle overload repacks its corners and takes the same route.
 */
#include "buildings/ClipperHelper.h"

#include <clipper.hpp>

namespace {
// The cast drops the fraction towards zero, so 1.2346 becomes 1234 and -1.2346 becomes -1234;
// points that differ by less than a thousandth can therefore fall together. Multiplying in double
// keeps the float's digits until then.
ClipperLib::Path ToInteger(const ClipperHelper::Polygon& polygon) {
    ClipperLib::Path path;
    path.reserve(polygon.size());
    for (glm::vec2 p : polygon)
        path.emplace_back(static_cast<ClipperLib::cInt>(static_cast<double>(p.x) * ClipperHelper::multiplier),
                          static_cast<ClipperLib::cInt>(static_cast<double>(p.y) * ClipperHelper::multiplier));
    return path;
}
}  // namespace

std::vector<ClipperHelper::Polygon> ClipperHelper::clip(const Polygon& boundary, const Polygon& region) {
    ClipperLib::Clipper clipper;
    clipper.AddPath(ToInteger(boundary), ClipperLib::ptSubject, true);
    clipper.AddPath(ToInteger(region), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    clipper.Execute(ClipperLib::ctIntersection, solution, ClipperLib::pftEvenOdd, ClipperLib::pftEvenOdd);
    std::vector<Polygon> result;
    result.reserve(solution.size());
    for (const ClipperLib::Path& path : solution) {
        Polygon& polygon = result.emplace_back();
        polygon.reserve(path.size());
        for (const ClipperLib::IntPoint& p : path)
            polygon.emplace_back(static_cast<float>(static_cast<double>(p.X) / multiplier),
                                 static_cast<float>(static_cast<double>(p.Y) / multiplier));
    }
    return result;
}

std::vector<ClipperHelper::Polygon> ClipperHelper::clip(const Polygon& boundary, const std::array<glm::vec2, 3>& triangle) {
    return clip(boundary, Polygon(triangle.begin(), triangle.end()));
}
