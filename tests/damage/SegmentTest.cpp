// Building segments: when they come loose, what blasts and the antimatter sphere do to them,
// the floor's contact rules, glass, gas tanks, fixed and pre-cut props, and the smoke they leave.
#include <gtest/gtest.h>

#include "damage/HealthSegmentExpCtrl.h"
#include "damage/HealthStaticObj.h"
#include "damage/HealthStaticSlicedObj.h"
#include "damage/HealthWallReactorCtrl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "explosions/ExplosionBase.h"
#include "frame/Layers.h"
#include "support/BuildingFixture.h"

namespace {

// A storey that only counts how often its segments ask it.
struct CountingLevel : BuildLevelCtrl {
    // The override only counts and does not call the base version, so a test sees how often a
    // segment asked for a check without anything else happening to the storey.
    int checks = 0;
    void LevelIntegrityCheck() override { ++checks; }
};

// Segments are placed relative to this point, so a blast centred on kAir has the offset passed to
// Segment() as its exact distance and direction.
const glm::vec3 kAir{0, 30, 0};

class SegmentTest : public BuildingFixture {
protected:
    void SetUp() override {
        BuildingFixture::SetUp();
        level = GameObject::Create("Level")->AddComponent<CountingLevel>();
    }
    // A segment as the generator makes it, on its own, reporting to `level`; `at` is relative
    // to a point high above the ground.
    template <typename T>
    T* Segment(float health, glm::vec3 at = {0, 0, 0}, int levelIndex = 0) {
        // The object is built inactive and switched on only at the end, so health, body, storey
        // and level index are already set when the segment wakes. Activating it earlier would let
        // it load with default values.
        GameObject* o = world().NewInactiveRoot("Segment");
        o->transform()->SetPosition(kAir + at);
        o->AddComponent<BoxCollider>();
        auto* body = o->AddComponent<Rigidbody>();
        // Kinematic stands for "still attached": the tests read a segment as loose once this flag
        // has gone false.
        body->SetIsKinematic(true);
        auto* segment = o->AddComponent<T>();
        segment->health = health;
        // Types that do not derive from HealthSegmentCtrl get only their health; the block is
        // compiled out for them, so they need none of these fields.
        if constexpr (std::is_base_of_v<HealthSegmentCtrl, T>) {
            segment->rgdBody = body;
            segment->parentLevel = level;
            segment->levelIndex = levelIndex;
        }
        o->SetActive(true);
        return segment;
    }
    // `other` may be null, which stands for a contact with no particular object. The impulse
    // points straight up, so its length is the number passed in.
    static Collision Hit(GameObject* other, float impulse) {
        Collision c;
        c.gameObject = other;
        c.impulse = {0, impulse, 0};
        return c;
    }
    CountingLevel* level = nullptr;
};

// A contact costs a quarter of its impulse: 0.001 * 0.25 = 0.00025. That tiny loss is enough here
// because the wall starts at a health where any counted contact makes it give way.
TEST_F(SegmentTest, ThirtyHealthComesLooseAtTheFirstContactHoweverSoft) {
    auto* wall = Segment<HealthWallCtrl>(30);
    wall->OnCollisionEnter(Hit(nullptr, 0.001f));
    EXPECT_FALSE(wall->rgdBody->isKinematic());
    EXPECT_EQ(level->checks, 1);
    EXPECT_NEAR(wall->health, 30.0f - 0.00025f, 1e-5f);
}

// Each blast step costs power times 20, here 0.9 * 20 = 18, so health runs 100, 82, 64, 46, 28.
// The wall still holds at 64 and is loose at 46. From then on each further step asks the storey
// again, which is why checks goes from 1 to 2.
TEST_F(SegmentTest, FourBlastStepsAtPowerPointNineLooseAfterTheThird) {
    auto* wall = Segment<HealthWallCtrl>(100, {3, 0, 0});
    struct Step {
        float health;
        bool loose;
        int checks;
    };
    const Step expected[] = {{82, false, 0}, {64, false, 0}, {46, true, 1}, {28, true, 2}};
    for (const Step& step : expected) {
        wall->OnOverlapSphere(500.0f, kAir, 10.0f, 0.9f, false);
        EXPECT_NEAR(wall->health, step.health, 1e-3f);
        EXPECT_EQ(!wall->rgdBody->isKinematic(), step.loose);
        EXPECT_EQ(level->checks, step.checks);
    }
    // The push shows up as velocity only after a physics step. The blast centre is kAir and the
    // wall stands 3 units along x from it, so the push must have a positive x part.
    Steps(1);
    EXPECT_GT(glm::length(wall->rgdBody->velocity()), 1.0f);  // pushed away from the blast
    EXPECT_GT(wall->rgdBody->velocity().x, 0.0f);
}

TEST_F(SegmentTest, AtZeroHealthBlastsAndAntimatterAreIgnoredAndNotCounted) {
    auto* wall = Segment<HealthWallCtrl>(10);
    // Health is written directly after activation, not worn down through HealthDecrease, so the
    // wall stands at zero without having come loose or been destroyed on the way.
    wall->health = 0.0f;
    for (int i = 0; i < 12; ++i) wall->OnOverlapSphere(500.0f, {0, 0, 0}, 10.0f, 0.9f, true);
    wall->OnOverlapSphereAMB(500.0f, {0, 0, 0}, 100.0f, 0.5f);
    EXPECT_EQ(wall->count, 0);
    EXPECT_TRUE(wall->rgdBody->isKinematic());
    EXPECT_EQ(level->checks, 0);
    EXPECT_EQ(wall->gameObject()->layer(), LayersInt::physicsObj);
}

TEST_F(SegmentTest, AntimatterDestroysOnlyStrictlyInsideTheLimit) {
    // sqrCurrentRadius 150 puts the limit at a squared distance of 100.
    struct Case {
        float distance;
        bool destroyed;
    };
    // The comparison is on squared distance: 10.0 squared is exactly 100 and is spared, while 9.9
    // squared is 98.01 and falls inside. Both walls come loose, so only the destruction depends on
    // the limit.
    for (const Case c : {Case{10.0f, false}, Case{9.9f, true}}) {
        auto* wall = Segment<HealthWallCtrl>(100, {c.distance, 0, 0});
        Ref<GameObject> object(wall->gameObject());
        // Both walls report to the same level, so the count is compared with its value just before
        // the call and not with a fixed number.
        const int checks = level->checks;
        wall->OnOverlapSphereAMB(800.0f, kAir, 150.0f, 0.3f);
        EXPECT_FALSE(wall->rgdBody->isKinematic());
        EXPECT_EQ(level->checks, checks + 1);
        EXPECT_FLOAT_EQ(wall->health, 100.0f);  // the sphere pushes, it does not wear down
        // The flag is set during the call, but the object itself goes only at the end of the step,
        // so the two are checked on either side of Steps(1).
        EXPECT_EQ(wall->isDestroyed111, c.destroyed) << c.distance;
        Steps(1);
        EXPECT_EQ(!object, c.destroyed) << c.distance;
    }
}

// The bound is strict: progress 0.5 does nothing and 0.51 loosens the wall. The sphere must also
// reach it, and with the wall 3 units away its squared distance of 9 lies outside a squared radius
// of 4.
TEST_F(SegmentTest, ReactorWallIgnoresAntimatterUntilPastHalfway) {
    auto* wall = Segment<HealthWallReactorCtrl>(100, {3, 0, 0});
    wall->OnOverlapSphereAMB(800.0f, kAir, 100.0f, 0.5f);
    EXPECT_TRUE(wall->rgdBody->isKinematic());
    wall->OnOverlapSphereAMB(800.0f, kAir, 4.0f, 0.9f);  // past halfway but outside the sphere
    EXPECT_TRUE(wall->rgdBody->isKinematic());
    wall->OnOverlapSphereAMB(800.0f, kAir, 100.0f, 0.51f);
    EXPECT_FALSE(wall->rgdBody->isKinematic());
    EXPECT_EQ(level->checks, 1);
    // A squared distance of 9 is deep inside a sphere of 100, where an ordinary wall would be
    // destroyed; the reactor wall only comes loose.
    EXPECT_FALSE(wall->isDestroyed111);
}

// Whether a contact hurts depends on the other object's layer or level index compared with the
// floor's own. Level 0 may rest on the ground and a floor may touch walls with its own index; the
// remaining cases cost health.
TEST_F(SegmentTest, FloorContactRules) {
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(LayersInt::ground);
    auto* ownWall = Segment<HealthWallCtrl>(100, {0, 5, 0}, 1);
    auto* lowerWall = Segment<HealthWallCtrl>(100, {0, 8, 0}, 0);
    struct Case {
        const char* what;
        int floorLevel;
        GameObject* other;
        bool hurt;
    };
    const Case cases[] = {
        {"ground floor resting on the ground", 0, ground, false},
        {"upper floor landing on the ground", 1, ground, true},
        {"wall of its own storey", 1, ownWall->gameObject(), false},
        {"wall of another storey", 1, lowerWall->gameObject(), true},
        {"anything else", 0, nullptr, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new floor at full health, so a drop below 100 can only come from that
        // one contact.
        auto* floor = Segment<HealthFloorCtrl>(100, {0, 20, 0}, c.floorLevel);
        floor->OnCollisionEnter(Hit(c.other, 40.0f));
        EXPECT_EQ(floor->health < 100.0f, c.hurt) << c.what;
    }
}

TEST_F(SegmentTest, GlassShattersAtTheFirstBlastOfAnyKind) {
    // With 1000 health, the loss from a blast of power 0.01 could not bring the glass down, so
    // shattering here does not depend on health. Two panes are used so that each kind of blast is
    // proven by itself.
    auto* a = Segment<HealthGlassCtrl>(1000);
    auto* b = Segment<HealthGlassCtrl>(1000);
    Ref<GameObject> ao(a->gameObject()), bo(b->gameObject());
    a->OnCollisionEnter(Hit(nullptr, 1e6f));
    a->OnOverlapSphere(1.0f, {0, 0, 0}, 1.0f, 0.01f, false);
    // Radius and progress are both zero, which shows that glass applies neither the distance limit
    // nor a progress threshold.
    b->OnOverlapSphereAMB(1.0f, {0, 0, 0}, 0.0f, 0.0f);
    Steps(1);
    EXPECT_FALSE(ao);
    EXPECT_FALSE(bo);
}

TEST_F(SegmentTest, DestroyTwiceShowsTheSmokeOnceAndDestroysOnce) {
    auto* wall = Segment<HealthWallCtrl>(100, {4, 2, 1});
    ASSERT_TRUE(wall->psObj);
    EXPECT_FALSE(wall->psObj->activeSelf());  // hidden from load
    Ref<GameObject> smoke = wall->psObj;
    // The wall is moved after loading, so the position check below proves that the smoke is placed
    // when the segment is destroyed and not when it loads.
    wall->transform()->SetPosition(kAir + glm::vec3(7, 3, 1));
    wall->DestroySection111();
    wall->psObj->SetActive(false);  // a second call must not show it again
    wall->DestroySection111();
    EXPECT_FALSE(smoke->activeSelf());
    EXPECT_EQ(smoke->transform()->position(), kAir + glm::vec3(7, 3, 1));
    Ref<GameObject> object(wall->gameObject());
    Steps(1);
    EXPECT_FALSE(object);
    EXPECT_TRUE(smoke);  // the smoke outlives its segment
}

TEST_F(SegmentTest, HealthAtZeroShowsSmokeWhereTheSegmentIs) {
    auto* wall = Segment<HealthWallCtrl>(100, {2, 0, 0});
    // Losing exactly the remaining health is enough: 100 - 100 = 0 triggers the smoke without a
    // separate call to DestroySection111.
    wall->HealthDecrease(100.0f);
    ASSERT_TRUE(wall->psObj);
    EXPECT_TRUE(wall->psObj->activeSelf());
    EXPECT_EQ(wall->psObj->transform()->position(), kAir + glm::vec3(2, 0, 0));
}

// Objects that are switched off, themselves or through a parent, are not counted.
int Explosions(World& world) {
    int n = 0;
    for (const auto& o : world.objects()) n += o->activeInHierarchy() && o->GetComponent<ExplosionBase>() ? 1 : 0;
    return n;
}

// With a loss of power times 20, the first blast costs 4 and leaves 56, and the second costs 10
// and leaves 46, where the tank gives way. The third blast must add no explosion, and the prefab
// reference is empty by then.
TEST_F(SegmentTest, GasTankGoesOffOnceWhenItGivesWay) {
    auto* tank = Segment<HealthSegmentExpCtrl>(60, {3, 0, 0});
    tank->explosionPrefab = TemplateRef("ExplosionSmall");
    tank->OnOverlapSphere(100.0f, {0, 0, 0}, 5.0f, 0.2f, false);  // 56 left: still holds
    EXPECT_EQ(Explosions(world()), 0);
    tank->OnOverlapSphere(100.0f, {0, 0, 0}, 5.0f, 0.5f, false);  // 46: gives way
    tank->OnOverlapSphere(100.0f, {0, 0, 0}, 5.0f, 0.5f, false);
    EXPECT_EQ(Explosions(world()), 1);
    EXPECT_TRUE(tank->explosionPrefab.empty());

    auto* other = Segment<HealthSegmentExpCtrl>(100, {30, 0, 0});
    other->explosionPrefab = TemplateRef("ExplosionSmall");
    // The total goes from 1 to 2 because no step has run since the first tank went off, so its
    // explosion is still in the world.
    other->OnOverlapSphereAMB(10.0f, {0, 0, 0}, 1.0f, 0.1f);  // the antimatter sets it off whatever its health
    EXPECT_EQ(Explosions(world()), 2);
}

TEST_F(SegmentTest, FixedPropWearsDownButNeverMoves) {
    auto* prop = Segment<HealthStaticObj>(100);
    prop->OnCollisionEnter(Hit(nullptr, 1e6f));
    EXPECT_FLOAT_EQ(prop->health, 100.0f);
    prop->OnOverlapSphere(1000.0f, {0, 0, 0}, 5.0f, 0.5f, false);
    EXPECT_FLOAT_EQ(prop->health, 90.0f);
    prop->OnOverlapSphereAMB(1000.0f, {0, 0, 0}, 100.0f, 0.8f);
    // Antimatter also wears a fixed prop down, but at a lower rate than a blast: progress 0.8
    // costs 0.8 * 5 = 4, while power 0.5 above cost 0.5 * 20 = 10.
    EXPECT_FLOAT_EQ(prop->health, 86.0f);
    EXPECT_TRUE(prop->rgdBody->isKinematic());
    EXPECT_EQ(level->checks, 0);
    prop->health = 0.0f;
    prop->OnOverlapSphere(1000.0f, {0, 0, 0}, 5.0f, 0.5f, false);  // still counted, destroyed once
    EXPECT_TRUE(prop->isDestroyed111);
}

TEST_F(SegmentTest, PreCutPropWakesItsPiecesAtLoadAndSwapsOnTheFirstBlast) {
    struct Piece : Component {
        int awakes = 0;
        void Awake() override { ++awakes; }
    };
    // The pieces start under an inactive root, so their Awake can run only if the prop switches
    // that root on while it loads. One awake together with an inactive root afterwards shows that
    // it was switched on and hidden again.
    GameObject* sliced = world().NewInactiveRoot("Sliced");
    auto* piece = GameObject::Create("Piece", sliced->transform())->AddComponent<Piece>();
    GameObject* o = world().NewInactiveRoot("Prop");
    o->AddComponent<BoxCollider>();
    auto* prop = o->AddComponent<HealthStaticSlicedObj>();
    prop->slicedObj = sliced;
    o->SetActive(true);
    EXPECT_EQ(piece->awakes, 1);
    EXPECT_FALSE(sliced->activeSelf());
    Ref<GameObject> object(o);
    prop->OnOverlapSphere(1.0f, {0, 0, 0}, 1.0f, 0.01f, false);
    // The swap is complete as soon as the call returns, so whole and cut props are never both
    // active after it; the old object is removed at the end of the step.
    EXPECT_FALSE(o->activeSelf());
    EXPECT_TRUE(sliced->activeSelf());
    Steps(1);
    EXPECT_FALSE(object);
}

}  // namespace
