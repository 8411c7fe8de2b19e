// A game scene with a railway on its flat ground: a line round three sides of a square with
// the station on its middle side, or a city's own line, and the first train running on it.
#pragma once

#include <vector>

#include "content/city/CityLayout.h"
#include "content/city/RailwayBuilder.h"
#include "content/city/RailwayPlan.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "support/SceneFixture.h"
#include "traffic/RailwayCtrl.h"
#include "traffic/TrainBaseCtrl.h"

class RailwayFixture : public SceneFixture {
protected:
    Train::RailwayCtrl* Railway() {
        layout.terrainSize = 300.0f;
        layout.railway.line = {{-140, -140}, {-140, 100}, {140, 100}, {140, -140}};
        layout.railway.curveRadius = 60.0f;
        layout.railway.station = {0, 105};
        return Build();
    }
    // The railway of `layout` as it stands.
    Train::RailwayCtrl* Build() {
        plan = PlanRailway(layout);
        Train::RailwayCtrl* railway = BuildRailway("Test", layout, plan, frame.terrain);
        Steps(2);
        return railway;
    }
    // The vehicles of the train sent last, front to back, that are still there.
    static std::vector<Train::TrainBaseCtrl*> Vehicles(const Train::RailwayCtrl& railway) {
        std::vector<Train::TrainBaseCtrl*> out;
        for (const Ref<Train::TrainBaseCtrl>& v : railway.train())
            if (v) out.push_back(v.get());
        return out;
    }
    static float Speed(const Train::TrainBaseCtrl& v) { return glm::length(v.rgdBody->velocity()); }
    static Collider* ColliderOf(const GameObject& o) { return o.GetComponent<BoxCollider>(); }
    void RemoveTrain(const Train::RailwayCtrl& railway) {
        for (Train::TrainBaseCtrl* v : Vehicles(railway)) Destroy(v->gameObject());
        Steps(1);
    }

    CityLayout layout;
    RailwayPlan plan;
};
