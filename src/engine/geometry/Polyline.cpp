/*
 * Answers questions about a line from a table of running distances kept in step with its points.
 * SegmentAt turns a distance into a segment index, which the position, direction and windowed
 * nearest lookups build on. Distances along the line count height, while nearness is judged on x
 * and z alone.
 */
#include "engine/geometry/Polyline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Math.h"

namespace {
// The closest point of segment ab to p on the ground plane, as a fraction of ab, and the
// squared distance to it.
float ClosestOnSegment(glm::vec3 p3, glm::vec3 a3, glm::vec3 b3, float& dist2) {
    const glm::vec2 p(p3.x, p3.z), a(a3.x, a3.z), b(b3.x, b3.z);
    const float t = Math::ClosestFractionOnSegment(p, a, b);
    const glm::vec2 d = p - (a + (b - a) * t);
    dist2 = glm::dot(d, d);
    return t;
}
}  // namespace

Polyline::Polyline(const std::vector<glm::vec3>& points) {
    for (const glm::vec3& p : points) {
        // Compares with the last point kept, so no stored segment is shorter than this and
        // DirectionAt never normalises a zero vector.
        if (!points_.empty() && glm::length(p - points_.back()) < 1e-4f) continue;
        along_.push_back(points_.empty() ? 0.0f : along_.back() + glm::length(p - points_.back()));
        points_.push_back(p);
    }
}

size_t Polyline::SegmentAt(float along) const {
    // With distances 0, 5, 9: 6 gives segment 1, 5 also gives 1 (the segment starting there), 9 is
    // held to 1 and −3 to 0. At least two points are needed, or size() − 2 wraps round; callers
    // check empty() first.
    const auto it = std::upper_bound(along_.begin(), along_.end(), along);
    const size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(1, it - along_.begin())) - 1;
    return std::min(i, points_.size() - 2);
}

glm::vec3 Polyline::PointAt(float along) const {
    if (empty()) return points_.empty() ? glm::vec3(0.0f) : points_.front();
    along = std::clamp(along, 0.0f, length());
    const size_t i = SegmentAt(along);
    const float span = along_[i + 1] - along_[i];
    return glm::mix(points_[i], points_[i + 1], span > 0.0f ? (along - along_[i]) / span : 0.0f);
}

glm::vec3 Polyline::DirectionAt(float along) const {
    if (empty()) return {0.0f, 0.0f, 1.0f};
    const size_t i = SegmentAt(std::clamp(along, 0.0f, length()));
    return glm::normalize(points_[i + 1] - points_[i]);
}

float Polyline::Nearest(glm::vec3 position, float hint, float window) const {
    if (empty()) return 0.0f;
    size_t first = 0, last = points_.size() - 2;
    if (window >= 0.0f) {
        // Whole segments are searched, so the answer may lie outside the window: with distances 0,
        // 5, 9, hint 6 and window 0.5, it can be anywhere from 5 to 9.
        first = SegmentAt(hint - window);
        last = SegmentAt(hint + window);
    }
    float best = std::numeric_limits<float>::max(), bestAlong = 0.0f;
    for (size_t i = first; i <= last; ++i) {
        float dist2 = 0.0f;
        const float t = ClosestOnSegment(position, points_[i], points_[i + 1], dist2);
        // On a tie the earlier segment wins.
        if (dist2 < best) {
            best = dist2;
            bestAlong = along_[i] + (along_[i + 1] - along_[i]) * t;
        }
    }
    return bestAlong;
}

float Polyline::DistanceTo(glm::vec3 position) const {
    if (points_.empty()) return std::numeric_limits<float>::max();
    if (empty()) return glm::length(glm::vec2(position.x - points_[0].x, position.z - points_[0].z));
    float best = std::numeric_limits<float>::max();
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        float dist2 = 0.0f;
        ClosestOnSegment(position, points_[i], points_[i + 1], dist2);
        best = std::min(best, dist2);
    }
    // The loop compares squared distances, so one root at the end is enough.
    return std::sqrt(best);
}
