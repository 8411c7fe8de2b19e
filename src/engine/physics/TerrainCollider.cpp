#include "engine/physics/TerrainCollider.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/TerrainShape.h"

glm::vec3 TerrainCollider::ShapeOffset() const {
    // Bullet centres a height field on its box; the data's corner sits at the object.
    return terrainData ? terrainData->size() * 0.5f : glm::vec3(0.0f);
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(glm::vec3, std::unique_ptr<btStridingMeshInterface>&) {
    builtFor_ = terrainData;
    if (!terrainData) return std::make_unique<Counted<btEmptyShape>>();
    const int resolution = terrainData->heightmapResolution();
    const glm::vec3 size = terrainData->size();
    // The shape reads the normalised heights in place (0..1, scaled by the terrain's height), so
    // edits need no copy and no rebuild.
    auto shape = std::make_unique<Counted<TerrainShape>>(resolution, resolution, terrainData->rawHeights().data());
    const float cell = 1.0f / static_cast<float>(resolution - 1);
    shape->setLocalScaling(btVector3(size.x * cell, size.y, size.z * cell));
    return shape;
}
