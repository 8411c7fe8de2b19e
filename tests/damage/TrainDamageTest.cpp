// A train vehicle that is hit: a contact hurts by the change of speed it gives (never one with
// the rails), blasts cost a tenth of what they cost a car, the first real hit takes the vehicle
// out of the train and uncouples it so that it falls free, the locomotive burns and chars once
// its health is gone, and antimatter past half its life swallows what is near its centre.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "damage/DamageCarriage.h"
#include "damage/DamageTrain.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "support/RailwayFixture.h"
#include "traffic/TrainCtrl.h"

namespace {

using Train::TrainBaseCtrl;

class TrainDamageTest : public RailwayFixture {
protected:
    void SetUp() override {
        RailwayFixture::SetUp();
        railway = Railway();
        Take();
        ASSERT_GE(vehicles.size(), 4u);
    }
    // The vehicles of the train sent last: the hit ones lose their train component.
    void Take() {
        vehicles.clear();
        for (TrainBaseCtrl* v : Vehicles(*railway)) vehicles.emplace_back(v->gameObject());
    }
    GameObject* Engine() const { return vehicles[0].get(); }
    GameObject* Carriage(size_t i) const { return vehicles[i].get(); }
    static bool InTrain(const GameObject* o) { return o->GetComponent<TrainBaseCtrl>() != nullptr; }

    Train::RailwayCtrl* railway = nullptr;
    std::vector<Ref<GameObject>> vehicles;
};

TEST_F(TrainDamageTest, AContactHurtsByTheChangeOfSpeedItGivesAndTheRailsNeverHurt) {
    GameObject* rail = GameObject::Create("Rail");
    rail->SetTag(DamageTrain::kRailTag);
    GameObject* rock = GameObject::Create("Rock");
    struct Case {
        float impulse;  // N·s on a body of 1000 kg
        GameObject* from;
        float healthLost;
        bool uncoupled;
    } cases[] = {{4000.0f, rock, 4.0f, true}, {4000.0f, rail, 0.0f, false}, {3000.0f, rock, 0.0f, false}};
    size_t vehicle = 1;
    for (const Case& c : cases) {
        GameObject* carriage = Carriage(vehicle++);
        auto* damage = carriage->GetComponent<DamageCarriage>();
        damage->rgdBody->SetMass(1000.0f);
        const float before = damage->health;
        Collision hit;
        hit.gameObject = c.from;
        hit.impulse = {c.impulse, 0.0f, 0.0f};
        damage->OnCollisionEnter(hit);
        Steps(1);
        EXPECT_FLOAT_EQ(before - damage->health, c.healthLost) << c.impulse << " from " << c.from->name();
        EXPECT_EQ(!InTrain(carriage), c.uncoupled) << c.impulse << " from " << c.from->name();
        EXPECT_EQ(!damage->joint, c.uncoupled);
    }
    // The locomotive counts the same way.
    auto* engine = Engine()->GetComponent<DamageTrain>();
    Collision hit;
    hit.gameObject = rock;
    hit.impulse = {0.0f, 0.0f, engine->rgdBody->mass() * 5.0f};
    const float before = engine->health;
    engine->OnCollisionEnter(hit);
    Steps(1);
    EXPECT_FLOAT_EQ(before - engine->health, 5.0f);
    EXPECT_FALSE(Engine()->GetComponent<Train::TrainCtrl>());
}

TEST_F(TrainDamageTest, ABlastCostsPowerTimesTwoAStepThrowsTheVehicleOffTheLineAndTheLocomotiveThenBurns) {
    auto* engine = Engine()->GetComponent<DamageTrain>();
    auto* carriage = Carriage(2)->GetComponent<DamageCarriage>();
    ASSERT_TRUE(Carriage(1)->GetComponent<TrainBaseCtrl>()->joint);
    const float start = engine->health;
    const glm::vec3 center = Engine()->transform()->position() + glm::vec3(0, -2, 0);
    int steps = 0;
    while (!engine->isFireLaunched && steps < 100) {
        engine->OnOverlapSphere(3000.0f, center, 15.0f, 2.0f, false);
        carriage->OnOverlapSphere(3000.0f, center, 15.0f, 2.0f, false);
        ++steps;
        EXPECT_FLOAT_EQ(engine->health, std::max(start - 4.0f * steps, 0.0f));
        Steps(1);
    }
    EXPECT_EQ(steps, static_cast<int>(std::ceil(start / 4.0f))) << "it burns in the step its health runs out";
    EXPECT_FALSE(InTrain(Engine()));
    EXPECT_FALSE(InTrain(Carriage(2)));
    EXPECT_FALSE(engine->joint);
    EXPECT_FALSE(carriage->joint);
    EXPECT_FALSE(Carriage(1)->GetComponent<TrainBaseCtrl>()->joint) << "the carriage ahead of the hit one lets go of it";
    EXPECT_TRUE(carriage->isDestroyed111);
    EXPECT_TRUE(engine->rgdBody->useGravity()) << "off the line, it falls free";
    EXPECT_GT(engine->rgdBody->velocity().y, 1.0f) << "thrown up by the blast";

    // The fire placed on it plays, and its paint chars to black over ten seconds.
    ParticleSystem* fire = engine->psFire.get();
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->gameObject()->activeInHierarchy());
    EXPECT_TRUE(fire->isPlaying());
    MeshRenderer* paint = engine->meshR.get();
    const float bright = glm::length(glm::vec3(paint->materials()[0]->color()));
    Steps(5 * 50);
    const float half = glm::length(glm::vec3(paint->materials()[0]->color()));
    Steps(6 * 50);
    EXPECT_LT(half, bright * 0.75f);
    EXPECT_LT(glm::length(glm::vec3(paint->materials()[0]->color())), bright * 0.1f) << "charred";
    // A later blast only throws it: the fire never starts twice.
    const Ref<ParticleSystem> same = engine->psFire;
    engine->OnOverlapSphere(3000.0f, center, 15.0f, 2.0f, false);
    EXPECT_EQ(engine->psFire.get(), same.get());
}

TEST_F(TrainDamageTest, AntimatterPastHalfItsLifeSwallowsWhatIsNearItsCentreAndLeavesTheFire) {
    struct Case {
        bool locomotive;
        float progress, distance;  // metres from the centre; sqrCurrentRadius is 100
        bool swallowed;
    } cases[] = {
        {true, 0.4f, 3.0f, false}, {true, 0.6f, 8.0f, false}, {true, 0.6f, 3.0f, true},
        {false, 0.4f, 3.0f, false}, {false, 0.6f, 3.0f, true},
    };
    for (const Case& c : cases) {
        RemoveTrain(*railway);
        railway->CreateTrain();
        Steps(2);
        Take();
        GameObject* vehicle = c.locomotive ? Engine() : Carriage(1);
        const Ref<GameObject> object = vehicle;
        const glm::vec3 center = vehicle->transform()->position() - glm::vec3(c.distance, 0, 0);
        Ref<ParticleSystem> fire;
        if (c.locomotive) {
            auto* engine = vehicle->GetComponent<DamageTrain>();
            fire = engine->psFire;
            engine->OnOverlapSphereAMB(4000.0f, center, 100.0f, c.progress);
            EXPECT_TRUE(engine->isFireLaunched);
        } else {
            vehicle->GetComponent<DamageCarriage>()->OnOverlapSphereAMB(4000.0f, center, 100.0f, c.progress);
        }
        const std::string what = std::string(c.locomotive ? "locomotive" : "carriage") + " at progress " +
                                 std::to_string(c.progress) + ", " + std::to_string(c.distance) + " m";
        Steps(1);
        EXPECT_EQ(!object, c.swallowed) << what;
        if (!c.swallowed) {
            EXPECT_FALSE(InTrain(vehicle)) << what;
            EXPECT_GT(vehicle->GetComponent<Rigidbody>()->velocity().x, 0.0f) << "pushed away from the centre: " << what;
        }
        if (c.locomotive && c.swallowed) {
            ASSERT_TRUE(fire) << "the fire outlives the locomotive";
            EXPECT_EQ(fire->transform()->parent(), nullptr);
        }
    }
}

}  // namespace
