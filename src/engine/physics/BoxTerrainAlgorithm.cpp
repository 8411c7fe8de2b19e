#include "engine/physics/BoxTerrainAlgorithm.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "engine/physics/TerrainShape.h"

namespace {
// A grid vertex inside the box adds a contact only when it reaches this far (metres) deeper
// than the deepest corner: on even ground the corners carry the box alone and the manifold
// keeps the same four points step after step.
constexpr btScalar kVertexReach = 0.02f;
}  // namespace

void BoxTerrainAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
    if (!takesContacts()) return;
    const bool boxFirst = body0->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    const btCollisionObjectWrapper* boxSide = boxFirst ? body0 : body1;
    const btCollisionObjectWrapper* groundSide = boxFirst ? body1 : body0;
    const auto* box = static_cast<const btBoxShape*>(boxSide->getCollisionShape());
    // The engine builds every height field as a TerrainShape.
    const auto* ground = static_cast<const TerrainShape*>(groundSide->getCollisionShape());
    Points points(*this, *result);

    // Everything in the ground's frame, where the grid is axis-aligned and y is up.
    const btTransform& groundPose = groundSide->getWorldTransform();
    const btTransform pose = groundPose.inverseTimes(boxSide->getWorldTransform());
    const btMatrix3x3& axes = pose.getBasis();
    const btVector3& centre = pose.getOrigin();
    const btVector3 half = box->getHalfExtentsWithMargin();
    const btScalar threshold = breakingThreshold();
    // Manifold points carry the normal of its second body, pointing towards the first.
    const bool groundSecond = second() == groundSide->getCollisionObject();
    auto touch = [&](const btVector3& pointOnGround, const btVector3& normalOutOfGround, btScalar distance) {
        const btVector3 normal = groundPose.getBasis() * normalOutOfGround;
        const btVector3 onGround = groundPose * pointOnGround;
        if (groundSecond) {
            points.addContactPoint(normal, onGround, distance);
        } else {
            points.addContactPoint(-normal, onGround + normal * distance, distance);
        }
    };

    // The box's reach around its centre along each axis of the ground.
    const btVector3 reach(std::abs(axes[0][0]) * half.x() + std::abs(axes[0][1]) * half.y() + std::abs(axes[0][2]) * half.z(),
                          std::abs(axes[1][0]) * half.x() + std::abs(axes[1][1]) * half.y() + std::abs(axes[1][2]) * half.z(),
                          std::abs(axes[2][0]) * half.x() + std::abs(axes[2][1]) * half.y() + std::abs(axes[2][2]) * half.z());
    const btScalar bottom = centre.y() - reach.y();
    // The grid columns and rows under the box: those strictly inside its footprint, and those
    // of the cells it covers, whose highest vertex tells whether the box is near the ground at all.
    const btScalar gx0 = (centre.x() - reach.x() - ground->originX()) / ground->cellX();
    const btScalar gx1 = (centre.x() + reach.x() - ground->originX()) / ground->cellX();
    const btScalar gz0 = (centre.z() - reach.z() - ground->originZ()) / ground->cellZ();
    const btScalar gz1 = (centre.z() + reach.z() - ground->originZ()) / ground->cellZ();
    auto column = [&](btScalar g) { return std::clamp(static_cast<int>(g), 0, ground->columns() - 1); };
    auto row = [&](btScalar g) { return std::clamp(static_cast<int>(g), 0, ground->rows() - 1); };
    if (gx1 < 0.0f || gz1 < 0.0f || gx0 > static_cast<btScalar>(ground->columns() - 1) ||
        gz0 > static_cast<btScalar>(ground->rows() - 1)) {
        points.Refresh();
        return;  // off the grid
    }
    btScalar highest = -BT_LARGE_FLOAT;
    for (int z = row(std::floor(gz0)); z <= row(std::ceil(gz1)); ++z)
        for (int x = column(std::floor(gx0)); x <= column(std::ceil(gx1)); ++x) highest = std::max(highest, ground->VertexHeight(x, z));
    if (bottom - highest >= threshold) {
        points.Refresh();
        return;  // in the air
    }
    const int x0 = column(std::ceil(gx0)), x1 = column(std::floor(gx1));
    const int z0 = row(std::ceil(gz0)), z1 = row(std::floor(gz1));

    // Corners on or near the surface under them.
    btScalar deepestCorner = -threshold;  // penetration, metres
    for (int corner = 0; corner < 8; ++corner) {
        const btVector3 local((corner & 1 ? half.x() : -half.x()), (corner & 2 ? half.y() : -half.y()),
                              (corner & 4 ? half.z() : -half.z()));
        const btVector3 p = pose * local;
        if (p.y() - highest >= threshold) continue;
        TerrainShape::Surface surface;
        if (!ground->SurfaceAt(p.x(), p.z(), surface)) continue;
        const btScalar distance = (p.y() - surface.height) * surface.normal.y();
        if (distance >= threshold) continue;
        deepestCorner = std::max(deepestCorner, -distance);
        touch(p - surface.normal * distance, surface.normal, distance);
    }

    // Grid vertices inside the box, pushing out through the nearest face.
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            const btScalar height = ground->VertexHeight(x, z);
            if (height < bottom) continue;
            const btVector3 vertex(ground->originX() + static_cast<btScalar>(x) * ground->cellX(), height,
                                   ground->originZ() + static_cast<btScalar>(z) * ground->cellZ());
            const btVector3 q = (vertex - centre) * axes;  // in the box's frame (transposed product)
            int face = -1;
            btScalar depth = 0.0f;
            for (int k = 0; k < 3; ++k) {
                const btScalar d = half[k] - std::abs(q[k]);
                if (d <= 0.0f) {
                    face = -1;
                    break;
                }
                if (face < 0 || d < depth) {
                    face = k;
                    depth = d;
                }
            }
            if (face < 0 || depth < deepestCorner + kVertexReach) continue;
            btVector3 outward(0, 0, 0);
            outward[face] = q[face] < 0.0f ? -1.0f : 1.0f;
            const btVector3 normal = -(axes * outward);  // out of the ground, into the box
            if (normal.y() < 0.0f) continue;  // never pull a box down into the ground
            touch(vertex, normal, -depth);
        }

    points.Refresh();
}
