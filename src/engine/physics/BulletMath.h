// Conversions between the engine's glm types and Bullet's, and the live count of the Bullet
// objects the engine owns (leak checks read it).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <utility>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

inline btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(glm::vec3 position, const glm::quat& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

namespace PhysicsLeakCheck {
// Bullet objects (bodies, collision objects, shapes, constraints, mesh data) alive right now.
size_t& Live();
}  // namespace PhysicsLeakCheck

// A Bullet object whose construction and destruction are counted, so that a test can prove that
// none outlives its owner.
template <typename T>
class Counted final : public T {
public:
    template <typename... Args>
    explicit Counted(Args&&... args) : T(std::forward<Args>(args)...) {
        ++PhysicsLeakCheck::Live();
    }
    ~Counted() override { --PhysicsLeakCheck::Live(); }
};
