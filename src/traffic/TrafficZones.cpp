/*
 * Reacts to cars entering and leaving trigger volumes by stopping, releasing, turning or
 * re-aligning them. At an intersection the entry zone either admits a car, writing leavingCar and
 * leavingTrigger on the centre, or stops and queues it. The centre then picks a direction from
 * what that entry allows, and when the car exits it clears both fields and draws the next queue to
 * serve. The two fields belong together: the direction choice reads the entry, while the car
 * decides who may pass.
 */
#include "traffic/TrafficZones.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/CarTrigger.h"

namespace {
CarTrigger* CarOf(Collider* other) { return other ? other->gameObject()->GetComponent<CarTrigger>() : nullptr; }
}  // namespace

// Only the distance ahead is kept, the sideways offset is dropped: for an unscaled car at the
// origin facing +z and a lane marker at (4, 0, 12), the result is (0, 0, 12).
glm::vec3 FlipPointLevelWith(const CarTrigger& car, const Transform& lane) {
    const float ahead = car.transform()->InverseTransformPoint(lane.position()).z;
    return car.transform()->TransformPoint({0.0f, 0.0f, ahead});
}

// ---------------------------------------------------------------------------------------------
// Intersection

void TrafficCtrlMain::OnTriggerEnter(Collider* other) {
    CarTrigger* car = CarOf(other);
    if (car != leavingCar.get()) return;
    // Guarded as a whole: whatever goes wrong, the car keeps its velocity and goes straight on.
    if (!car || !DirectCar(car)) Debug::LogError("RoadIntersectionCtrl");
}

// The draw is between directions, not lanes: an entry with forward allowed, three left lanes and
// no right ones offers just two choices. Going forward launches nothing and still returns true.
bool TrafficCtrlMain::DirectCar(CarTrigger* carTrigger) {
    TrafficCtrlSub* entry = leavingTrigger.get();
    if (!entry) return false;
    std::vector<PossibleDir> dirs;
    if (entry->canMoveForward) dirs.push_back(PossibleDir::forward);
    if (!entry->leftRoadLanes.empty()) dirs.push_back(PossibleDir::left);
    if (!entry->rightRoadlanes.empty()) dirs.push_back(PossibleDir::right);
    if (dirs.empty()) return false;
    // The draw is used as an index unchecked, so Range must leave out its upper bound.
    switch (dirs[static_cast<size_t>(Random::Range(0, static_cast<int>(dirs.size())))]) {
        case PossibleDir::forward: break;
        case PossibleDir::left: Calc(carTrigger, entry->leftRoadLanes, {-1.0f, 0.0f, 0.0f}); break;
        case PossibleDir::right: Calc(carTrigger, entry->rightRoadlanes, {1.0f, 0.0f, 0.0f}); break;
    }
    return true;
}

// roadLanes must not be empty; DirectCar offers a side only if it has lanes. moveDir is in the
// entry's own axes: for an entry turned 90 degrees about y, left (-1, 0, 0) becomes (0, 0, 1),
// whatever the car's exact heading.
void TrafficCtrlMain::Calc(CarTrigger* carTrigger, const std::vector<Ref<Transform>>& roadLanes, glm::vec3 moveDir) {
    Transform* lane = roadLanes[static_cast<size_t>(Random::Range(0, static_cast<int>(roadLanes.size())))].get();
    TrafficCtrlSub* entry = leavingTrigger.get();
    if (!lane || !entry) return;  // a lost marker: the car goes straight on
    carTrigger->LaunchCrossroadFit(FlipPointLevelWith(*carTrigger, *lane), entry->transform()->rotation() * moveDir);
}

void TrafficCtrlMain::OnTriggerExit(Collider* other) {
    if (CarOf(other) != leavingCar.get()) return;
    // Both fields are cleared before the next car is released, since RunCar writes them again;
    // clearing afterwards would wipe out the new admission.
    leavingCar = nullptr;
    leavingTrigger = nullptr;
    RunNextLockedCar();
}

void TrafficCtrlMain::RunNextLockedCar() {
    std::vector<TrafficCtrlSub*> waiting;
    for (const Ref<TrafficCtrlSub>& sub : moveDirs) {
        TrafficCtrlSub* s = sub.get();
        if (!s) continue;
        // A queued car that left traffic while waiting would hold the intersection for good.
        auto& q = s->lockedCars;
        q.erase(std::remove_if(q.begin(), q.end(), [](const Ref<CarTrigger>& c) { return !c; }), q.end());
        if (!q.empty()) waiting.push_back(s);
    }
    // With nobody waiting the intersection stays free, and the next car to reach an entry is
    // admitted directly.
    if (waiting.empty()) return;
    waiting[static_cast<size_t>(Random::Range(0, static_cast<int>(waiting.size())))]->RunCar();
}

void TrafficCtrlMain::CarGone(CarTrigger* car) {
    CarTrigger* current = leavingCar.get();
    // A null leavingCar passes as well, so the queues are still served when the reference has
    // already emptied.
    if (current && current != car) return;  // another car has been admitted since
    leavingCar = nullptr;
    leavingTrigger = nullptr;
    RunNextLockedCar();
}

// ---------------------------------------------------------------------------------------------
// Entry zone

void TrafficCtrlSub::OnTriggerEnter(Collider* other) {
    CarTrigger* car = CarOf(other);
    TrafficCtrlMain* crossing = main.get();
    if (!car || !crossing) return;
    if (crossing->leavingCar) {
        car->StopCar();
        lockedCars.emplace_back(car);
    } else {
        crossing->leavingCar = car;
        crossing->leavingTrigger = this;
        car->admittedBy = crossing;
    }
}

void TrafficCtrlSub::RunCar() {
    TrafficCtrlMain* crossing = main.get();
    if (lockedCars.empty() || !crossing) return;
    CarTrigger* car = lockedCars.front().get();
    // Taken off the queue before it is admitted, so it cannot be drawn a second time.
    lockedCars.erase(lockedCars.begin());
    crossing->leavingCar = car;
    crossing->leavingTrigger = this;
    if (!car) return;
    car->admittedBy = crossing;
    car->RunCar(0.0f);
}

// ---------------------------------------------------------------------------------------------
// Dead end, delay, booster

void TrafficRoadEnd::OnTriggerEnter(Collider* other) {
    if (CarTrigger* car = CarOf(other)) DirectCar(car, leftLane.get(), {-1.0f, 0.0f, 0.0f});
}

void TrafficRoadEnd::DirectCar(CarTrigger* carTrigger, Transform* roadLane, glm::vec3 moveDir) {
    if (!roadLane) return;
    // The zone's own rotation gives the turn, so leftward means the zone's local -x, not the
    // car's.
    carTrigger->LaunchCrossroadFit(FlipPointLevelWith(*carTrigger, *roadLane), transform()->rotation() * moveDir);
}

void RoadCarDelay::OnTriggerEnter(Collider* other) {
    CarTrigger* car = CarOf(other);
    if (!car) return;
    car->StopCar();
    car->RunCar(kHold);
}

// Keeps the larger horizontal component and rescales to the car's speed: (9, 1, 2) becomes (9, 1,
// 0), and at speed 10 about (9.94, 1.10, 0). The vertical part counts towards the length.
void Booster::OnTriggerEnter(Collider* other) {
    CarTrigger* car = CarOf(other);
    if (!car) return;
    glm::vec3 v = car->velocity();
    if (std::abs(v.x) > std::abs(v.z)) {
        v.z = 0.0f;
    } else if (std::abs(v.z) > std::abs(v.x)) {
        v.x = 0.0f;
    } else {
        // Equal components, a standing car included, keep x.
        v.z = 0.0f;
    }
    const float len = glm::length(v);
    // A zero vector cannot be normalised, so it stays zero.
    car->SetVelocity(len > 0.0f ? v / len * car->speed : glm::vec3(0.0f));
    if (Rigidbody* body = car->carRgd.get()) {
        const glm::vec3 spin = body->angularVelocity();
        // Only the spin about the vertical axis is removed, as it would turn the car off the axis
        // again.
        body->SetAngularVelocity({spin.x, 0.0f, spin.z});
    }
    if (angularVelocity == AngularVelocity::Enable) car->SwitchAngularVelocity(true);
    if (angularVelocity == AngularVelocity::Disable) car->SwitchAngularVelocity(false);
}
