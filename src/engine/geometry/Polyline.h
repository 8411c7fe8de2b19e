// Polyline: a line through points in space, measured by the distance along it from its first
// point. It says where the point at a distance lies and which way the line runs there, and
// finds the point nearest a position on the ground plane (x and z), all within a window of the
// line when asked, so that something that follows the line looks at a few segments only.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

class Polyline {
public:
    Polyline() = default;
    // Points repeated one after the other count once.
    explicit Polyline(const std::vector<glm::vec3>& points);

    const std::vector<glm::vec3>& points() const { return points_; }
    // The distance along the line of each point.
    const std::vector<float>& distances() const { return along_; }
    float length() const { return along_.empty() ? 0.0f : along_.back(); }
    bool empty() const { return points_.size() < 2; }

    // The point `along` metres from the start (held to the ends).
    glm::vec3 PointAt(float along) const;
    // The unit direction of increasing distance there.
    glm::vec3 DirectionAt(float along) const;
    // The distance along the line of the point nearest `position` on the ground plane, looked
    // for within `window` metres either side of `hint`; along the whole line when window < 0.
    float Nearest(glm::vec3 position, float hint = 0.0f, float window = -1.0f) const;
    // The ground-plane distance from `position` to the line.
    float DistanceTo(glm::vec3 position) const;

private:
    size_t SegmentAt(float along) const;

    std::vector<glm::vec3> points_;
    std::vector<float> along_;
};
