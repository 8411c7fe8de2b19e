// Trains on a railway: where a new train starts and which station stop it heeds, the engine
// braking at a stop, standing ten seconds and setting off again, the spawner zones removing
// vehicles and sending the next train only when the last one coupled arrives (a train broken in
// the middle included), and the vehicles keeping to each city's line end to end.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/city/RailwayPlan.h"
#include "damage/DamageCarriage.h"
#include "engine/Random.h"
#include "explosions/TerrainDeformer.h"
#include "engine/physics/Joint.h"
#include "frame/GameData.h"
#include "support/RailwayFixture.h"
#include "traffic/RailBed.h"
#include "traffic/RailTrack.h"
#include "traffic/RailwayCtrl.h"
#include "traffic/TrainBaseCtrl.h"
#include "traffic/TrainCtrl.h"
#include "traffic/TrainSpawner.h"

namespace {

using Train::RailwayCtrl;
using Train::TrainBaseCtrl;
using Train::TrainCtrl;

class TrainTest : public RailwayFixture {};

TEST_F(TrainTest, EachSpawnChoiceStartsAtItsEndOfTheLineAndSwitchesOnOnlyItsStop) {
    Random::InitState(5);
    RailwayCtrl* railway = Railway();
    const float length = railway->track->length();
    bool seen[2] = {false, false};
    float fromItsEnd[2] = {0.0f, 0.0f};
    for (int round = 0; round < 16 && !(seen[0] && seen[1]); ++round) {
        if (round > 0) {
            RemoveTrain(*railway);
            railway->CreateTrain();
            Steps(2);
        }
        const bool active0 = railway->stopTriggers[0]->activeSelf(), active1 = railway->stopTriggers[1]->activeSelf();
        ASSERT_NE(active0, active1) << "exactly one stop is on";
        const int choice = active0 ? 0 : 1;
        seen[choice] = true;
        const std::vector<TrainBaseCtrl*> train = Vehicles(*railway);
        ASSERT_GE(train.size(), 4u);
        ASSERT_LE(train.size(), 6u);
        TrainCtrl* engine = railway->locomotive();
        ASSERT_EQ(engine, train.front());
        fromItsEnd[choice] = choice == 0 ? engine->along : length - engine->along;
        const float heading = glm::dot(engine->transform()->forward(), railway->track->DirectionAt(engine->along));
        EXPECT_NEAR(heading, choice == 0 ? 1.0f : -1.0f, 1e-3f) << "choice " << choice;
        for (size_t i = 1; i < train.size(); ++i)
            EXPECT_LT((train[i]->along - train[i - 1]->along) * heading, -9.0f) << "carriage " << i << " runs behind";
        // The whole train stands clear of the 10 m spawner zone at its end.
        const TrainBaseCtrl* last = train.back();
        EXPECT_GT(choice == 0 ? last->along - last->halfLength : length - last->along - last->halfLength, 10.0f);
        EXPECT_NEAR(Speed(*engine), 10.0f, 0.5f);
    }
    ASSERT_TRUE(seen[0] && seen[1]);
    EXPECT_NEAR(fromItsEnd[0], fromItsEnd[1], 0.5f) << "the far end mirrors the start, facing back";
}

TEST_F(TrainTest, AStopTriggerBrakesTheTrainWhichStandsTenSecondsThenSetsOffAndOtherTriggersWhileBrakingAreIgnored) {
    Random::InitState(1);
    RailwayCtrl* railway = Railway();
    TrainCtrl* engine = railway->locomotive();
    ASSERT_NE(engine, nullptr);
    GameObject* other = GameObject::Create("SomeZone");
    other->AddComponent<BoxCollider>()->SetIsTrigger(true);
    Collider* stop = ColliderOf(*railway->stopTriggers[0]);

    engine->OnTriggerEnter(stop);
    EXPECT_EQ(engine->mode, TrainCtrl::Engine::Braking);
    Steps(25);
    // Neither a second stop nor any other trigger met while braking changes anything.
    engine->OnTriggerEnter(stop);
    engine->OnTriggerEnter(ColliderOf(*other));
    float last = Speed(*engine);
    int steps = 0;
    while (Speed(*engine) > 0.0f && steps++ < 1000) {
        Steps(1);
        EXPECT_LE(Speed(*engine), last + 0.05f);
        last = Speed(*engine);
    }
    ASSERT_LT(steps, 1000) << "the train stops";
    EXPECT_EQ(engine->mode, TrainCtrl::Engine::Acceleration) << "the standstill counts as accelerating";
    for (int i = 0; i < 49; ++i) {  // 9.8 s
        Steps(10);
        for (TrainBaseCtrl* v : Vehicles(*railway)) ASSERT_LT(Speed(*v), 0.01f) << "at " << i * 0.2f << " s";
    }
    Steps(30);
    EXPECT_GT(Speed(*engine), 0.05f) << "it sets off after ten seconds";
    for (TrainBaseCtrl* v : Vehicles(*railway)) EXPECT_GT(Speed(*v), 0.05f) << "the carriages follow";
}

// Trains pass many other triggers (the crossings' gates, the cars' own, radar zones): those
// leave the engine running.
TEST_F(TrainTest, OnlyAStationStopConcernsTheEngine) {
    struct Case {
        bool stopTrigger;
        TrainCtrl::Engine mode;
        bool slows;
    } cases[] = {{true, TrainCtrl::Engine::Braking, true}, {false, TrainCtrl::Engine::Acceleration, false}};
    for (const Case& c : cases) {
        Random::InitState(1);
        RailwayCtrl* railway = Railway();
        TrainCtrl* engine = railway->locomotive();
        GameObject* other = GameObject::Create("SomeZone");
        other->AddComponent<BoxCollider>()->SetIsTrigger(true);
        // Slowed below cruising speed, a running engine would push it back up.
        engine->SetVelocity(6.0f);
        engine->OnTriggerEnter(c.stopTrigger ? ColliderOf(*railway->stopTriggers[0]) : ColliderOf(*other));
        EXPECT_EQ(engine->mode, c.mode);
        Steps(100);
        if (c.slows)
            EXPECT_LT(Speed(*engine), 5.5f) << "braking";
        else
            EXPECT_GT(Speed(*engine), 6.3f) << "the engine pushes it back up to speed";
        RemoveTrain(*railway);
        Destroy(railway->gameObject());
        Steps(1);
    }
}

// The spawner zone removes what reaches it; the next train comes only with the last vehicle
// still coupled, and when a hit carriage split the train, with the last one of the part behind.
TEST_F(TrainTest, TheNextTrainComesWhenTheLastCoupledVehicleReachesTheEndOfTheLine) {
    Random::InitState(2);
    RailwayCtrl* railway = Railway();
    Train::TrainSpawner* spawner = railway->trainSpawners[1].get();
    for (bool broken : {false, true}) {
        const std::vector<TrainBaseCtrl*> train = Vehicles(*railway);
        ASSERT_GE(train.size(), 4u);
        const int created = railway->trainsCreated;
        std::vector<Ref<GameObject>> objects;
        for (TrainBaseCtrl* v : train) objects.emplace_back(v->gameObject());
        const size_t hit = 2;  // the second carriage
        if (broken) {
            objects[hit]->GetComponent<DamageCarriage>()->DropScripts();
            Steps(1);
            EXPECT_FALSE(objects[hit]->GetComponent<TrainBaseCtrl>());
            EXPECT_FALSE(train[hit - 1]->joint) << "the carriage ahead lets go of it";
        }
        for (size_t i = 0; i < objects.size(); ++i) {
            if (broken && i == hit) continue;
            spawner->OnTriggerEnter(objects[i]->GetComponent<BoxCollider>());
            Steps(1);
            EXPECT_FALSE(objects[i]) << "vehicle " << i << " is removed";
            const bool last = i + 1 == objects.size();
            EXPECT_EQ(railway->trainsCreated, created + (last ? 1 : 0)) << "vehicle " << i << (broken ? " (broken train)" : "");
        }
        if (broken) {
            // The wreck of the hit carriage is cleared from the line's end without a new train.
            const int now = railway->trainsCreated;
            spawner->OnTriggerEnter(objects[hit]->GetComponent<BoxCollider>());
            Steps(1);
            EXPECT_FALSE(objects[hit]);
            EXPECT_EQ(railway->trainsCreated, now);
        }
    }
}

TEST_F(TrainTest, AVehicleRunningOntoACraterInItsRailBedLeavesTheLineAndFallsFree) {
    Random::InitState(1);
    RailwayCtrl* railway = Railway();
    TrainCtrl* engine = railway->locomotive();
    const Ref<GameObject> locomotive = engine->gameObject();
    const float heading = glm::dot(engine->transform()->forward(), railway->track->DirectionAt(engine->along));
    const float gap = engine->along + 40.0f * heading;  // ahead of it
    const glm::vec3 hole = railway->track->PointAt(gap);
    ASSERT_NE(TerrainDeformer::Ins.get(), nullptr);
    TerrainDeformer::Ins->DestroyTerrain({hole.x, frame.GroundHeight(hole.x, hole.z), hole.z}, 8.0f, 8.0f, 0.0f, false);
    Steps(1);
    EXPECT_TRUE(railway->track->IsBroken(gap - 1.0f, gap + 1.0f));
    EXPECT_FALSE(railway->track->IsBroken(engine->along - 20.0f, engine->along + 20.0f)) << "only the pieces over the crater go";
    Steps(50);
    EXPECT_TRUE(locomotive->GetComponent<TrainCtrl>()) << "still short of the gap";
    Steps(150);
    EXPECT_FALSE(locomotive->GetComponent<Train::TrainBaseCtrl>()) << "off the line";
    Rigidbody* body = locomotive->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->useGravity());
    EXPECT_LT(body->position().y, railway->track->PointAt(gap).y - 0.5f) << "it falls";
}

// Each city's own line, its curves included: the couplings of every vehicle stay on it from
// the start to the end of the line, through the station stop, with nothing knocked off.
class CityLineTest : public TrainTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CityLineTest, TheTrainKeepsToTheLineFromEndToEnd) {
    Random::InitState(1);
    layout = CityLayout::Read(GameData::Ins().cityDataHub.FindByName(GetParam())->file);
    RailwayCtrl* railway = Build();
    const Train::RailTrack& line = *railway->track;
    // The track is laid end to end without a gap.
    const std::vector<Train::RailBed::Piece>& pieces = railway->GetComponent<Train::RailBed>()->pieces();
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces.front().from, 0.0f);
    for (size_t i = 1; i < pieces.size(); ++i) EXPECT_NEAR(pieces[i].from, pieces[i - 1].to, 1e-3f) << "piece " << i;
    EXPECT_NEAR(pieces.back().to, line.length(), 1e-3f);
    for (size_t i = 1; i < line.line.points().size(); ++i)
        EXPECT_LE(glm::length(line.line.points()[i] - line.line.points()[i - 1]), RailwayPlan::kPointSpacing + 1e-3f);
    float drift = 0.0f;
    bool stood = false;
    const int first = railway->trainsCreated;
    int step = 0;
    for (; step < 250 * 50 && railway->trainsCreated == first; ++step) {
        Steps(1);
        for (TrainBaseCtrl* v : Vehicles(*railway)) {
            ASSERT_TRUE(v->onLine()) << "step " << step;
            for (float end : {-v->couplingReach, v->couplingReach}) {
                const glm::vec3 coupling = v->transform()->position() + v->transform()->forward() * end;
                drift = std::max(drift, glm::length(coupling - line.PointAt(line.Nearest(coupling, v->along, 12.0f))));
            }
            stood = stood || (v == railway->locomotive() && Speed(*v) == 0.0f &&
                              std::abs(v->along - plan.station) < RailwayPlan::kPlatformLength * 0.5f);
        }
    }
    EXPECT_EQ(railway->trainsCreated, first + 1) << "the train reached the end of the line";
    EXPECT_GT(step * 0.02f, (line.length() - 150.0f) / 10.0f) << "running it at no more than cruising speed";
    EXPECT_TRUE(stood) << "it stood at the station";
    EXPECT_LT(drift, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Cities, CityLineTest, ::testing::Values("Bayport", "Ironvale"));

}  // namespace
