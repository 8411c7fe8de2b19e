// VoronoiDiagram: the Voronoi cells of a set of points in the plane, each bounded by a plot
// rectangle, and the Delaunay triangles that are their dual. Built once from its sites; read
// only afterwards.
//
// Sites that fall on the same point (to about a millionth of the plot's size) count once:
// sites() holds each distinct site once, in the order it first came, and regions() and
// triangles() refer to that list. Collinear sites have cells but no triangles.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Rect.h"

class VoronoiDiagram {
public:
    using Polygon = std::vector<glm::vec2>;

    VoronoiDiagram(const std::vector<glm::vec2>& points, Rect plotBounds);

    // The distinct sites.
    const std::vector<glm::vec2>& sites() const { return sites_; }
    // One closed polygon per site (counter-clockwise, x right and y up): the part of the
    // plane nearer to it than to any other site, cut to the plot rectangle. A site whose
    // cell misses the rectangle has an empty polygon.
    const std::vector<Polygon>& regions() const { return regions_; }
    // Three indices into sites() per triangle, clockwise (x right, y up), so that a mesh made
    // of them faces -Z as quads and sprites do. Where four or more sites share a circle, the
    // polygon they span is split into a fan.
    const std::vector<std::array<int, 3>>& triangles() const { return triangles_; }

private:
    std::vector<glm::vec2> sites_;
    std::vector<Polygon> regions_;
    std::vector<std::array<int, 3>> triangles_;
};
