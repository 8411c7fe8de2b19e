// ManifoldAlgorithm: what the engine's own collision algorithms share. Each keeps one manifold
// for its pair: the one the dispatcher hands over (a compound's child pairs share the
// compound's), or one of its own, made at the pair's first contact point and released with the
// pair. Most pairs of a collapse are pieces whose bounds overlap without the pieces ever
// touching, and every manifold in the dispatcher costs each step (the islands' sort of them, the
// contact events), so a pair makes none until it needs one.
#pragma once

#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>

class btManifoldResult;
class btPersistentManifold;

class ManifoldAlgorithm : public btActivatingCollisionAlgorithm {
public:
    ManifoldAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~ManifoldAlgorithm() override;

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;  // no continuous detection
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    // Registers Algorithm with the dispatcher, in the dispatcher's own memory.
    template <class Algorithm>
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
            return new (memory) Algorithm(info.m_manifold, info, body0, body1);
        }
    };

protected:
    // The points of one call, added to the pair's manifold as the dispatcher's result would add
    // them; the first of them makes the pair's manifold if it has none yet.
    //
    // A point is added as Bullet's result adds it, to the bit, with two differences in the work:
    // what all points of the call share (the two bodies' combined friction and restitution, and
    // whether either body has contact settings of its own) is worked out once, not per point;
    // and a point that takes the place of one already in the manifold (most points: a resting
    // contact finds its point again every step) is written into that place, not built aside and
    // copied over. Bodies with their own contact stiffness or friction anchors go through
    // Bullet's result.
    class Points final : public btDiscreteCollisionDetectorInterface::Result {
    public:
        Points(ManifoldAlgorithm& pair, btManifoldResult& result);
        void setShapeIdentifiersA(int part, int index) override;
        void setShapeIdentifiersB(int part, int index) override;
        void addContactPoint(const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth) override;
        // Drops the points of the pair's own manifold that the bodies have moved away from.
        void Refresh();

    private:
        void Add(btPersistentManifold& manifold, const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth);
        void Combine();

        ManifoldAlgorithm& pair_;
        btManifoldResult& result_;
        bool combined_ = false;
        bool ownSettings_ = false;     // either body has contact stiffness or friction anchors
        bool customMaterial_ = false;  // either body's points go through the contact-added callback
        btScalar friction_ = 0.0f, restitution_ = 0.0f, rollingFriction_ = 0.0f, spinningFriction_ = 0.0f;
    };

    // Whether the pair takes contacts at all (the dispatcher says at its start).
    bool takesContacts() const { return manifold_ || takesContacts_; }
    // The object the pair's manifold names second (its normals point out of it).
    const btCollisionObject* second() const { return second_; }
    // Metres of separation up to which a point stays in the pair's manifold (the one it has or
    // will make).
    btScalar breakingThreshold() const { return breakingThreshold_; }

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    bool takesContacts_ = false;
    btScalar breakingThreshold_ = 0.0f;
    const btCollisionObject* first_;
    const btCollisionObject* second_;
};
