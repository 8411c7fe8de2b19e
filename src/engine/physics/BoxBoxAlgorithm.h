// BoxBoxAlgorithm: contacts between two boxes, the most common pair in a collapse (wall panels,
// floor slabs and the standing storeys they fall on).
//
// The separating-axis test over the boxes' 15 axes finds the axis of least penetration. It stops
// at the first axis that separates them, and starts with the one that separated them at the
// step before, so boxes whose bounds overlap without touching cost little. Then:
//
// - on a face's axis, the face of the other box turned most against it is clipped to that face,
//   and the corners of the clipped polygon below the face are the contact points (four at most:
//   the deepest and those spanning the largest area);
// - on the axis of two edges, the closest points of the two edges are the one contact point.
//
// Face axes win over edge axes of nearly the same depth, so that a box resting on another keeps
// its face contact. Points are reported as Bullet's own box test reports them: on the second box,
// with the normal out of the second box.
#pragma once

#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>

#include "engine/physics/ManifoldAlgorithm.h"

class btBoxShape;

class BoxBoxAlgorithm final : public ManifoldAlgorithm {
public:
    using ManifoldAlgorithm::ManifoldAlgorithm;
    using CreateFunc = ManifoldAlgorithm::CreateFunc<BoxBoxAlgorithm>;

    // The contacts of box a at pose a against box b at pose b, into `out`. `separatingAxis` is
    // the pair's axis that parted the boxes at the last call (-1 at first); it is kept up to date.
    static void Collide(const btBoxShape& a, const btTransform& poseA, const btBoxShape& b, const btTransform& poseB,
                        int& separatingAxis, btDiscreteCollisionDetectorInterface::Result& out);

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override;

private:
    int separatingAxis_ = -1;
};
