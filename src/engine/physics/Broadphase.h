// Broadphase: Bullet's broadphase of two box trees (bodies that moved lately, and everything
// at rest), with the search that runs whenever a moving body's box outgrows its leaf done here.
// During a collapse that search is most of a step's broadphase: over a thousand boxes leave
// their leaves every step, and each is looked up in a tree that holds the whole city. It finds
// the same leaves in the same order as Bullet's own (so the pairs, and with them the physics,
// are the same to the bit), but it tests a node's children before stepping into them and all
// three axes of a box at once, instead of one comparison and branch per coordinate.
//
// Its pair store forgets a body's pairs the same way too, in a plain loop over the pairs rather
// than one call per pair: a collapse removes tens of pieces a frame, and each removal goes
// through every pair in the world twice.
#pragma once

#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

class Broadphase final : public btDbvtBroadphase {
public:
    Broadphase();

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

private:
    // Adds a pair for every leaf of `tree` whose box meets `leaf`'s, depth first with the
    // second child before the first, as Bullet's tree search reports them.
    void AddPairs(const btDbvt& tree, const btDbvtNode* leaf);

    std::vector<const btDbvtNode*> stack_;
};
