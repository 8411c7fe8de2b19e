/*
 * Keeps the sphere's centre and radius, leaving the old value when a check refuses the new one,
 * and builds the Bullet sphere from them.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

#include "engine/physics/Checks.h"
#include "engine/physics/BulletMath.h"

void SphereCollider::SetCenter(glm::vec3 value) {
    if (!PhysicsCheck::Finite(*this, "SphereCollider.center", value)) return;
    center_ = value;
    ShapeChanged();
}

void SphereCollider::SetRadius(float value) {
    if (!PhysicsCheck::NonNegative(*this, "SphereCollider.radius", value)) return;
    radius_ = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(glm::vec3 scale, std::unique_ptr<btStridingMeshInterface>&) {
    const glm::vec3 s = glm::abs(scale);
    // Size counts, not sign: radius 0.5 at scale (1, -3, 2) gives 1.5.
    return std::make_unique<Counted<btSphereShape>>(std::max(radius_ * std::max({s.x, s.y, s.z}), 1e-4f));
}
