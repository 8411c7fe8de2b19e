/*
 * Rasterises 2D shapes into an image by signed distance. A shape method pairs a bounding box with
 * a function that is negative inside the shape; Fill samples that function at pixel centres, turns
 * it into edge coverage and blends the paint by it. Star builds its corners and goes through
 * Polygon. Drawing blends onto what the image already holds, so the order of calls is the order of
 * layers.
 */
#include "content/art/Painter.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // A segment whose ends coincide has no direction; t stays 0 and the result is the distance to
    // point a instead of 0/0.
    const float t = glm::dot(ab, ab) > 0.0f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

float RoundRectDistance(glm::vec2 p, glm::vec2 min, glm::vec2 max, float r) {
    const glm::vec2 center = (min + max) * 0.5f;
    // The box shrinks by r so that subtracting r at the end puts the rounded edge back on the box.
    // For a box from 0 to 10 with r = 2, half is 3; the point (10, 5) gives q = (2, -3) and 2 + 0
    // - 2 = 0.
    const glm::vec2 half = (max - min) * 0.5f - glm::vec2(r);
    const glm::vec2 q = glm::abs(p - center) - half;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float PolygonDistance(glm::vec2 p, const std::vector<glm::vec2>& poly) {
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        best = std::min(best, SegmentDistance(p, poly[j], poly[i]));
        const glm::vec2 a = poly[i], b = poly[j];
        // An edge crossed by a ray going right flips the state. The differing comparisons also
        // rule out a level edge, so b.y - a.y is not zero here.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -best : best;
}
}  // namespace

namespace Paints {
Paint Solid(glm::vec4 color) {
    return [color](glm::vec2) { return color; };
}

Paint Linear(glm::vec2 from, glm::vec4 fromColor, glm::vec2 to, glm::vec4 toColor) {
    const glm::vec2 axis = to - from;
    const float lengthSq = std::max(glm::dot(axis, axis), 1e-6f);
    return [=](glm::vec2 p) {
        const float t = std::clamp(glm::dot(p - from, axis) / lengthSq, 0.0f, 1.0f);
        return glm::mix(fromColor, toColor, t);
    };
}

Paint Radial(glm::vec2 center, float radius, glm::vec4 inner, glm::vec4 outer) {
    return [=](glm::vec2 p) { return glm::mix(inner, outer, std::clamp(glm::length(p - center) / radius, 0.0f, 1.0f)); };
}
}  // namespace Paints

void Painter::Fill(glm::vec2 boundsMin, glm::vec2 boundsMax, const std::function<float(glm::vec2)>& distance,
                   const Paint& paint) {
    // One extra pixel leaves room for the soft edge. Clipping to the image turns a shape wholly
    // outside it into an empty loop.
    const int x0 = std::max(0, static_cast<int>(std::floor(boundsMin.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(boundsMin.y)) - 1);
    const int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(boundsMax.x)) + 1);
    const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(boundsMax.y)) + 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // One pixel of soft edge: coverage goes from 1 inside to 0 half a pixel outside.
            const float coverage = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            if (coverage > 0.0f) image_.Blend(x, y, paint(p), coverage);
        }
}

void Painter::Circle(glm::vec2 c, float r, const Paint& paint) {
    Fill(c - glm::vec2(r), c + glm::vec2(r), [=](glm::vec2 p) { return glm::length(p - c) - r; }, paint);
}

void Painter::Ring(glm::vec2 c, float r, float t, const Paint& paint) {
    Fill(c - glm::vec2(r + t), c + glm::vec2(r + t), [=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - t * 0.5f; },
         paint);
}

void Painter::Arc(glm::vec2 c, float r, float t, float startDeg, float endDeg, const Paint& paint) {
    const float a0 = startDeg * kPi / 180.0f, a1 = endDeg * kPi / 180.0f;
    const float mid = (a0 + a1) * 0.5f, half = std::abs(a1 - a0) * 0.5f;
    Fill(c - glm::vec2(r + t), c + glm::vec2(r + t),
         [=](glm::vec2 p) {
             const glm::vec2 d = p - c;
             float angle = std::atan2(-d.y, d.x) - mid;  // screen y points down
             // Wrapping to -180..180 degrees lets the sweep run across the atan2 seam. For 60 to
             // 350, mid is 205 and half 145: a point at 0 gives -205, wraps to 155 and lies in the
             // gap.
             angle = std::remainder(angle, 2.0f * kPi);
             if (std::abs(angle) <= half) return std::abs(glm::length(d) - r) - t * 0.5f;
             const glm::vec2 e0 = c + r * glm::vec2(std::cos(a0), -std::sin(a0));
             const glm::vec2 e1 = c + r * glm::vec2(std::cos(a1), -std::sin(a1));
             return std::min(glm::length(p - e0), glm::length(p - e1)) - t * 0.5f;
         },
         paint);
}

void Painter::RoundRect(glm::vec2 min, glm::vec2 max, float r, const Paint& paint) {
    Fill(min, max, [=](glm::vec2 p) { return RoundRectDistance(p, min, max, r); }, paint);
}

void Painter::RoundRectOutline(glm::vec2 min, glm::vec2 max, float r, float t, const Paint& paint) {
    // Shifts the band inwards: with t = 4 the distance is 0 at the box edge, -2 two pixels in and
    // 0 again at four, so the stroke stays within min and max.
    Fill(min, max, [=](glm::vec2 p) { return std::abs(RoundRectDistance(p, min, max, r) + t * 0.5f) - t * 0.5f; }, paint);
}

void Painter::Line(glm::vec2 a, glm::vec2 b, float t, const Paint& paint) {
    const glm::vec2 pad(t);
    Fill(glm::min(a, b) - pad, glm::max(a, b) + pad, [=](glm::vec2 p) { return SegmentDistance(p, a, b) - t * 0.5f; },
         paint);
}

void Painter::Polygon(const std::vector<glm::vec2>& points, const Paint& paint) {
    if (points.size() < 3) return;
    glm::vec2 lo = points[0], hi = points[0];
    for (glm::vec2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The points are captured by reference, which holds because Fill finishes before this method
    // returns.
    Fill(lo, hi, [&points](glm::vec2 p) { return PolygonDistance(p, points); }, paint);
}

void Painter::Ellipse(glm::vec2 c, glm::vec2 radii, const Paint& paint) {
    // Scaled circle distance: exact enough for the soft edge at the sizes icons use.
    const float k = std::min(radii.x, radii.y);
    Fill(c - radii, c + radii, [=](glm::vec2 p) { return (glm::length((p - c) / radii) - 1.0f) * k; }, paint);
}

void Painter::Star(glm::vec2 c, float outer, float inner, float rotationDeg, const Paint& paint) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Starts at the top, as y points down, and alternates outer and inner corners every 36
        // degrees.
        const float angle = (rotationDeg - 90.0f + 36.0f * static_cast<float>(i)) * kPi / 180.0f;
        const float r = i % 2 == 0 ? outer : inner;
        points.push_back(c + r * glm::vec2(std::cos(angle), std::sin(angle)));
    }
    Polygon(points, paint);
}
