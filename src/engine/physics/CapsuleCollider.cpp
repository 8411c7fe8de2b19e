/*
 * Checks each new capsule dimension before storing it and calling ShapeChanged, and builds a
 * Bullet capsule from the stored values and the scale; a rejected value leaves the old one in
 * place.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/physics/Checks.h"
#include "engine/physics/BulletMath.h"

void CapsuleCollider::SetCenter(glm::vec3 value) {
    if (!PhysicsCheck::Finite(*this, "CapsuleCollider.center", value)) return;
    center_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float value) {
    if (!PhysicsCheck::NonNegative(*this, "CapsuleCollider.radius", value)) return;
    radius_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (!PhysicsCheck::NonNegative(*this, "CapsuleCollider.height", value)) return;
    height_ = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    // CreateShape indexes the scale with this value, so one outside 0 to 2 must not be stored.
    if (axis < 0 || axis > 2) {
        Debug::LogError("CapsuleCollider.direction: the direction must be 0 (X), 1 (Y) or 2 (Z)");
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(glm::vec3 scale, std::unique_ptr<btStridingMeshInterface>&) {
    const glm::vec3 s = glm::abs(scale);
    const float along = s[direction_];
    // The cross-section stays round, so the larger of the two other scales wins: along Y, scale
    // (2, 1, 3) turns radius 0.5 into 1.5.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    // Caps longer than the height leave no middle: radius 1.5 with height 2 gives 2 - 3, clamped
    // to 0, a sphere 3 tall.
    const float radius = std::max(radius_ * across, 1e-4f);
    // The height includes both caps; Bullet wants the distance between the caps' centres.
    const float between = std::max(height_ * along - 2.0f * radius, 0.0f);
    switch (direction_) {
        case 0: return std::make_unique<Counted<btCapsuleShapeX>>(radius, between);
        case 2: return std::make_unique<Counted<btCapsuleShapeZ>>(radius, between);
        default: return std::make_unique<Counted<btCapsuleShape>>(radius, between);
    }
}
