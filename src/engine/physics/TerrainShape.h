// TerrainShape: Bullet's height field as the engine builds it (y up, heights as floats read in
// place, each grid cell split into two triangles along the diagonal from (x + 1, z) to
// (x, z + 1)), with a direct query of the surface under a point. Rays and meshes see the
// triangles through Bullet; the box contacts ask the surface directly, which is the same
// triangles without visiting them one by one.
#pragma once

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

class TerrainShape : public btHeightfieldTerrainShape {
public:
    // `columns` × `rows` heights, row by row (x fastest), in 0..1 of the shape's height; the
    // local scaling then gives the cell size and the height in metres.
    TerrainShape(int columns, int rows, const float* heights);

    struct Surface {
        btScalar height;   // of the surface, in the shape's frame
        btVector3 normal;  // unit, pointing up out of the ground
    };
    // The surface above or below the shape-frame point (x, z); false off the grid.
    bool SurfaceAt(btScalar x, btScalar z, Surface& surface) const;

    // The grid in the shape's frame: where vertex (0, 0) lies, the cell size, the vertex counts.
    btScalar originX() const { return -0.5f * m_width * m_localScaling.x(); }
    btScalar originZ() const { return -0.5f * m_length * m_localScaling.z(); }
    btScalar cellX() const { return m_localScaling.x(); }
    btScalar cellZ() const { return m_localScaling.z(); }
    int columns() const { return m_heightStickWidth; }
    int rows() const { return m_heightStickLength; }
    // The height, in the shape's frame, of grid vertex (x, z), read from the floats in place.
    btScalar VertexHeight(int x, int z) const {
        return (m_heightfieldDataFloat[z * m_heightStickWidth + x] - m_localOrigin.y()) * m_localScaling.y();
    }
};
