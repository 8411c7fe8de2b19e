#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Checks.h"
#include "engine/physics/BulletMath.h"

void BoxCollider::SetCenter(glm::vec3 value) {
    if (!PhysicsCheck::Finite(*this, "BoxCollider.center", value)) return;
    center_ = value;
    ShapeChanged();
}

void BoxCollider::SetSize(glm::vec3 value) {
    if (!PhysicsCheck::NonNegative(*this, "BoxCollider.size", value)) return;
    size_ = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(glm::vec3 scale, std::unique_ptr<btStridingMeshInterface>&) {
    const glm::vec3 half = glm::max(glm::abs(size_ * scale) * 0.5f, glm::vec3(1e-4f));
    auto shape = std::make_unique<Counted<btBoxShape>>(ToBt(half));
    // Bullet rounds a box's edges by its margin, taken from inside: keep it small against thin
    // boxes (a wall panel of 5 cm) so that they keep their volume.
    shape->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return shape;
}
