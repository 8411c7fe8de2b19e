// CapsuleCollider: a capsule along local X, Y or Z (direction 0, 1, 2) whose total height
// includes both caps.
#pragma once

#include "engine/physics/Collider.h"

// A setter that accepts its value calls ShapeChanged even if nothing differs from before.
class CapsuleCollider final : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);
    float height() const { return height_; }
    void SetHeight(float value);
    int direction() const { return direction_; }
    void SetDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale,
                                                  std::unique_ptr<btStridingMeshInterface>& meshData) override;
    // Unscaled; CreateShape does not use the centre.
    glm::vec3 ShapeOffset() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    // With the defaults at unit scale, 2 - 2 * 0.5 leaves 1 between the cap centres.
    float height_ = 2.0f;
    int direction_ = 1;
};
