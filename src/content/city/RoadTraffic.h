// RoadTraffic: the city's road traffic laid out from its streets. Streets run along x or z;
// where two of them meet there is an intersection (a centre zone and an entry zone over each
// incoming lane, with markers on the lanes a car may turn onto), where one ends without
// meeting another there is a dead end (two road-end zones: a car turns left across the street
// and left again onto the other lane). Cars keep to the right, a quarter of the street's width
// off its middle, and start spread over the lanes between the zones. A car waits a moment at
// each bus stop, and halfway along each long stretch a booster puts a car that a blast nudged
// back on its lane's heading and speed.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "content/city/CityLayout.h"

struct RoadPlan {
    struct Entry {
        glm::vec2 heading;          // of the cars that come in through it
        glm::vec2 center;           // of its zone
        bool forward = false;       // the street goes on ahead
        std::vector<glm::vec2> left, right;  // markers on the lanes to turn onto
    };
    struct Crossing {
        glm::vec2 center;
        glm::vec2 size;  // of the box where the streets overlap, x and z
        std::vector<Entry> entries;
    };
    struct Turn {
        glm::vec2 center;   // of the road-end zone
        glm::vec2 size;     // along and across its heading
        glm::vec2 heading;  // the zone's forward: a car turns to its left
        glm::vec2 lane;     // marker on the lane the car turns onto
    };
    struct Car {
        glm::vec2 position;
        glm::vec2 heading;
    };
    // A zone on one lane, across it: a delay zone or a booster.
    struct LaneZone {
        glm::vec2 center;
        glm::vec2 heading;  // of the cars that drive through it
    };
    std::vector<Crossing> crossings;
    std::vector<Turn> deadEndTurns;  // two per dead end
    std::vector<Car> cars;
    std::vector<LaneZone> delays;    // a bus stop's lane, where a car waits a moment
    std::vector<LaneZone> boosters;  // halfway along each long stretch, on both lanes
};

// The metres of lane per car the city starts with.
inline constexpr float kLaneMetresPerCar = 200.0f;

// `busStops` (world x, z, on the pavement beside a street) each get a delay zone on the lane
// along their side of the street.
RoadPlan PlanRoadTraffic(const std::vector<CityLayout::Street>& streets, float laneMetresPerCar = kLaneMetresPerCar,
                         const std::vector<glm::vec2>& busStops = {});
// Puts the plan's zones and cars into the running world on ground at `groundY`, and sets the
// layers by which zones meet front triggers and front triggers meet each other.
void PlaceRoadTraffic(const RoadPlan& plan, float groundY);
void ApplyTrafficLayerMatrix();
// traffic.{cars,driving,travelled,hit,burning} in the state dump.
void RegisterTrafficState();
