#include "engine/physics/ManifoldAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace {
// The separation up to which a point stays in a manifold of the two objects, as the dispatcher
// sets it for a manifold it makes.
btScalar BreakingThreshold(const btCollisionDispatcher& dispatcher, const btCollisionObject& a, const btCollisionObject& b) {
    if (!(dispatcher.getDispatcherFlags() & btCollisionDispatcher::CD_USE_RELATIVE_CONTACT_BREAKING_THRESHOLD))
        return gContactBreakingThreshold;
    return btMin(a.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold),
                 b.getCollisionShape()->getContactBreakingThreshold(gContactBreakingThreshold));
}
}  // namespace

ManifoldAlgorithm::ManifoldAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                                     const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(info, body0, body1),
      manifold_(manifold),
      first_(body0->getCollisionObject()),
      second_(body1->getCollisionObject()) {
    if (manifold_) {
        first_ = manifold_->getBody0();
        second_ = manifold_->getBody1();
        breakingThreshold_ = manifold_->getContactBreakingThreshold();
    } else if (m_dispatcher->needsCollision(first_, second_)) {
        takesContacts_ = true;
        // Worked out once for the pair: the shapes' thresholds cost a bounds query each.
        breakingThreshold_ = BreakingThreshold(*static_cast<const btCollisionDispatcher*>(m_dispatcher), *first_, *second_);
    }
}

ManifoldAlgorithm::~ManifoldAlgorithm() {
    if (ownManifold_) m_dispatcher->releaseManifold(manifold_);
}

void ManifoldAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (ownManifold_) manifolds.push_back(manifold_);
}

ManifoldAlgorithm::Points::Points(ManifoldAlgorithm& pair, btManifoldResult& result) : pair_(pair), result_(result) {
    if (pair_.manifold_) result_.setPersistentManifold(pair_.manifold_);
}

void ManifoldAlgorithm::Points::setShapeIdentifiersA(int part, int index) { result_.setShapeIdentifiersA(part, index); }

void ManifoldAlgorithm::Points::setShapeIdentifiersB(int part, int index) { result_.setShapeIdentifiersB(part, index); }

void ManifoldAlgorithm::Points::addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld,
                                                btScalar depth) {
    if (!pair_.manifold_) {
        if (depth > pair_.breakingThreshold_) return;  // the result would drop it
        pair_.manifold_ = pair_.m_dispatcher->getNewManifold(pair_.first_, pair_.second_);
        pair_.ownManifold_ = true;
        result_.setPersistentManifold(pair_.manifold_);
    }
    result_.addContactPoint(normalOnBInWorld, pointInWorld, depth);
}

void ManifoldAlgorithm::Points::Refresh() {
    if (pair_.ownManifold_) result_.refreshContactPoints();
}
