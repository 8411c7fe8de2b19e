// Road traffic: cars launched along their heading, stopping behind each other, queueing at an
// intersection and turning there or at a dead end, the intersection's guard, the booster, and
// what a car that leaves traffic releases behind it.
#include <gtest/gtest.h>

#include <set>

#include "content/city/RoadTraffic.h"
#include "damage/DamageCar.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"
#include "traffic/CarCtrl.h"
#include "traffic/CarTrigger.h"
#include "traffic/TrafficZones.h"

namespace {

// Each test places cars by hand, advances the simulation with Steps and then reads positions and
// velocities back. A step counts as 0.02 s in the checks, so 50 steps are one second and a car at
// the default 8 m/s covers 0.16 m per step.
class RoadTrafficTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ApplyTrafficLayerMatrix();
        // The seed is fixed so that the random choice of turns repeats from run to run.
        Random::InitState(1);
    }
    // A car standing at `at` (x, z) facing `heading`; it starts on the next frame.
    CarTrigger* Car(glm::vec2 at, glm::vec2 heading, float speed = 0.0f) {
        GameObject* car = Instantiate(*TemplateRef("Car").get(), {at.x, 0.0f, at.y},
                                      Math::LookRotation({heading.x, 0.0f, heading.y}));
        // Tests hold the trigger rather than the car object, and reach the body through carRgd.
        // The speed is written before the first step, because the car reads it when it starts.
        CarTrigger* trigger = car->GetComponent<CarCtrl>()->trigger->GetComponent<CarTrigger>();
        trigger->speed = speed;
        return trigger;
    }
    // Zones for these streets, without cars of their own.
    void Streets(std::vector<CityLayout::Street> streets) { PlaceRoadTraffic(PlanRoadTraffic(streets, 1e9f), 0.0f); }
    // Ground position as (x, z): the y of the result is the world z, which is what the lane checks
    // compare.
    static glm::vec2 At(CarTrigger* car) {
        const glm::vec3 p = car->carRgd->position();
        return {p.x, p.z};
    }
    static glm::vec2 Heading(CarTrigger* car) {
        const glm::vec3 f = car->carRgd->transform()->forward();
        // Rounding to three decimals lets tests compare a heading with == against an axis such as
        // (1, 0), despite small rotation errors.
        return glm::round(glm::vec2(f.x, f.z) * 1000.0f) / 1000.0f;
    }
    // Exactly zero on purpose: a car that merely crawls does not count as stopped.
    static bool Stopped(CarTrigger* car) { return car->velocity() == glm::vec3(0.0f); }
    // Takes a car out of traffic as a hit does.
    static void Hit(CarTrigger* car) { car->carRgd->GetComponent<DamageCar>()->DropScripts(); }

    // Two 11 m wide streets crossing at the origin. A lane's centre lies a quarter of the width
    // off the axis, 11 / 4 = 2.75, so a car heading +x drives at z = -2.75 and one heading +z at x
    // = 2.75.
    const std::vector<CityLayout::Street> plus{{{-60, 0}, {60, 0}, 11.0f}, {{0, -60}, {0, 60}, 11.0f}};
};

TEST_F(RoadTrafficTest, ACarSetsOffAlongItsHeadingAtItsSpeed) {
    // A speed of zero falls back to 8 m/s, a negative one leaves the car standing, and a positive
    // one is used as given. Other tests use -3 to get a standing obstacle.
    struct Case {
        float speed, drives;
    } cases[] = {{0.0f, 8.0f}, {-3.0f, 0.0f}, {5.0f, 5.0f}};
    std::vector<CarTrigger*> cars;
    for (size_t i = 0; i < std::size(cases); ++i) cars.push_back(Car({20.0f * i, 0}, {0, 1}, cases[i].speed));
    // The cars start during this step, so the distance is measured from the positions after it.
    Steps(1);
    const std::vector<glm::vec2> from = {At(cars[0]), At(cars[1]), At(cars[2])};
    Steps(50);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(cars[i]->velocity().z, cases[i].drives, 1e-4f) << "speed " << cases[i].speed;
        EXPECT_NEAR(At(cars[i]).y - from[i].y, cases[i].drives, 1e-3f) << "metres in a second";
        EXPECT_FALSE(cars[i]->enabled());
    }
}

TEST_F(RoadTrafficTest, ACarStopsBehindAStandingOneAndGoesHalfASecondAfterItLeaves) {
    CarTrigger* ahead = Car({0, 0}, {1, 0}, -3.0f);
    CarTrigger* behind = Car({-30, 0}, {1, 0});
    // Five seconds: the 30 m between the cars take less than four at 8 m/s, so the second car has
    // arrived by then.
    Steps(250);
    ASSERT_TRUE(Stopped(behind));
    const float gap = At(ahead).x - At(behind).x;
    EXPECT_GT(gap, 4.2f) << "no touching: bodies are 4.2 m long";
    EXPECT_LT(gap, 7.5f);
    ahead->SetVelocity({8, 0, 0});
    int waited = 0;
    // The cap turns a car that never restarts into a failed check below (200 steps are 4 s)
    // instead of an endless loop.
    while (Stopped(behind) && waited < 200) {
        Steps(1);
        ++waited;
    }
    EXPECT_LT(glm::distance(behind->velocity(), glm::vec3(8, 0, 0)), 1e-4f) << "the velocity saved at the stop";
    EXPECT_GE(waited * 0.02f, 0.5f);
    EXPECT_LT(waited * 0.02f, 0.8f);
}

TEST_F(RoadTrafficTest, ASecondStopKeepsTheVelocitySavedAtTheFirst) {
    CarTrigger* car = Car({0, 0}, {1, 0});
    Steps(1);
    car->StopCar();
    car->SetVelocity({0, 0, 3});  // whatever happens meanwhile is not saved
    // The car is already stopped here, so this call must keep the saved (8, 0, 0) and not replace
    // it with (0, 0, 3).
    car->StopCar();
    car->RunCar(0.0f);
    Steps(1);
    EXPECT_LT(glm::distance(car->velocity(), glm::vec3(8, 0, 0)), 1e-4f);
    // The saved velocity is expected to be cleared once the car runs again.
    EXPECT_EQ(car->velocityBeforeStop, glm::vec3(0.0f));
}

TEST_F(RoadTrafficTest, AtAnIntersectionCarsGoStraightOnOrTurnOntoTheRightHandLane) {
    Streets(plus);
    std::set<std::string> seen;
    for (int run = 0; run < 12; ++run) {
        CarTrigger* car = Car({-40, -2.75f}, {1, 0});
        // Eight seconds, about 64 m: enough to cross and drive on, but a car going straight is
        // then near x = 24, well short of the dead end at 60.
        Steps(400);
        const glm::vec2 h = Heading(car), p = At(car);
        if (h == glm::vec2(1, 0)) {
            seen.insert("forward");
            EXPECT_NEAR(p.y, -2.75f, 1e-3f);
        } else if (h == glm::vec2(0, 1)) {
            seen.insert("left");
            EXPECT_NEAR(p.x, 2.75f, 1e-3f);
        } else if (h == glm::vec2(0, -1)) {
            seen.insert("right");
            EXPECT_NEAR(p.x, -2.75f, 1e-3f);
        } else {
            ADD_FAILURE() << "heading (" << h.x << ", " << h.y << ")";
        }
        // The corners of the crossing are 7.8 m from its centre (5.5 on each axis), so 8 m is
        // outside it in every direction.
        EXPECT_GT(glm::length(p), 8.0f) << "past the crossing";
        Destroy(car->carRgd->gameObject());
        Steps(1);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(RoadTrafficTest, AtADeadEndACarTurnsBackOntoTheOtherLaneBeforeTheStreetEnds) {
    for (float width : {11.0f, 15.0f}) {
        // Gives z = 46 for width 11 and z = 70 for width 15, so the zones left from the first
        // street do not touch the second.
        const float z = width * 6.0f - 20.0f;  // the two streets well apart
        Streets({{{-100, z}, {60, z}, width}});
        CarTrigger* car = Car({30, z - width * 0.25f}, {1, 0});
        float furthest = 0.0f;
        // Single steps, because the furthest point is reached midway and the final position no
        // longer shows it.
        for (int i = 0; i < 400; ++i) {
            Steps(1);
            furthest = std::max(furthest, At(car).x);
        }
        EXPECT_EQ(Heading(car), glm::vec2(-1, 0)) << "width " << width;
        EXPECT_NEAR(At(car).y, z + width * 0.25f, 1e-3f);
        EXPECT_LT(At(car).x, 40.0f);
        // 2.1 m is half the 4.2 m body, so the centre has to stay below x = 57.9.
        EXPECT_LT(furthest, 60.0f - 2.1f) << "the car's nose stays on the street";
    }
}

TEST_F(RoadTrafficTest, AnIntersectionAdmitsOneCarAndQueuesTheOthersUntilItHasCrossed) {
    Streets(plus);
    CarTrigger* west = Car({-25, -2.75f}, {1, 0});
    // As far from the centre as the first car, so both reach the crossing at about the same time
    // and one has to wait.
    CarTrigger* south = Car({2.75f, -25}, {0, 1});
    CarTrigger* behind = Car({-34, -2.75f}, {1, 0});
    // Counts a car as inside as soon as its body can overlap the crossing: half the street width
    // plus half a car, 7.6 m on both axes.
    const auto inside = [](CarTrigger* c) { return glm::all(glm::lessThan(glm::abs(At(c)), glm::vec2(5.5f + 2.1f))); };
    int queuedSteps = 0;
    for (int i = 0; i < 600; ++i) {
        Steps(1);
        ASSERT_FALSE(inside(west) && inside(south)) << "two cars in the crossing at step " << i;
        ASSERT_FALSE(inside(behind) && (inside(west) || inside(south))) << "step " << i;
        queuedSteps += Stopped(west) || Stopped(south) ? 1 : 0;
    }
    EXPECT_GT(queuedSteps, 10) << "one of the two waited for the other";
    for (CarTrigger* c : {west, south, behind}) EXPECT_GT(glm::length(At(c)), 10.0f) << "every car has crossed";
}

TEST_F(RoadTrafficTest, ACarThatLeavesTrafficReleasesWhatWaitsOnIt) {
    // Its trigger goes without an exit event, which is what would have let the others go.
    struct Case {
        const char* what;
        bool atCrossing;
    } cases[] = {{"the car queued behind an admitted car", true}, {"the car stopped behind it", false}};
    for (const Case& c : cases) {
        if (c.atCrossing) Streets(plus);
        // The second case runs at z = 100, beyond the streets of the first, which end at 60, so
        // their zones play no part.
        const float z = c.atCrossing ? -2.75f : 100.0f;
        CarTrigger* first = Car({-12, z}, {1, 0}, c.atCrossing ? 8.0f : -3.0f);
        CarTrigger* second = Car({-20, z}, {1, 0});
        // Taken before the hit, since the car's trigger is gone afterwards and `first` can no
        // longer lead to the body.
        const Ref<GameObject> wreck = first->carRgd->gameObject();
        Steps(1);
        for (int i = 0; i < 300 && !Stopped(second); ++i) Steps(1);
        ASSERT_TRUE(Stopped(second)) << c.what;
        if (c.atCrossing) {
            while (At(first).x < -2.0f) Steps(1);
            first->StopCar();  // the admitted car stands in the middle of the crossing
        }
        // 1.2 s is longer than the half-second restart delay, so a car still standing is really
        // held and not just about to leave.
        Steps(60);
        ASSERT_TRUE(Stopped(second)) << c.what << " waits while the other stands";
        Hit(first);
        Rigidbody* thrown = wreck->GetComponent<Rigidbody>();
        thrown->SetPosition(thrown->position() + glm::vec3(0, 0, 30));  // clear of the lane
        Steps(60);
        EXPECT_FALSE(Stopped(second)) << c.what;
        Destroy(wreck.get());
        Destroy(second->carRgd->gameObject());
        Steps(1);
    }
}

TEST_F(RoadTrafficTest, ACarThatFindsNoRoadUnderItLeavesTrafficAndFalls) {
    CarTrigger* onRoad = Car({20, 120}, {0, 1});
    CarTrigger* overEdge = Car({0, 120}, {0, 1});  // the land ends at z = 150
    const Ref<Rigidbody> body = overEdge->carRgd;
    // Three seconds at 8 m/s bring both cars to about z = 144, still 6 m short of the edge.
    Steps(150);
    EXPECT_TRUE(onRoad->carRgd->isKinematic()) << "still on the road until the edge";
    Steps(60);  // 3.6 m past the edge
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->isKinematic()) << "out of traffic within a few steps of the edge";
    EXPECT_EQ(body->GetComponent<CarCtrl>(), nullptr);
    Steps(50);
    EXPECT_LT(body->position().y, -1.0f);
}

TEST_F(RoadTrafficTest, AnEntryThatAllowsNoDirectionLogsAndLetsTheCarGoStraightOn) {
    RoadPlan plan;
    // One 11 by 11 crossing at the origin with a single entry on the car's lane. Both lists of
    // that entry are empty, so it offers no way on.
    plan.crossings.push_back({{0, 0}, {11, 11}, {{{1, 0}, {-7, -2.75f}, false, {}, {}}}});
    PlaceRoadTraffic(plan, 0.0f);
    LogCapture log;
    CarTrigger* car = Car({-25, -2.75f}, {1, 0});
    Steps(300);
    EXPECT_TRUE(log.HasError("RoadIntersectionCtrl"));
    EXPECT_EQ(Heading(car), glm::vec2(1, 0));
    EXPECT_GT(At(car).x, 10.0f);
}

TEST_F(RoadTrafficTest, ATurnComesAtTheFirstMeasurementBeyondTheOneTwoFramesEarlier) {
    CarTrigger* car = Car({0, 0}, {1, 0});
    Steps(1);
    car->LaunchCrossroadFit({-10, 0, 0}, {0, 0, 1});  // behind it: farther every frame
    Steps(1);
    EXPECT_EQ(Heading(car), glm::vec2(1, 0)) << "the first two measurements never turn it";
    Steps(1);
    EXPECT_EQ(Heading(car), glm::vec2(0, 1));
    EXPECT_LT(glm::distance(car->velocity(), glm::vec3(0, 0, 8)), 1e-4f);
    // The turn also puts the car on the given point's line, here a jump of about 10 m back. That
    // is why cars end up exactly on their lane after a turn.
    EXPECT_NEAR(At(car).x, -10.0f, 1e-4f);
}

TEST_F(RoadTrafficTest, ADelayZoneHoldsACarForOneAndAHalfSeconds) {
    GameObject* zone = GameObject::Create("Delay");
    auto* delay = zone->AddComponent<RoadCarDelay>();
    CarTrigger* car = Car({0, 50}, {1, 0});
    Steps(1);
    // The zone has no collider, so the event is delivered by hand.
    delay->OnTriggerEnter(car->GetComponent<BoxCollider>());
    // 73 steps are 1.46 s and the three after them make 1.52 s, which brackets the delay of 1.5 s.
    Steps(73);
    EXPECT_TRUE(Stopped(car));
    Steps(3);
    EXPECT_LT(glm::distance(car->velocity(), glm::vec3(8, 0, 0)), 1e-4f);
}

TEST_F(RoadTrafficTest, ABoosterSquaresTheVelocityToTheRoadAxisAtTheCarsSpeed) {
    // The larger component picks the axis and its sign the direction, while the length comes from
    // the car's own speed of 10: (3, 0, 4) has length 5 but becomes (0, 0, 10). On a tie, as in
    // (2, 0, -2), x wins.
    struct Case {
        glm::vec3 in, out;
    } cases[] = {{{3, 0, 4}, {0, 0, 10}}, {{2, 0, -2}, {10, 0, 0}}, {{-5, 0, 1}, {-10, 0, 0}}};
    GameObject* zone = GameObject::Create("Booster");
    auto* booster = zone->AddComponent<Booster>();
    booster->angularVelocity = Booster::AngularVelocity::Enable;
    for (const Case& c : cases) {
        CarTrigger* car = Car({0, 50}, {1, 0}, 10.0f);
        Steps(1);
        car->SetVelocity(c.in);
        booster->OnTriggerEnter(car->GetComponent<BoxCollider>());
        EXPECT_NEAR(glm::distance(car->velocity(), c.out), 0.0f, 1e-4f) << c.in.x << ", " << c.in.z;
        EXPECT_EQ(car->carRgd->maxAngularVelocity(), 7.0f);
        Destroy(car->carRgd->gameObject());
        Steps(1);
    }
}

}  // namespace
