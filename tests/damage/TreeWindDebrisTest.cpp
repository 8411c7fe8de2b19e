// Trees cut loose by blasts and antimatter, wind turbines that lose all their blades at once and
// share one wind direction, and the catchers that remove what falls into them.
#include <gtest/gtest.h>

#include "content/props/TreesAndTurbines.h"
#include "damage/DamageBaseSection.h"
#include "damage/DamageMain.h"
#include "damage/DamageTree.h"
#include "damage/WindGenWing.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "support/GameFixture.h"

namespace {

class TreeTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* ground = GameObject::Create("Ground");
        // The box is one unit thick and centred at -0.5, so its top face lies at y = 0, where the
        // trees stand. It reaches 100 units from the origin along x and z.
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->transform()->SetLocalScale({200, 1, 200});
        ground->AddComponent<BoxCollider>();
    }
    DamageTree* Tree(glm::vec3 at = {0, 0, 0}) { return BuildTree(at, 1)->GetComponent<DamageTree>(); }
    static Collision Hit(float impulse) {
        Collision c;
        // The factors 0.6 and 0.8 make the vector's length equal to `impulse`. They also show that
        // the length counts and not one axis: an impulse of 12 has parts of 7.2 and 9.6, both
        // below ten, and still hurts.
        c.impulse = {impulse * 0.6f, impulse * 0.8f, 0};
        return c;
    }
};

TEST_F(TreeTest, TwoBlastStepsAtPowerPointNineCutTheTreeAndItsJointGoesHalfASecondLater) {
    // Held by Ref because the tree may break and be removed during its fall, which the last check
    // allows for.
    Ref<DamageTree> tree = Tree();
    Rigidbody* body = tree->rgdBody.get();
    Steps(50);  // standing, it stays put and asleep in its pose
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(tree->transform()->position(), glm::vec3(0, 0, 0));

    tree->OnOverlapSphere(5000, {-6, 1, 0}, 10, 0.9f, false);
    EXPECT_FLOAT_EQ(tree->health, 82.0f);
    EXPECT_FALSE(tree->isCutted);
    EXPECT_TRUE(body->isKinematic());

    // Each step costs 0.9 * 20 = 18, so health goes 100, 82, 64. The tree is cut at 64, and being
    // cut is what ends its kinematic state.
    tree->OnOverlapSphere(5000, {-6, 1, 0}, 10, 0.9f, false);
    EXPECT_FLOAT_EQ(tree->health, 64.0f);
    EXPECT_TRUE(tree->isCutted);
    EXPECT_FALSE(body->isKinematic());
    tree->OnOverlapSphere(300, {-6, 1, 0}, 10, 0.1f, false);  // now the blast pushes it
    // At 50 steps a second, 24 steps are 0.48 seconds and the joint still holds; two more make
    // 0.52 seconds and it must be gone.
    Steps(24);
    ASSERT_TRUE(tree);
    EXPECT_TRUE(tree->joint) << "the cut tree hangs on its joint for half a second";
    Steps(2);
    EXPECT_FALSE(tree->joint);
    // Three seconds are left for the fall. An upright tree has an up vector with y = 1; below 0.7
    // it leans by more than about 45 degrees.
    Steps(150);
    // Free and pushed, it falls: it lies on the ground or its fall has broken it.
    if (tree) EXPECT_LT((tree->transform()->rotation() * glm::vec3(0, 1, 0)).y, 0.7f);
}

// Above the threshold the whole impulse is taken from health, not just the part over ten: 12
// leaves 88 and 90 leaves 10. The bound is strict, so exactly 10 costs nothing.
TEST_F(TreeTest, ContactsHurtOnlyAboveTenNewtonSeconds) {
    const struct {
        float impulse, health;
    } cases[] = {{10.0f, 100.0f}, {12.0f, 88.0f}, {90.0f, 10.0f}};
    for (const auto& c : cases) {
        // The trees all stand on the same spot, but no step runs inside the loop, so they cannot
        // collide with one another before being checked.
        DamageTree* tree = Tree();
        tree->OnCollisionEnter(Hit(c.impulse));
        EXPECT_NEAR(tree->health, c.health, 1e-3f) << c.impulse;
        EXPECT_FALSE(tree->isDestroyed111);
    }
    Ref<DamageTree> tree = Tree();
    // An impulse of 100 uses up the full health exactly, and reaching zero already destroys the
    // tree.
    tree->OnCollisionEnter(Hit(100.0f));
    EXPECT_TRUE(tree->isDestroyed111);
    tree->OnCollisionEnter(Hit(100.0f));  // ignored once destroyed
    tree->OnOverlapSphere(5000, {-6, 1, 0}, 10, 1.0f, true);
    EXPECT_EQ(tree->count, 0);
    Steps(1);
    EXPECT_FALSE(tree);
}

TEST_F(TreeTest, AntimatterCutsEveryTreeAndSwallowsOnlyThoseInsideTheLimit) {
    // sqrCurrentRadius 150: trees strictly nearer than 10 units go.
    const struct {
        float distance;
        bool swallowed;
    } cases[] = {{0.0f, true}, {9.9f, true}, {10.0f, false}, {300.0f, false}};
    // Cutting has no distance limit, so the tree 300 units away comes loose as well, even at
    // progress 0.01. The tree at distance 0 covers the case where the centre gives no direction to
    // push in.
    for (const auto& c : cases) {
        DamageTree* tree = Tree({c.distance, 0, 0});
        tree->OnOverlapSphereAMB(1e5f, {0, 0, 0}, 150.0f, 0.01f);
        EXPECT_TRUE(tree->isCutted) << c.distance;
        EXPECT_FALSE(tree->rgdBody->isKinematic()) << c.distance;
        EXPECT_EQ(tree->isDestroyed111, c.swallowed) << c.distance;
    }
}

TEST_F(TreeTest, AVanishingTreeLetsItsEffectFinishOnItsOwn) {
    Ref<DamageTree> tree = Tree();
    GameObject* leaves = GameObject::Create("Leaves", tree->transform());
    // The effect starts hidden, so finding it active at the end shows that the tree switched it on
    // while being destroyed.
    leaves->SetActive(false);
    auto* effect = leaves->AddComponent<ParticleSystem>();
    effect->Play();
    tree->ps = effect;
    tree->DestroySection111();
    // A second call in the same frame must do no harm, since the object is still there until the
    // step ends.
    tree->DestroySection111();
    Steps(1);
    EXPECT_FALSE(tree);
    ASSERT_TRUE(Ref<GameObject>(leaves)) << "the effect outlives the tree";
    EXPECT_TRUE(leaves->activeSelf());
    // Destroying an object takes its children with it, so the effect survives only because it was
    // detached from the tree first.
    EXPECT_EQ(leaves->transform()->parent(), nullptr);
}

class WindTest : public TreeTest {
protected:
    // Entries whose joint is already gone come out as null, so the result keeps the order and size
    // of wingsJoint.
    static std::vector<HingeJoint*> Joints(WindGenerator* g) {
        std::vector<HingeJoint*> out;
        for (const Ref<HingeJoint>& j : g->wingsJoint) out.push_back(j.get());
        return out;
    }
};

// The direction is shared state that outlives any single turbine or scene. An earlier test in the
// same run may already have drawn it, so the test only compares turbines with each other and
// expects no particular angle.
TEST_F(WindTest, EveryTurbineOfTheRunFacesTheSameWay) {
    WindGenerator* a = BuildWindGenerator({0, 0, 0})->GetComponent<WindGenerator>();
    const glm::quat facing = a->transform()->rotation();
    EXPECT_TRUE(WindGenerator::isGlobalRtnGenerated);
    Random::InitState(12345);  // another seed changes nothing once the direction is drawn
    WindGenerator* b = BuildWindGenerator({60, 0, 0})->GetComponent<WindGenerator>();
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_LT(1.0f - std::abs(glm::dot(b->transform()->rotation(), facing)), 1e-6f);
    Destroy(a->gameObject());  // the scene goes; the next one's turbines face the same way
    Destroy(b->gameObject());
    Steps(2);
    WindGenerator* c = BuildWindGenerator({0, 0, 60})->GetComponent<WindGenerator>();
    EXPECT_LT(1.0f - std::abs(glm::dot(c->transform()->rotation(), facing)), 1e-6f);
    EXPECT_LT(std::abs(glm::dot(facing * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)) - 1.0f), 1e-5f) << "turned about y only";
}

TEST_F(WindTest, TheRotorTurnsAndKeepsItsBladesUntilABlastTearsOneOff) {
    WindGenerator* g = BuildWindGenerator({0, 0, 0})->GetComponent<WindGenerator>();
    HingeJoint* rotorJoint = g->rotorJoint.get();
    Steps(250);  // five seconds of spinning do not break anything
    EXPECT_GT(std::abs(rotorJoint->angle()), 20.0f);
    EXPECT_FALSE(g->isWingsBreaked);
    for (HingeJoint* j : Joints(g)) EXPECT_NE(j, nullptr);
    // The rotor's collider stays off while the blades are attached and is switched on when they
    // are released, so it also serves as a sign of the release.
    EXPECT_FALSE(g->rotorCollider->enabled());

    // A blast beside one blade tip pushes that blade only.
    GameObject* blade = g->wingsJoint[0]->gameObject();
    const glm::vec3 tip = blade->transform()->TransformPoint({0, 12, 0});
    // The call goes to the blade's own health component, so the rest of the turbine is not told of
    // the blast. Everything that breaks afterwards follows from this one blade.
    blade->GetComponent<HealthCtrl>()->OnOverlapSphere(1500, tip + glm::vec3(0, 0, -3), 10, 0.9f, false);
    // The joint gives way under the push during the physics step, so the release can be checked
    // only after stepping.
    Steps(2);
    EXPECT_TRUE(g->isWingsBreaked);
    for (const Ref<HingeJoint>& j : g->wingsJoint) EXPECT_FALSE(j);
    EXPECT_FALSE(g->rotorJoint);
    EXPECT_TRUE(g->rotorCollider->enabled());
}

TEST_F(WindTest, AMastWornAwayBringsDownTheRotorAndItsBlades) {
    WindGenerator* g = BuildWindGenerator({0, 0, 0})->GetComponent<WindGenerator>();
    Steps(1);
    HealthCtrl* mast = g->transform()->Find("Mast")->gameObject()->GetComponent<HealthCtrl>();
    ASSERT_NE(mast, nullptr);
    // The loop ends as soon as the mast is destroyed; ten is only a cap that keeps a mast which
    // never wears out from hanging the test.
    for (int i = 0; i < 10 && !mast->isDestroyed111; ++i) mast->OnOverlapSphere(2000, {0, 1, -4}, 20, 1.0f, false);
    EXPECT_TRUE(mast->isDestroyed111);
    EXPECT_TRUE(g->isWingsBreaked);
    // The height is read before stepping, while the rotor is still where the mast held it, so the
    // later comparison measures the fall.
    const float hub = g->rotorCollider->transform()->position().y;
    Steps(60);
    EXPECT_FALSE(g->rotorJoint);
    EXPECT_LT(g->rotorCollider->transform()->position().y, hub - 3.0f) << "the rotor falls";
}

TEST_F(WindTest, ASecondBrokenBladeChangesNothing) {
    WindGenerator* g = BuildWindGenerator({0, 0, 0})->GetComponent<WindGenerator>();
    Steps(1);
    GameObject* first = g->wingsJoint[0]->gameObject();
    GameObject* second = g->wingsJoint[1]->gameObject();
    // The callback is called directly, in place of a real joint failure, so the test controls
    // exactly when each blade breaks.
    first->GetComponent<WindGenWing>()->OnJointBreak(1e6f);
    Steps(1);
    EXPECT_FALSE(g->rotorJoint);
    g->rotorCollider->SetEnabled(false);  // so that a second release would show
    second->GetComponent<WindGenWing>()->OnJointBreak(1e6f);
    // Neither the second blade's break nor a direct call may run the release again; if one did,
    // the collider switched off above would be back on.
    g->BreakAllWings();
    EXPECT_FALSE(g->rotorCollider->enabled());
    Steps(1);
    EXPECT_TRUE(Ref<GameObject>(first));
    EXPECT_TRUE(Ref<GameObject>(second));
}

TEST_F(TreeTest, CatcherRemovesWhatFallsInWithTheSmokeItsReceiverKeeps) {
    BuildDebrisCatcher({130, -30, -20}, {170, -10, 20});  // off the ground's edge
    Ref<DamageTree> tree = Tree({150, -5, 0});
    GameObject* smoke = GameObject::Create("Smoke");
    tree->ps = smoke->AddComponent<ParticleSystem>();
    // Without the cut the tree would stay kinematic and hang in the air. Its joint still holds for
    // half a second, after which it drops from y = -5 into the catcher, whose top is at -10.
    tree->Cut();
    // This object has no health component, so the catcher must also remove things that cannot be
    // destroyed through one.
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetPosition({155, -5, 0});
    plain->AddComponent<BoxCollider>();
    plain->AddComponent<Rigidbody>();
    // An aircraft section falling in takes the rest of its aircraft with it.
    GameObject* aircraft = GameObject::Create("Aircraft");
    // The aircraft has no rigidbody and is not the wing's parent, so it never falls in itself. The
    // damageMain link set below is the only tie by which the wing can take it along.
    auto* main = aircraft->AddComponent<Plane1::DamageMain>();
    GameObject* wing = GameObject::Create("Wing");
    wing->transform()->SetPosition({160, -5, 0});
    wing->AddComponent<BoxCollider>();
    wing->AddComponent<Rigidbody>();
    wing->AddComponent<Plane1::DamageBaseSection>()->damageMain = main;
    // Held before they go: a raw pointer to a removed object must not be touched again.
    const Ref<GameObject> smokeRef = smoke, plainRef = plain, wingRef = wing, aircraftRef = aircraft;
    // Two seconds cover the tree's half second on the joint and the fall of five units to the
    // catcher.
    Steps(100);
    EXPECT_FALSE(tree);
    EXPECT_FALSE(smokeRef);
    EXPECT_FALSE(plainRef);
    EXPECT_FALSE(wingRef);
    EXPECT_FALSE(aircraftRef);
}

}  // namespace
