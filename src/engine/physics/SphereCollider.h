// SphereCollider: a sphere of `radius` (local units, scaled by the largest axis of the scale).
#pragma once

#include "engine/physics/Collider.h"

class SphereCollider final : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 value);
    float radius() const { return radius_; }
    void SetRadius(float value);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale,
                                                  std::unique_ptr<btStridingMeshInterface>& meshData) override;
    glm::vec3 ShapeOffset() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};
