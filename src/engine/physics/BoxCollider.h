// BoxCollider: a box of `size` (local units) centred on `center`.
#pragma once

#include "engine/physics/Collider.h"

class BoxCollider final : public Collider {
public:
    glm::vec3 center() const { return center_; }
    void SetCenter(glm::vec3 value);
    glm::vec3 size() const { return size_; }
    void SetSize(glm::vec3 value);

protected:
    // Halves size times scale with the sign dropped, at least 1e-4 per axis, so a zero size still
    // yields a box.
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale,
                                                  std::unique_ptr<btStridingMeshInterface>& meshData) override;
    // CreateShape leaves the centre out, so it is handed over here, unscaled.
    glm::vec3 ShapeOffset() const override { return center_; }

private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};
