// Vector and rotation helpers on glm. World axes: +X right, +Y up, +Z forward; angles in degrees.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Math {

inline constexpr glm::vec3 right{1, 0, 0};
inline constexpr glm::vec3 left{-1, 0, 0};
inline constexpr glm::vec3 up{0, 1, 0};
inline constexpr glm::vec3 down{0, -1, 0};
inline constexpr glm::vec3 forward{0, 0, 1};
inline constexpr glm::vec3 back{0, 0, -1};
inline const glm::quat identity{1, 0, 0, 0};

// Rotation of z degrees about Z, then x about X, then y about Y (all about the fixed world axes).
glm::quat Euler(float x, float y, float z);
inline glm::quat Euler(glm::vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// The Euler angles of a rotation, each in [0, 360).
glm::vec3 EulerAngles(const glm::quat& rotation);
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// A rotation whose forward is `forward` and whose up is as close to `up` as it can be.
// A zero forward gives the identity.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = Math::up);
// Angle between two rotations in degrees, in [0, 180].
float Angle(const glm::quat& a, const glm::quat& b);
// Angle between two directions in degrees, in [0, 180]; 0 when either is zero.
float Angle(glm::vec3 a, glm::vec3 b);
// Turns `from` towards `to` by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Moves `current` towards `target` by at most maxDelta (never overshooting).
float MoveTowards(float current, float target, float maxDelta);
template <glm::length_t N>
glm::vec<N, float> MoveTowards(glm::vec<N, float> current, glm::vec<N, float> target, float maxDelta) {
    const glm::vec<N, float> delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDelta;
}

// The point of the plane through `pointOnPlane` with normal `normal` nearest to `point`.
glm::vec3 ClosestPointOnPlane(glm::vec3 normal, glm::vec3 pointOnPlane, glm::vec3 point);
// Where on segment ab the point nearest `p` lies, as a fraction of ab in [0, 1] (0 when a == b).
float ClosestFractionOnSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
// The distance from `p` to segment ab.
float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b);
// The distance from `p` to the box from `lo` to `hi` (0 inside it).
float DistanceToBox(glm::vec2 p, glm::vec2 lo, glm::vec2 hi);

float Clamp01(float value);
float Repeat(float value, float length);
// A count (coins, charges, stars) changed by `change`, held to 0 .. the largest 32-bit integer
// instead of wrapping round.
int32_t AddCount(int32_t count, int64_t change);
bool IsFinite(float value);
bool IsFinite(glm::vec3 value);
bool IsFinite(const glm::quat& value);

}  // namespace Math
