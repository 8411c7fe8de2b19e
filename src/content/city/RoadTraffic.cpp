/*
 * Turns streets into a traffic plan, and the plan into live objects. PlanRoadTraffic is pure
 * geometry: it merges collinear streets into lines, records each meeting of an x line and a z line
 * as a node on both, and only then walks the lines, because dead ends, boosters, bus stop zones
 * and car starts depend on finished node lists. PlaceRoadTraffic reads the plan without changing
 * it, building the zones first and the cars last. Plan points hold world z in their y component,
 * and headings are unit vectors along an axis.
 */
#include "content/city/RoadTraffic.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

#include <nlohmann/json.hpp>

#include "content/templates/CarTemplates.h"
#include "damage/DamageCar.h"
#include "engine/Automation.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "frame/Layers.h"
#include "traffic/CarCtrl.h"
#include "traffic/TrafficZones.h"

namespace {
constexpr float kEps = 0.01f;
constexpr float kStopLine = 1.5f;       // metres from an entry zone's middle to the crossing's edge
constexpr float kDeadEndTurn = 5.0f;    // metres before a street's end where cars turn back
constexpr float kQueueRoom = 8.0f;      // metres kept free of starting cars before an entry
constexpr float kCarSpacing = 40.0f;    // metres between starting places on one lane
constexpr float kBoosterStretch = 60.0f;  // metres between crossings from which a stretch gets boosters
constexpr float kBusStopReach = 6.0f;   // metres from a street's edge within which a stop serves it
constexpr float kBusStopClear = 12.0f;  // metres a stop's delay zone keeps from crossings and ends

struct Line {
    bool alongX = true;  // runs along x (at z = c) or along z (at x = c)
    float c = 0.0f;
    float lo = 0.0f, hi = 0.0f;
    float width = 0.0f;
    std::vector<float> nodes;  // where other streets meet it, along it
};

// Heading +z (0, 1) has +x (1, 0) on its right, and heading +x has -z. Lane offsets and turn
// markers rest on this sign; flipping it would move the traffic to the other side of the street.
glm::vec2 RightOf(glm::vec2 h) { return {h.y, -h.x}; }
glm::vec2 LeftOf(glm::vec2 h) { return -RightOf(h); }
float YawOf(glm::vec2 h) { return glm::degrees(std::atan2(h.x, h.y)); }
glm::vec2 At(const Line& l, float s) { return l.alongX ? glm::vec2(s, l.c) : glm::vec2(l.c, s); }

// Streets along the same line that overlap or touch become one.
std::vector<Line> MergeStreets(const std::vector<CityLayout::Street>& streets) {
    std::vector<Line> lines;
    for (const CityLayout::Street& s : streets) {
        Line l;
        if (std::abs(s.from.y - s.to.y) < kEps) {
            l = {true, s.from.y, std::min(s.from.x, s.to.x), std::max(s.from.x, s.to.x), s.width, {}};
        } else if (std::abs(s.from.x - s.to.x) < kEps) {
            l = {false, s.from.x, std::min(s.from.y, s.to.y), std::max(s.from.y, s.to.y), s.width, {}};
        } else {
            continue;  // slanted streets carry no traffic
        }
        if (l.hi - l.lo < 1.0f) continue;
        lines.push_back(l);
    }
    // This order puts pieces of one line next to each other by their start, so the pass below need
    // compare each piece only with the last merged line.
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        return std::tie(a.alongX, a.c, a.lo) < std::tie(b.alongX, b.c, b.lo);
    });
    std::vector<Line> merged;
    for (const Line& l : lines) {
        Line* last = merged.empty() ? nullptr : &merged.back();
        if (last && last->alongX == l.alongX && std::abs(last->c - l.c) < kEps && l.lo <= last->hi + kEps) {
            // The max keeps a piece lying inside the last one from shortening it: 0 to 100
            // followed by 20 to 60 stays 0 to 100. The joined line takes the greater width over
            // its whole length.
            last->hi = std::max(last->hi, l.hi);
            last->width = std::max(last->width, l.width);
        } else {
            merged.push_back(l);
        }
    }
    return merged;
}

// Ends count as inside, so a street that stops on another's centre line still meets it and forms a
// T-junction.
bool Within(float v, float lo, float hi) { return v >= lo - kEps && v <= hi + kEps; }
bool Near(float a, float b) { return std::abs(a - b) < kEps; }

// Makes one entry for each arm that leaves the middle: four at a full crossing, three at a
// T-junction, two at a corner.
RoadPlan::Crossing PlanCrossing(const Line& h, const Line& v) {
    RoadPlan::Crossing crossing;
    const glm::vec2 p(v.c, h.c);
    crossing.center = p;
    crossing.size = {v.width, h.width};
    // The arms, pointing away from the middle.
    std::vector<glm::vec2> arms;
    if (p.x > h.lo + kEps) arms.push_back({-1, 0});
    if (p.x < h.hi - kEps) arms.push_back({1, 0});
    if (p.y > v.lo + kEps) arms.push_back({0, -1});
    if (p.y < v.hi - kEps) arms.push_back({0, 1});
    const auto has = [&arms](glm::vec2 d) {
        return std::any_of(arms.begin(), arms.end(), [d](glm::vec2 a) { return glm::length(a - d) < kEps; });
    };
    for (glm::vec2 arm : arms) {
        const glm::vec2 heading = -arm;
        const bool armAlongX = arm.y == 0.0f;
        const float own = armAlongX ? h.width : v.width, across = armAlongX ? v.width : h.width;
        RoadPlan::Entry e;
        e.heading = heading;
        // With both streets 12 m wide and the middle at (0, 0), cars heading +z get their zone at
        // (3, -7.5): a quarter width to the right, and half the crossed street plus kStopLine
        // back.
        e.center = p + RightOf(heading) * (own * 0.25f) - heading * (across * 0.5f + kStopLine);
        e.forward = has(heading);
        const float beyond = own * 0.5f + 3.0f;  // a point on the lane turned onto, past the crossing
        // In the same example the left marker is (-9, 3) and the right one (9, -3). A left turn
        // ends on the far lane and a right turn on the near one, so the step along the heading
        // changes sign.
        if (has(LeftOf(heading))) e.left.push_back(p + heading * (across * 0.25f) + LeftOf(heading) * beyond);
        if (has(RightOf(heading))) e.right.push_back(p - heading * (across * 0.25f) + RightOf(heading) * beyond);
        crossing.entries.push_back(std::move(e));
    }
    return crossing;
}

// A U-turn at a street's end `end`, the street going on along `out` before it: left across
// the street, then left again onto the lane back.
void PlanDeadEnd(RoadPlan& plan, glm::vec2 end, glm::vec2 out, float width) {
    // For a 12 m street ending at (0, 100) with out (0, 1), the first zone is at (3, 95) with its
    // marker at (-3, 95). The second is at (0, 95), facing -x, with its marker at (-3, 92), back
    // down the street.
    const glm::vec2 turn = end - out * kDeadEndTurn;
    const float lane = width * 0.25f;
    plan.deadEndTurns.push_back({turn + RightOf(out) * lane, {1.0f, 2.4f}, out, turn + LeftOf(out) * lane});
    plan.deadEndTurns.push_back({turn, {1.0f, 2.0f}, LeftOf(out), turn + LeftOf(out) * lane - out * 3.0f});
}
}  // namespace

RoadPlan PlanRoadTraffic(const std::vector<CityLayout::Street>& streets, float laneMetresPerCar,
                         const std::vector<glm::vec2>& busStops) {
    RoadPlan plan;
    std::vector<Line> lines = MergeStreets(streets);
    std::map<std::pair<size_t, size_t>, bool> met;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].alongX) continue;
        for (size_t j = 0; j < lines.size(); ++j) {
            if (lines[j].alongX) continue;
            Line& h = lines[i];
            Line& v = lines[j];
            if (!Within(v.c, h.lo, h.hi) || !Within(h.c, v.lo, v.hi)) continue;
            h.nodes.push_back(v.c);
            v.nodes.push_back(h.c);
            plan.crossings.push_back(PlanCrossing(h, v));
        }
    }

    // Dead ends, and the starting places on the stretches between zones.
    struct Stretch {
        float from, to;  // along the line, in driving order for `heading`
        glm::vec2 heading;
        const Line* line;
    };
    std::vector<RoadPlan::Car> places;
    float laneMetres = 0.0f;
    for (const Line& l : lines) {
        // The second value marks the kind of place, 0 for a crossing and -1 for a dead end; room
        // below tests its sign.
        std::vector<std::pair<float, float>> stations;  // position along the line, room kept there
        for (float n : l.nodes) stations.push_back({n, 0.0f});
        const glm::vec2 axis = l.alongX ? glm::vec2(1, 0) : glm::vec2(0, 1);
        const auto isNode = [&l](float s) {
            return std::any_of(l.nodes.begin(), l.nodes.end(), [s](float n) { return Near(n, s); });
        };
        // An end that is also a node, as at a corner, gets no U-turn, since the crossing's entries
        // serve it. The low end passes -axis because out must point off the street.
        if (!isNode(l.lo)) {
            PlanDeadEnd(plan, At(l, l.lo), -axis, l.width);
            stations.push_back({l.lo, -1.0f});
        }
        if (!isNode(l.hi)) {
            PlanDeadEnd(plan, At(l, l.hi), axis, l.width);
            stations.push_back({l.hi, -1.0f});
        }
        // The ends were pushed after the nodes, and the loops below take neighbours in the list as
        // neighbours on the street.
        std::sort(stations.begin(), stations.end());
        laneMetres += 2.0f * (l.hi - l.lo);
        for (size_t k = 0; k + 1 < stations.size(); ++k)
            if (stations[k + 1].first - stations[k].first >= kBoosterStretch) {
                const float s = (stations[k].first + stations[k + 1].first) * 0.5f;
                for (const glm::vec2 heading : {axis, -axis})
                    plan.boosters.push_back({At(l, s) + RightOf(heading) * (l.width * 0.25f), heading});
            }
        for (glm::vec2 stop : busStops) {
            const float along = l.alongX ? stop.x : stop.y, off = (l.alongX ? stop.y : stop.x) - l.c;
            if (along < l.lo || along > l.hi || std::abs(off) > l.width * 0.5f + kBusStopReach) continue;
            const bool nearStation = std::any_of(stations.begin(), stations.end(), [along](const auto& st) {
                return std::abs(st.first - along) < kBusStopClear;
            });
            if (nearStation) continue;
            // The lane on the stop's side: the one whose right hand the stop is on.
            const glm::vec2 side = (l.alongX ? glm::vec2(0, 1) : glm::vec2(1, 0)) * (off > 0.0f ? 1.0f : -1.0f);
            // LeftOf undoes RightOf, so the stop's side ends up on the heading's right. A stop at
            // greater z beside an x street gives side (0, 1) and heading (-1, 0).
            const glm::vec2 heading = LeftOf(side);
            plan.delays.push_back({At(l, along) + side * (l.width * 0.25f), heading});
        }
        for (size_t k = 0; k + 1 < stations.size(); ++k) {
            // Room at each end: a crossing's half-width, its entry zone and a short queue;
            // at a dead end the turn.
            const auto room = [](const std::pair<float, float>& s) {
                return s.second < 0.0f ? kDeadEndTurn + 8.0f : 5.5f + kStopLine + kQueueRoom;
            };
            // Room is 15 m at a crossing and 13 m at a dead end. A dead end at 0 and a crossing at
            // 200 leave 13 to 185, or 172 m, so count is 4 and cars start in the middle of 43 m
            // cells, the first at 34.5.
            const float a = stations[k].first + room(stations[k]), b = stations[k + 1].first - room(stations[k + 1]);
            if (b - a < 4.0f) continue;
            const int count = std::max(1, static_cast<int>((b - a) / kCarSpacing));
            for (int c = 0; c < count; ++c) {
                const float s = a + (b - a) * (static_cast<float>(c) + 0.5f) / static_cast<float>(count);
                for (const glm::vec2 heading : {axis, -axis})
                    places.push_back({At(l, s) + RightOf(heading) * (l.width * 0.25f), heading});
            }
        }
    }
    // An even spread over the starting places, the same for the same streets.
    const size_t wanted = std::min(places.size(), static_cast<size_t>(laneMetres / std::max(laneMetresPerCar, 1.0f)));
    if (wanted > 0) {
        // A stride that shares no factor with the number of places reaches each place once before
        // repeating, so no place is used twice. With 10 places and 3 cars the picks are 0, 7 and
        // 4; with 74 places, 37 and 38 are refused and 39 is used.
        size_t stride = 37;
        while (std::gcd(stride, places.size()) != 1) ++stride;
        for (size_t i = 0; i < wanted; ++i) plan.cars.push_back(places[(i * stride) % places.size()]);
    }
    return plan;
}

// Leaves zones to meet only TriggerCar, and TriggerCar to meet only zones and itself. The second
// test must spare trafficCtrl too, or it would switch off the pair the first one keeps. Pairs are
// only switched off here, not back on.
void ApplyTrafficLayerMatrix() {
    for (int layer = 0; layer < 32; ++layer) {
        if (layer != LayersInt::TriggerCar) Physics::IgnoreLayerCollision(LayersInt::trafficCtrl, layer);
        if (layer != LayersInt::TriggerCar && layer != LayersInt::trafficCtrl) Physics::IgnoreLayerCollision(LayersInt::TriggerCar, layer);
    }
}

namespace {
// The yaw turns the box's local z onto the heading, so size is given as across, height, along.
GameObject* Zone(const char* name, Transform* parent, glm::vec2 center, float groundY, float yaw, glm::vec3 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetLayer(LayersInt::trafficCtrl);
    o->transform()->SetPosition({center.x, groundY + 1.0f, center.y});
    o->transform()->SetRotation(Math::Euler(0.0f, yaw, 0.0f));
    auto* box = o->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    return o;
}

Ref<Transform> Marker(Transform* parent, glm::vec2 at, float groundY) {
    GameObject* o = GameObject::Create("Lane", parent);
    o->transform()->SetPosition({at.x, groundY, at.y});
    return o->transform();
}
}  // namespace

void PlaceRoadTraffic(const RoadPlan& plan, float groundY) {
    ApplyTrafficLayerMatrix();
    FillCarColours();
    GameObject* root = GameObject::Create("Traffic");
    // The tree stays inactive until its zones, markers and links are complete, so none of it is
    // live while half wired.
    root->SetActive(false);
    for (const RoadPlan::Crossing& c : plan.crossings) {
        GameObject* middle = Zone("Crossing", root->transform(), c.center, groundY, 0.0f, {c.size.x, 3.0f, c.size.y});
        auto* main = middle->AddComponent<TrafficCtrlMain>();
        for (const RoadPlan::Entry& e : c.entries) {
            GameObject* zone = Zone("Entry", middle->transform(), e.center, groundY, YawOf(e.heading), {2.4f, 3.0f, 2.0f});
            auto* sub = zone->AddComponent<TrafficCtrlSub>();
            sub->main = main;
            sub->canMoveForward = e.forward;
            for (glm::vec2 m : e.left) sub->leftRoadLanes.push_back(Marker(zone->transform(), m, groundY));
            for (glm::vec2 m : e.right) sub->rightRoadlanes.push_back(Marker(zone->transform(), m, groundY));
            main->moveDirs.emplace_back(sub);
        }
    }
    for (const RoadPlan::LaneZone& d : plan.delays)
        Zone("BusStop", root->transform(), d.center, groundY, YawOf(d.heading), {2.4f, 3.0f, 2.0f})->AddComponent<RoadCarDelay>();
    for (const RoadPlan::LaneZone& b : plan.boosters)
        Zone("Booster", root->transform(), b.center, groundY, YawOf(b.heading), {2.4f, 3.0f, 2.0f})->AddComponent<Booster>();
    for (const RoadPlan::Turn& t : plan.deadEndTurns) {
        // A Turn's size is along, then across its heading, while Zone takes across first, hence
        // the swap.
        GameObject* zone = Zone("RoadEnd", root->transform(), t.center, groundY, YawOf(t.heading), {t.size.y, 3.0f, t.size.x});
        zone->AddComponent<TrafficRoadEnd>()->leftLane = Marker(zone->transform(), t.lane, groundY);
    }
    root->SetActive(true);
    // Cars are created once the zones are active. Without a Car template the zones stay and no car
    // is placed.
    const Template* car = TemplateRef("Car").get();
    if (!car) return;
    for (const RoadPlan::Car& c : plan.cars)
        Instantiate(*car, {c.position.x, groundY, c.position.y}, Math::Euler(0.0f, YawOf(c.heading), 0.0f));
}

void RegisterTrafficState() {
    StateKeys::Register("traffic", [](nlohmann::json& state) {
        int cars = 0, driving = 0, hit = 0, burning = 0;
        float travelled = 0.0f;
        for (const auto& object : World::Current().objects()) {
            if (!object->activeInHierarchy()) continue;
            if (const CarCtrl* car = object->GetComponent<CarCtrl>(); car && car->inTraffic()) {
                ++cars;
                driving += car->velocity != glm::vec3(0.0f) ? 1 : 0;
                travelled += car->travelled;
            }
            // Damage is counted apart from traffic, so a car that is no longer inTraffic still
            // adds to hit or burning while its object is active.
            if (const DamageCar* damage = object->GetComponent<DamageCar>()) {
                hit += damage->isScriptsDropped ? 1 : 0;
                burning += damage->isBurnoutLaunched ? 1 : 0;
            }
        }
        state["traffic"] = {{"cars", cars}, {"driving", driving}, {"travelled", travelled}, {"hit", hit}, {"burning", burning}};
    });
}
