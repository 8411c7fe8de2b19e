/*
 * Adds rotation, distance and range helpers on top of glm, with angles given and returned in
 * degrees. Most of the extra steps guard against rounding and zero lengths, which would otherwise
 * turn into NaN.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Math {

// The axis may have any length except zero, which cannot be normalized.
glm::quat AngleAxis(float degrees, glm::vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

glm::quat Euler(float x, float y, float z) {
    // The rightmost factor acts first: z, then x, then y. EulerAngles() relies on this order.
    return AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward);
}

glm::vec3 EulerAngles(const glm::quat& rotation) {
    // With M = Ry * Rx * Rz: M[1][2] = -sin x, M[1][0] = cos x sin z, M[1][1] = cos x cos z,
    // M[0][2] = sin y cos x, M[2][2] = cos y cos x (row, column). glm stores columns first.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&](int row, int column) { return m[column][row]; };
    // Rounding can push the sine slightly past 1, where asin gives NaN.
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // looking straight up or down: fold the roll into the heading
        // Here cos x is almost 0, so only a mix of y and z can be read back. Euler(90, 50, 20)
        // comes back as about (90, 30, 0), the same rotation.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    auto wrap = [](float radians) {
        float degrees = std::fmod(glm::degrees(radians), 360.0f);
        if (degrees < 0.0f) degrees += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which must become 0.
        if (degrees >= 360.0f) degrees -= 360.0f;
        return degrees;
    };
    return {wrap(x), wrap(y), wrap(z)};
}

glm::quat LookRotation(glm::vec3 forwardDir, glm::vec3 upDir) {
    const float length = glm::length(forwardDir);
    // Written as a negated test so that a NaN length also gives the identity.
    if (!(length > 1e-6f)) return identity;
    const glm::vec3 z = forwardDir / length;
    glm::vec3 x = glm::cross(upDir, z);
    if (glm::length(x) < 1e-6f) {  // forward parallel to up: any perpendicular will do
        // Picks an axis well away from z: for a forward of (0, 1, 0), up would give a zero cross
        // product again, so right is used.
        x = glm::cross(std::abs(z.y) < 0.9f ? up : right, z);
    }
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float Angle(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, so the sign is dropped; the result lies between 0 and 180
    // degrees.
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

float Angle(glm::vec3 a, glm::vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-12f || lb < 1e-12f) return 0.0f;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero below.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a step of 30, the fraction is 1/3; the cap at 1 prevents
    // overshooting.
    return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 ClosestPointOnPlane(glm::vec3 normal, glm::vec3 pointOnPlane, glm::vec3 point) {
    const glm::vec3 n = glm::normalize(normal);
    return point - n * glm::dot(point - pointOnPlane, n);
}

float ClosestFractionOnSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // A segment of no length gives 0, which stands for point a.
    return len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    return glm::length(p - (a + (b - a) * ClosestFractionOnSegment(p, a, b)));
}

float DistanceToBox(glm::vec2 p, glm::vec2 lo, glm::vec2 hi) {
    // Per axis this is how far p lies outside the box, or 0 within it. For p (5, 1) and a box from
    // (0, 0) to (2, 2) it is (3, 0), so the distance is 3.
    return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec2(0.0f)));
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// floor, unlike fmod, keeps negative input in range: Repeat(-1, 360) gives 359.
float Repeat(float value, float length) { return value - std::floor(value / length) * length; }

int32_t AddCount(int32_t count, int64_t change) {
    // Halving the range of the change leaves room for the count, so the 64-bit sum cannot
    // overflow.
    const int64_t sum = static_cast<int64_t>(count) + std::clamp<int64_t>(change, INT64_MIN / 2, INT64_MAX / 2);
    // The result stops at 0 and at the int32_t maximum: 5 with a change of -8 gives 0.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

bool IsFinite(float value) { return std::isfinite(value); }
bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool IsFinite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace Math
