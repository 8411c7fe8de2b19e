// ManifoldAlgorithm: what the engine's own collision algorithms share. Each keeps one manifold
// for its pair: the one the dispatcher hands over (a compound's child pairs share the
// compound's), or one of its own, made if the pair needs contacts at all and released with it.
#pragma once

#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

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
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
};
