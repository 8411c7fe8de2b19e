// TerrainCollider: the height grid of a TerrainData, with its minimum corner at the object's world
// position (terrains are not rotated or scaled). The collider reads the heights in place, so an
// edit (a crater) is seen by the next ray at once and wakes the bodies above it before the next
// step. Assigning other data takes effect before the next step or query.
#pragma once

#include "engine/TerrainData.h"
#include "engine/physics/Collider.h"

class TerrainCollider final : public Collider {
public:
    TerrainDataPtr terrainData;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(glm::vec3 scale,
                                                  std::unique_ptr<btStridingMeshInterface>& meshData) override;
    glm::vec3 ShapeOffset() const override;
    bool ShapeOutdated() const override { return terrainData != builtFor_; }

private:
    friend class PhysicsWorld;
    TerrainDataPtr builtFor_;  // keeps the heights the shape reads alive
    uint64_t seenVersion_ = 0;
};
