/*
 * Finds the ground's height and normal under a point without walking triangles: the point becomes
 * grid coordinates, the cell's diagonal picks a triangle, and that triangle's plane gives both
 * results.
 */
#include "engine/physics/TerrainShape.h"

#include <algorithm>
#include <cmath>

TerrainShape::TerrainShape(int columns, int rows, const float* heights)
    : btHeightfieldTerrainShape(columns, rows, heights, 0.0f, 1.0f, 1, false) {}

bool TerrainShape::SurfaceAt(btScalar x, btScalar z, Surface& surface) const {
    const btScalar gx = (x - originX()) / cellX();
    const btScalar gz = (z - originZ()) / cellZ();
    // Negated so that NaN, which fails every comparison, is refused before the integer casts.
    if (!(gx >= 0.0f && gz >= 0.0f && gx <= m_width && gz <= m_length)) return false;
    // The far edge belongs to the last cell: with 5 columns, gx = 4 gives i = 3 and fx = 1, so no
    // vertex past the grid is read.
    const int i = std::min(static_cast<int>(gx), m_heightStickWidth - 2);
    const int j = std::min(static_cast<int>(gz), m_heightStickLength - 2);
    const btScalar fx = gx - static_cast<btScalar>(i), fz = gz - static_cast<btScalar>(j);
    // The two triangles of the cell share the diagonal from (i + 1, j) to (i, j + 1).
    const btScalar h10 = VertexHeight(i + 1, j), h01 = VertexHeight(i, j + 1);
    btScalar slopeX, slopeZ;  // height gained per metre along x and z
    if (fx + fz <= 1.0f) {
        const btScalar h00 = VertexHeight(i, j);
        slopeX = (h10 - h00) / cellX();
        slopeZ = (h01 - h00) / cellZ();
        surface.height = h00 + (h10 - h00) * fx + (h01 - h00) * fz;
    } else {
        const btScalar h11 = VertexHeight(i + 1, j + 1);
        slopeX = (h11 - h01) / cellX();
        slopeZ = (h11 - h10) / cellZ();
        surface.height = h11 - (h11 - h01) * (1.0f - fx) - (h11 - h10) * (1.0f - fz);
    }
    surface.normal = btVector3(-slopeX, 1.0f, -slopeZ).normalized();
    return true;
}
