// BoxTerrainAlgorithm: contacts between a box and the terrain's height field, from the surface
// itself rather than from the triangles one by one. Bullet's own way runs a convex-against-
// triangle test for every triangle under the box, every step, for every box over the ground
// (debris in the air included); here a box costs a height query per corner:
//
// - each corner of the box at or below the surface (or within the contact threshold above it)
//   touches the surface under it, along the surface's normal there;
// - each grid vertex inside the box (a ridge or a crater's floor poking up under a long slab)
//   touches the box face it is nearest to.
//
// A box resting on flat ground thus has its four lower corners as contact points, as with the
// triangles; on a slope the corners follow the slope's normal. The heights are read in place,
// so a crater cut under a box is felt at the next step.
#pragma once

#include "engine/physics/ManifoldAlgorithm.h"

class BoxTerrainAlgorithm final : public ManifoldAlgorithm {
public:
    using ManifoldAlgorithm::ManifoldAlgorithm;
    using CreateFunc = ManifoldAlgorithm::CreateFunc<BoxTerrainAlgorithm>;  // box and terrain, in either order

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;
};
