// The box pairs add their contact points to their manifolds themselves. What they write must be
// what Bullet's own result writes, field for field and to the bit: the solver, its warm start
// and the contact events read these points. The same rounds of points go into two manifolds,
// one through the pairs' adding and one through Bullet's result, with the solver's impulses
// written into both between rounds.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "engine/physics/ManifoldAlgorithm.h"

namespace {

struct Contact {
    btVector3 normal, point;
    btScalar depth;
};

// A pair handed a manifold, adding the points it is given as the box tests do.
class PointsPair final : public ManifoldAlgorithm {
public:
    using ManifoldAlgorithm::ManifoldAlgorithm;
    void processCollision(const btCollisionObjectWrapper*, const btCollisionObjectWrapper*, const btDispatcherInfo&,
                          btManifoldResult*) override {}
    void Add(btManifoldResult& result, const std::vector<Contact>& contacts) {
        Points points(*this, result);
        for (const Contact& c : contacts) points.addContactPoint(c.normal, c.point, c.depth);
    }
};

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameVector(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// A point's scalar and integer fields, for comparing bit for bit.
std::array<btScalar, 14> Scalars(const btManifoldPoint& p) {
    return {p.m_distance1,           p.m_combinedFriction,       p.m_combinedRollingFriction,
            p.m_combinedSpinningFriction, p.m_combinedRestitution, p.m_appliedImpulse,
            p.m_prevRHS,             p.m_appliedImpulseLateral1, p.m_appliedImpulseLateral2,
            p.m_contactMotion1,      p.m_contactMotion2,         p.m_contactCFM,
            p.m_contactERP,          p.m_frictionCFM};
}
std::array<int, 6> Ints(const btManifoldPoint& p) {
    return {p.m_partId0, p.m_partId1, p.m_index0, p.m_index1, p.m_contactPointFlags, p.m_lifeTime};
}

void ExpectSamePoints(const btPersistentManifold& ours, const btPersistentManifold& bullets) {
    ASSERT_EQ(ours.getNumContacts(), bullets.getNumContacts());
    for (int i = 0; i < ours.getNumContacts(); ++i) {
        SCOPED_TRACE(i);
        const btManifoldPoint& a = ours.getContactPoint(i);
        const btManifoldPoint& b = bullets.getContactPoint(i);
        EXPECT_TRUE(SameVector(a.m_localPointA, b.m_localPointA));
        EXPECT_TRUE(SameVector(a.m_localPointB, b.m_localPointB));
        EXPECT_TRUE(SameVector(a.m_positionWorldOnA, b.m_positionWorldOnA));
        EXPECT_TRUE(SameVector(a.m_positionWorldOnB, b.m_positionWorldOnB));
        EXPECT_TRUE(SameVector(a.m_normalWorldOnB, b.m_normalWorldOnB));
        EXPECT_TRUE(SameVector(a.m_lateralFrictionDir1, b.m_lateralFrictionDir1));
        EXPECT_TRUE(SameVector(a.m_lateralFrictionDir2, b.m_lateralFrictionDir2));
        EXPECT_TRUE(SameBits(Scalars(a), Scalars(b)));
        EXPECT_TRUE(SameBits(Ints(a), Ints(b)));
        EXPECT_EQ(a.m_userPersistentData, b.m_userPersistentData);
    }
}

// What the solver leaves in a manifold between steps, the same in both.
void Solve(btPersistentManifold& m, float seed) {
    for (int i = 0; i < m.getNumContacts(); ++i) {
        btManifoldPoint& p = m.getContactPoint(i);
        p.m_appliedImpulse = seed + static_cast<float>(i);
        p.m_appliedImpulseLateral1 = 0.5f * seed - static_cast<float>(i);
        p.m_prevRHS = 0.25f * seed;
        ++p.m_lifeTime;
    }
}

TEST(ContactPointsTest, APairAddsItsPointsAsBulletsResultDoes) {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btBoxShape boxA(btVector3(1.0f, 0.5f, 2.0f)), boxB(btVector3(0.5f, 0.5f, 0.5f));
    btCollisionObject a, b;
    a.setCollisionShape(&boxA);
    b.setCollisionShape(&boxB);
    a.setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.3f), btVector3(1, 0.5f, -2)));
    b.setWorldTransform(btTransform(btQuaternion(btVector3(1, 0, 1).normalized(), 0.7f), btVector3(1.2f, 1.4f, -1.7f)));
    a.setFriction(0.8f);
    b.setFriction(0.3f);
    a.setRestitution(0.1f);
    b.setRollingFriction(0.05f);
    const btCollisionObjectWrapper wrapA(nullptr, &boxA, &a, a.getWorldTransform(), -1, -1);
    const btCollisionObjectWrapper wrapB(nullptr, &boxB, &b, b.getWorldTransform(), -1, -1);

    // Rounds of points on B with B's normal: new points, points found again a little moved (which
    // take the old ones' places), one beyond the breaking threshold, and more than a manifold
    // holds (which makes it choose the four to keep).
    const btVector3 up(0.1f, 0.98f, -0.15f);
    const std::vector<std::vector<Contact>> rounds = {
        {{up, {0.8f, 1.0f, -2.1f}, -0.01f}, {up, {1.5f, 1.0f, -1.6f}, -0.02f}, {up, {1.0f, 1.0f, -1.2f}, 0.005f}},
        {{up, {0.801f, 1.0f, -2.1f}, -0.012f}, {up, {1.5f, 1.001f, -1.6f}, -0.018f}, {up, {1.3f, 1.0f, -2.2f}, 0.5f}},
        {{up, {0.6f, 1.0f, -1.3f}, -0.03f}, {up, {1.6f, 1.0f, -2.3f}, -0.004f}, {up, {1.1f, 1.0f, -1.75f}, -0.001f}},
        {{up, {0.61f, 1.0f, -1.3f}, -0.025f}, {up, {0.8f, 1.0f, -2.1f}, -0.011f}},
    };

    // The manifold names the pair's objects in the wrappers' order, or the other way round (as
    // a terrain pair may have it), and the pair is a compound's child pair or not.
    for (const bool swapped : {false, true}) {
        for (const bool child : {false, true}) {
            SCOPED_TRACE(::testing::Message() << (swapped ? "swapped" : "in order") << (child ? ", child pair" : ""));
            btPersistentManifold* ours = swapped ? dispatcher.getNewManifold(&b, &a) : dispatcher.getNewManifold(&a, &b);
            btPersistentManifold* bullets = swapped ? dispatcher.getNewManifold(&b, &a) : dispatcher.getNewManifold(&a, &b);
            btCollisionAlgorithmConstructionInfo info(&dispatcher, 0);
            info.m_manifold = ours;
            PointsPair pair(ours, info, &wrapA, &wrapB);
            float seed = 1.0f;
            for (const std::vector<Contact>& round : rounds) {
                btManifoldResult ourResult(&wrapA, &wrapB), bulletsResult(&wrapA, &wrapB);
                bulletsResult.setPersistentManifold(bullets);
                for (btManifoldResult* r : {&ourResult, &bulletsResult}) {
                    r->setShapeIdentifiersA(-1, child ? 2 : -1);
                    r->setShapeIdentifiersB(-1, child ? 5 : -1);
                }
                pair.Add(ourResult, round);
                for (const Contact& c : round) bulletsResult.addContactPoint(c.normal, c.point, c.depth);
                ExpectSamePoints(*ours, *bullets);
                Solve(*ours, seed);
                Solve(*bullets, seed);
                seed += 1.0f;
            }
            EXPECT_EQ(ours->getNumContacts(), 4) << "a full manifold was reached";
            dispatcher.releaseManifold(ours);
            dispatcher.releaseManifold(bullets);
        }
    }
}

}  // namespace
