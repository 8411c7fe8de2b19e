// Aircraft damage: explosions against flying and parked aircraft, downing by touch and by a
// burst turbine, breaking apart, spreading fire and the antimatter sphere.
#include <gtest/gtest.h>

#include "damage/DamageFuselage.h"
#include "damage/DamageMain.h"
#include "damage/DamageTurbine.h"
#include "damage/DamageWing.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "frame/Layers.h"
#include "support/SceneFixture.h"

namespace {
using namespace Plane1;

class AircraftDamageTest : public SceneFixture {
protected:
    // The bomber, high over the test ground: flying as the game sends it, or parked.
    void Make(Enums::PlaneMode mode) {
        GameObject* holder = GameObject::Create("Holder");
        holder->SetActive(false);
        GameObject* plane = Instantiate(*Templates::Find("Bomber"), holder->transform());
        plane->transform()->SetPosition({-120.0f + 60.0f * static_cast<float>(made++), 60, 0});  // apart from the last
        main = plane->GetComponent<DamageMain>();
        main->behavior = mode;
        holder->SetActive(true);  // the sections wake now, with the mode set
        for (const Ref<DamageBaseSection>& s : main->allSections) {
            const std::string& name = s->gameObject()->name();
            if (name == "Fuselage") fuselage = dynamic_cast<DamageFuselage*>(s.get());
            if (name == "WingL") wingL = dynamic_cast<DamageWing*>(s.get());
            if (name == "TurbineL") turbineL = dynamic_cast<DamageTurbine*>(s.get());
            if (name == "TurbineR") turbineR = dynamic_cast<DamageTurbine*>(s.get());
        }
        ASSERT_TRUE(fuselage && wingL && turbineL && turbineR);
        Steps(1);
    }
    int Bursts(DamageTurbine* turbine) {
        int n = 0;
        for (Transform* child : turbine->transform()->children()) n += child->gameObject()->name().find("TurbineBurstCloud") != std::string::npos;
        return n;
    }
    int made = 0;
    Ref<DamageMain> main;
    Ref<DamageFuselage> fuselage;
    Ref<DamageWing> wingL;
    Ref<DamageTurbine> turbineL, turbineR;
};

TEST_F(AircraftDamageTest, ExplosionsReachAFlyingAircraftOnlyOnceItHasBrokenApart) {
    struct Case {
        Enums::PlaneMode mode;
        bool broken;
        bool hurt;
    };
    const Case cases[] = {{Enums::PlaneMode::Fly, false, false},
                          {Enums::PlaneMode::Fly, true, true},
                          {Enums::PlaneMode::Idle, false, true}};
    for (const Case& c : cases) {
        Make(c.mode);
        if (c.broken) main->OnPlaneBreaked();
        const glm::vec3 before = wingL->rgd->velocity();
        wingL->OnOverlapSphere(50.0f, wingL->transform()->position() + glm::vec3(0, -3, 0), 10.0f, 0.5f, false);
        EXPECT_EQ(wingL->health < 100.0f, c.hurt) << static_cast<int>(c.mode) << c.broken;
        EXPECT_EQ(glm::length(wingL->rgd->velocity() - before) > 1.0f, c.hurt) << static_cast<int>(c.mode) << c.broken;
    }
}

TEST_F(AircraftDamageTest, ATouchOfWingOrFuselageDownsAFlyingAircraftWithoutBreakingIt) {
    for (const char* part : {"WingL", "Fuselage", "TurbineL"}) {
        Make(Enums::PlaneMode::Fly);
        ASSERT_TRUE(main->audioPlaneEngine);
        DamageBaseSection* touched = std::string(part) == "WingL" ? static_cast<DamageBaseSection*>(wingL.get())
                                     : std::string(part) == "Fuselage" ? static_cast<DamageBaseSection*>(fuselage.get())
                                                                        : turbineL.get();
        Collision graze;
        graze.impulse = {0, 0, 5};
        touched->OnCollisionEnter(graze);
        const bool downs = std::string(part) != "TurbineL";  // an engine's touch costs health only
        EXPECT_EQ(main->isDowned, downs) << part;
        EXPECT_EQ(fuselage->rgd->useGravity(), downs) << part;
        EXPECT_EQ(turbineR->rgd->useGravity(), downs) << part;
        EXPECT_FLOAT_EQ(touched->health, 95.0f) << part;
        Steps(1);
        EXPECT_FALSE(main->isBreaked) << part;
        EXPECT_TRUE(main->audioPlaneEngine) << part;  // the engine runs on until a joint breaks
    }
}

TEST_F(AircraftDamageTest, ATurbineHitTwiceBurstsTwiceButRollsAndDownsOnce) {
    Make(Enums::PlaneMode::Fly);
    int downed = 0;
    main->ActPlaneDowned += [&] { ++downed; };
    EXPECT_EQ(turbineL->gameObject()->layer(), LayersInt::airTarget);
    turbineL->ExplodeAsTarget();
    const glm::vec3 rolled = wingL->rgd->velocity();
    EXPECT_LT(rolled.y, -1.0f);  // the burst engine's side drops
    EXPECT_FLOAT_EQ(wingL->rgd->velocity().y, rolled.y);
    turbineL->ExplodeAsTarget();
    EXPECT_FLOAT_EQ(wingL->rgd->velocity().y, rolled.y);
    EXPECT_EQ(downed, 1);
    EXPECT_TRUE(turbineL->IsTurbineExploded);
    EXPECT_TRUE(turbineL->psTurbineFireDowned->isPlaying());
    EXPECT_EQ(Bursts(turbineL.get()), 2);
    // Downed, neither engine is a target any more.
    EXPECT_EQ(turbineL->gameObject()->layer(), LayersInt::airCraft);
    EXPECT_EQ(turbineR->gameObject()->layer(), LayersInt::airCraft);
    Steps(1);
    EXPECT_FALSE(turbineL->psEngineShine);
    EXPECT_TRUE(turbineR->psEngineShine);

    Make(Enums::PlaneMode::Idle);
    turbineL->ExplodeAsTarget();  // a parked engine is no target
    EXPECT_EQ(Bursts(turbineL.get()), 0);
    EXPECT_FALSE(main->isDowned);
}

TEST_F(AircraftDamageTest, BreakingApartFreesTheSectionsAndTellsEachMissileOnce) {
    Make(Enums::PlaneMode::Fly);
    int told[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        DamageTurbine* t = i == 0 ? turbineL.get() : turbineR.get();
        t->onAirTargetDestroy() += [&told, i] { ++told[i]; };  // two missiles on each engine
        t->onAirTargetDestroy() += [&told, i] { ++told[i]; };
    }
    wingL->OnJointBreak(700.0f);
    turbineR->OnJointBreak(500.0f);  // a second joint in the same step
    Steps(1);
    EXPECT_FALSE(main);
    EXPECT_EQ(told[0], 2);
    EXPECT_EQ(told[1], 2);
    for (DamageBaseSection* s : All<DamageBaseSection>()) {
        EXPECT_EQ(s->gameObject()->layer(), LayersInt::physicsObj) << s->gameObject()->name();
        EXPECT_TRUE(s->isMainScriptBreaked);
    }
    EXPECT_TRUE(turbineR->isBurnoutLaunched);  // its own joint broke
    // Debris now: explosions reach it.
    wingL->OnOverlapSphere(50.0f, wingL->transform()->position(), 10.0f, 0.5f, false);
    EXPECT_LT(wingL->health, 100.0f);
}

TEST_F(AircraftDamageTest, FireSpreadsToNeighboursEveryOneAndAHalfSeconds) {
    Make(Enums::PlaneMode::Fly);
    turbineL->health = 60.0f;
    turbineL->HealthDecrease(20.0f);
    EXPECT_TRUE(turbineL->isBurnoutLaunched);
    EXPECT_TRUE(turbineL->psFire->gameObject()->activeSelf());
    struct Check {
        float at;  // seconds after the first fire
        bool fuselage, other;
    };
    const Check checks[] = {{1.4f, false, false}, {1.6f, true, false}, {2.9f, true, false}, {3.1f, true, true}};
    float t = 0.0f;
    for (const Check& c : checks) {
        Steps(static_cast<int>((c.at - t) / 0.02f + 0.5f));
        t = c.at;
        EXPECT_EQ(fuselage->isBurnoutLaunched, c.fuselage) << c.at;
        EXPECT_EQ(turbineR->isBurnoutLaunched, c.other) << c.at;
    }
    // At 3 s the fuselage passed the fire back to the engine that started it, which burns on
    // as it was: its flames fade a tenth every 1.2 s since the start (at 0, 1.2 and 2.4 s).
    EXPECT_NEAR(turbineL->psFire->main.startColor.color.a, 0.7f, 1e-3f);
}

TEST_F(AircraftDamageTest, AntimatterSwallowsSectionsDeepInsideOncePastAFifthOfItsLife) {
    struct Case {
        float progress;
        float distance;  // from the sphere's centre, against a squared radius of 100
        bool swallowed;
    };
    const Case cases[] = {{0.2f, 2.0f, false}, {0.3f, 2.0f, true}, {0.3f, 7.5f, false}};
    for (const Case& c : cases) {
        Make(Enums::PlaneMode::Idle);
        const glm::vec3 centre = wingL->transform()->position() - glm::vec3(c.distance, 0, 0);
        wingL->OnOverlapSphereAMB(10.0f, centre, 100.0f, c.progress);
        EXPECT_EQ(wingL->isDestroyed111, c.swallowed) << c.progress << " " << c.distance;
        Steps(1);
        EXPECT_EQ(!wingL, c.swallowed);
    }
}

}  // namespace
