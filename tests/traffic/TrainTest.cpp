#include <gtest/gtest.h>
#include "engine/physics/Joint.h"
#include "engine/World.h"

#include "content/city/RailwayBuilder.h"
#include "content/city/RailwayPlan.h"
#include "engine/Random.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"
#include "traffic/RailwayCtrl.h"
#include "traffic/TrainBaseCtrl.h"
#include "traffic/TrainCtrl.h"

namespace {

class TrainTest : public SceneFixture {
protected:
    Train::RailwayCtrl* Railway(std::vector<glm::vec2> line, glm::vec2 station, float radius = 60.0f) {
        layout.terrainSize = 300.0f;
        layout.railway.line = std::move(line);
        layout.railway.curveRadius = radius;
        layout.railway.station = station;
        plan = PlanRailway(layout);
        return BuildRailway("Test", layout, plan, frame.terrain);
    }
    CityLayout layout;
    RailwayPlan plan;
};

TEST_F(TrainTest, Scratch) {
    Random::InitState(getenv("SEED") ? atoi(getenv("SEED")) : 3);
    Train::RailwayCtrl* railway = getenv("CITY") ? nullptr : Railway({{-140, -140}, {-140, 100}, {140, 100}, {140, -140}}, {0, 105}, getenv("R") ? atof(getenv("R")) : 60.0f);
    if (getenv("CITY")) {
        world().LoadScene(getenv("CITY"));
        Steps(1);
        for (const auto& o : world().objects())
            if (auto* r = o->GetComponent<Train::RailwayCtrl>()) railway = r;
    }
    Steps(2);
    if (getenv("NOJOINT"))
        for (const auto& v : railway->train())
            if (v && v->joint) Destroy(v->joint.get());
    for (int s = 0; s < 40; ++s) {
        Steps(25);
        const auto& train = railway->train();
        std::string line;
        for (const auto& v : train)
            if (v) line += std::to_string(v->along).substr(0, 6) + "/" + std::to_string(glm::length(v->rgdBody->velocity())).substr(0, 4) + " ";
        printf("%4.1f %s\n", s * 0.5, line.c_str());
    }
}

}  // namespace
#include "traffic/CarCtrl.h"
#include "traffic/CarTrigger.h"
#include "traffic/LevelCrossing.h"
#include "traffic/LevelCrossingGate.h"
namespace {
TEST_F(TrainTest, ScratchJam) {
    Random::InitState(1);
    world().LoadScene("Bayport");
    Steps(int(atof(getenv("SECS") ? getenv("SECS") : "200") * 50));
    for (const auto& o : world().objects()) {
        if (auto* c = o->GetComponent<CarCtrl>(); c && c->inTraffic() && c->velocity == glm::vec3(0)) {
            auto p = c->body()->position();
            auto* t = c->trigger->GetComponent<CarTrigger>();
            printf("stopped car at %.1f %.1f saved %.1f %.1f %.1f\n", p.x, p.z, t->velocityBeforeStop.x, t->velocityBeforeStop.y, t->velocityBeforeStop.z);
        }
        if (auto* x = o->GetComponent<LevelCrossing>()) {
            printf("crossing at %.1f closed %d gates:", x->transform()->position().x, x->closed());
            for (auto& g : x->gates) printf(" %zu", g->waitingCars.size());
            printf("\n");
        }
    }
}
}
namespace {
TEST_F(TrainTest, ScratchHit) {
    Random::InitState(1);
    world().LoadScene("Bayport");
    Steps(1);
    const float from = atof(getenv("FROM") ? getenv("FROM") : "160"), to = atof(getenv("TO") ? getenv("TO") : "168");
    const float cx = atof(getenv("CX") ? getenv("CX") : "210");
    Steps(int(from * 50));
    for (int f = 0; f < int((to - from) * 50); f += 10) {
        Steps(10);
        std::string line;
        for (const auto& o : world().objects())
            if (auto* c = o->GetComponent<CarCtrl>()) {
                auto p = c->body()->position();
                if (std::abs(p.x - cx) < 8 && p.z < -210 && p.z > -262)
                    line += "[" + std::to_string(int(p.x)) + "," + std::to_string(p.z).substr(0, 6) + " v" + std::to_string(c->velocity.z).substr(0, 4) + (c->inTraffic() ? "" : " OUT") + "] ";
            }
        for (const auto& o : world().objects())
            if (auto* x = o->GetComponent<LevelCrossing>(); x && std::abs(x->transform()->position().x - cx) < 1) line += x->closed() ? " CLOSED" : " open";
        printf("%.1f %s\n", from + (f + 10) / 50.0, line.c_str());
    }
}
}
