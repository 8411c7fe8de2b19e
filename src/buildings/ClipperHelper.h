// ClipperHelper: the intersection of two polygons in the plane, for the fracture generator.
// Both are taken to whole thousandths (coordinates × `multiplier`, truncated), intersected
// with the even-odd rule on both sides, and the result's paths are brought back to units.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

class ClipperHelper {
public:
    using Polygon = std::vector<glm::vec2>;

    static constexpr double multiplier = 1000.0;

    // The parts of `region` inside `boundary`: none, one or several polygons.
    static std::vector<Polygon> clip(const Polygon& boundary, const Polygon& region);
    // The same for a triangle given by its three corners, in that order.
    static std::vector<Polygon> clip(const Polygon& boundary, const std::array<glm::vec2, 3>& triangle);
};
