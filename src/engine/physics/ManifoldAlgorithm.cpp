#include "engine/physics/ManifoldAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace {
// The shape identifiers a compound's pass sets on the result for each child pair: protected
// members of Bullet's result, named here through a class derived from it.
struct ShapeIds final : btManifoldResult {
    static constexpr int btManifoldResult::*part0 = &ShapeIds::m_partId0;
    static constexpr int btManifoldResult::*part1 = &ShapeIds::m_partId1;
    static constexpr int btManifoldResult::*index0 = &ShapeIds::m_index0;
    static constexpr int btManifoldResult::*index1 = &ShapeIds::m_index1;
};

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
    if (!combined_) Combine();
    if (ownSettings_) {
        result_.addContactPoint(normalOnBInWorld, pointInWorld, depth);
    } else {
        Add(*pair_.manifold_, normalOnBInWorld, pointInWorld, depth);
    }
}

void ManifoldAlgorithm::Points::Combine() {
    const btCollisionObject* a = result_.getBody0Internal();
    const btCollisionObject* b = result_.getBody1Internal();
    const int flags = a->getCollisionFlags() | b->getCollisionFlags();
    ownSettings_ = (flags & (btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING | btCollisionObject::CF_HAS_FRICTION_ANCHOR)) != 0;
    customMaterial_ = gContactAddedCallback && (flags & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    friction_ = gCalculateCombinedFrictionCallback(a, b);
    restitution_ = gCalculateCombinedRestitutionCallback(a, b);
    rollingFriction_ = gCalculateCombinedRollingFrictionCallback(a, b);
    spinningFriction_ = gCalculateCombinedSpinningFrictionCallback(a, b);
    combined_ = true;
}

// btManifoldResult::addContactPoint, with btPersistentManifold::getCacheEntry and
// replaceContactPoint, for bodies without contact settings of their own.
void ManifoldAlgorithm::Points::Add(btPersistentManifold& manifold, const btVector3& normalOnBInWorld,
                                    const btVector3& pointInWorld, btScalar depth) {
    if (depth > manifold.getContactBreakingThreshold()) return;
    // The manifold names its bodies A and B in its own order, which may be the result's reversed.
    const bool swapped = manifold.getBody0() != result_.getBody0Internal();
    const btCollisionObjectWrapper* wrapA = swapped ? result_.getBody1Wrap() : result_.getBody0Wrap();
    const btCollisionObjectWrapper* wrapB = swapped ? result_.getBody0Wrap() : result_.getBody1Wrap();
    const int partA = result_.*(swapped ? ShapeIds::part1 : ShapeIds::part0);
    const int partB = result_.*(swapped ? ShapeIds::part0 : ShapeIds::part1);
    const int indexA = result_.*(swapped ? ShapeIds::index1 : ShapeIds::index0);
    const int indexB = result_.*(swapped ? ShapeIds::index0 : ShapeIds::index1);
    const bool firstPoint = manifold.getNumContacts() == 0;
    const btVector3 pointA = pointInWorld + normalOnBInWorld * depth;
    const btVector3 localA = wrapA->getCollisionObject()->getWorldTransform().invXform(pointA);
    const btVector3 localB = wrapB->getCollisionObject()->getWorldTransform().invXform(pointInWorld);

    // The point already in the manifold nearest on A, within the breaking threshold (Bullet's
    // getCacheEntry, which would need the new point built first).
    btScalar nearest = manifold.getContactBreakingThreshold() * manifold.getContactBreakingThreshold();
    int slot = -1;
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
        const btVector3 apart = manifold.getContactPoint(i).m_localPointA - localA;
        const btScalar distance = apart.dot(apart);
        if (distance < nearest) {
            nearest = distance;
            slot = i;
        }
    }

    auto describe = [&](btManifoldPoint& p) {
        p.m_localPointA = localA;
        p.m_localPointB = localB;
        p.m_positionWorldOnB = pointInWorld;
        p.m_positionWorldOnA = pointA;
        p.m_normalWorldOnB = normalOnBInWorld;
        p.m_distance1 = depth;
        p.m_combinedFriction = friction_;
        p.m_combinedRollingFriction = rollingFriction_;
        p.m_combinedSpinningFriction = spinningFriction_;
        p.m_combinedRestitution = restitution_;
        p.m_partId0 = partA;
        p.m_partId1 = partB;
        p.m_index0 = indexA;
        p.m_index1 = indexB;
        p.m_contactPointFlags = 0;
        p.m_contactMotion1 = 0.0f;
        p.m_contactMotion2 = 0.0f;
        p.m_contactCFM = 0.0f;
        p.m_contactERP = 0.0f;
        p.m_frictionCFM = 0.0f;
        btPlaneSpace1(p.m_normalWorldOnB, p.m_lateralFrictionDir1, p.m_lateralFrictionDir2);
    };
    if (slot >= 0) {
        // What the manifold keeps of the point it replaces: its age, its impulses (the solver's
        // warm start) and the user's data.
        describe(manifold.getContactPoint(slot));
    } else {
        btManifoldPoint point(localA, localB, normalOnBInWorld, depth);
        describe(point);
        slot = manifold.addManifoldPoint(point);
    }
    if (customMaterial_) gContactAddedCallback(manifold.getContactPoint(slot), wrapA, partA, indexA, wrapB, partB, indexB);
    if (gContactStartedCallback && firstPoint) gContactStartedCallback(&manifold);
}

void ManifoldAlgorithm::Points::Refresh() {
    if (pair_.ownManifold_) result_.refreshContactPoints();
}
