// A car that is hit: a weak touch leaves it in traffic, a real hit takes it out (its driving
// components and front trigger go, its body is set free), blasts cost it health until it
// burns, and antimatter sets it on fire and swallows it near its centre, letting its fire go.
#include <gtest/gtest.h>

#include "damage/DamageCar.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "support/SceneFixture.h"
#include "traffic/CarCtrl.h"
#include "traffic/CarTrigger.h"

namespace {

// Puts cars from the game's template into the scene and calls their damage handlers directly with
// made-up contacts, blasts and antimatter pulses. Health, burning and velocity are read straight
// after the call, because they change at once. Whether driving parts or whole cars have gone is
// read after two more steps, since removal takes effect later.
class DamageCarTest : public SceneFixture {
protected:
    // The step lets the new car's components start before a test reads or hits them.
    DamageCar* Car(glm::vec3 at = {0, 0, 0}) {
        GameObject* car = Instantiate(*TemplateRef("Car").get(), at, Math::Euler(0, 90, 0));
        Steps(1);
        return car->GetComponent<DamageCar>();
    }
    // The driver is tested for null first because a car knocked out of traffic loses it. A car
    // counts as in traffic only while its trigger is also there and its body is still kinematic,
    // not yet moved by forces.
    static bool InTraffic(DamageCar* car) {
        const CarCtrl* driver = car->GetComponent<CarCtrl>();
        return driver && driver->inTraffic() && driver->trigger && car->rgdBody->isKinematic();
    }
};

TEST_F(DamageCarTest, OnlyAContactHarderThanTenTakesACarOutOfTraffic) {
    // The limit itself does nothing, not even to health. Just above it the whole impulse is
    // charged, not the excess: 100 - 10.5 = 89.5.
    struct Case {
        float impulse, health;
        bool inTraffic;
    } cases[] = {{10.0f, 100.0f, true}, {10.5f, 89.5f, false}};
    for (const Case& c : cases) {
        DamageCar* car = Car({0, 0, c.impulse * 10.0f});
        Collision hit;
        hit.impulse = {0.0f, 0.0f, c.impulse};
        car->OnCollisionEnter(hit);
        Steps(2);
        EXPECT_EQ(car->health, c.health) << c.impulse;
        EXPECT_EQ(InTraffic(car), c.inTraffic) << c.impulse;
        EXPECT_EQ(car->isScriptsDropped, !c.inTraffic);
    }
}

TEST_F(DamageCarTest, ABlastThrowsTheCarOutOfTrafficAndItBurnsInTheStepItsHealthRunsOut) {
    DamageCar* car = Car();
    // Four units to the car's -x side, so the push must come out along +x.
    const glm::vec3 center = car->transform()->position() + glm::vec3(-4, 0, 0);
    // Each blast costs 20, so health runs 80, 60, 40, 20, 0 and the fire starts on the fifth. The
    // body is already free after the first.
    for (int step = 1; step <= 5; ++step) {
        car->OnOverlapSphere(800.0f, center, 10.0f, 1.0f, false);
        EXPECT_EQ(car->health, 100.0f - 20.0f * step);
        EXPECT_EQ(car->isBurnoutLaunched, step == 5) << "step " << step;
        EXPECT_FALSE(car->rgdBody->isKinematic());
    }
    EXPECT_GT(car->rgdBody->velocity().x, 1.0f) << "thrown away from the blast";
    const glm::vec3 v = car->rgdBody->velocity();
    car->OnOverlapSphere(800.0f, center, 10.0f, 1.0f, false);  // later steps still push it
    EXPECT_GT(glm::length(car->rgdBody->velocity()), glm::length(v));
    Steps(2);
    EXPECT_FALSE(InTraffic(car));
    ASSERT_TRUE(car->psFire);
    EXPECT_TRUE(car->psFire->gameObject()->activeInHierarchy());
    EXPECT_TRUE(car->psFire->isPlaying());
    EXPECT_EQ(car->psFire->transform()->parent(), car->transform());
}

TEST_F(DamageCarTest, AntimatterSetsTheCarOnFireAndNearItsCentreSwallowsItLeavingTheFire) {
    // Compared as squares: 9² = 81 lies outside 66.7 and 7² = 49 inside.
    struct Case {
        float distance;
        bool swallowed;
    } cases[] = {{9.0f, false}, {7.0f, true}};  // 100 / 1.5 = 66.7 = 8.2²
    for (const Case& c : cases) {
        DamageCar* car = Car({0, 0, c.distance * 30.0f});
        // The object and its fire are held by Ref before the blast, because `car` may no longer be
        // read after the steps below if it was swallowed.
        const Ref<GameObject> object = car->gameObject();
        const glm::vec3 center = car->transform()->position() - glm::vec3(c.distance, 0, 0);
        const Ref<ParticleSystem> fire = car->psFire;
        car->OnOverlapSphereAMB(2500.0f, center, 100.0f, 0.3f);
        EXPECT_TRUE(car->isBurnoutLaunched);
        Steps(2);
        EXPECT_EQ(!object, c.swallowed) << c.distance;
        if (c.swallowed) {
            // An assertion that stops the test, since the next lines go through this reference.
            ASSERT_TRUE(fire) << "the fire stays behind";
            EXPECT_EQ(fire->transform()->parent(), nullptr);
            EXPECT_FALSE(fire->main.loop);
        } else {
            EXPECT_GT(car->rgdBody->velocity().x, 0.0f) << "pushed out";
            EXPECT_FALSE(InTraffic(car));
        }
    }
}

}  // namespace
