// The traffic zones: trigger volumes that direct the cars' front triggers. An intersection's
// centre zone (TrafficCtrlMain) admits one car at a time and sends it straight on or onto a
// lane to its left or right; the entry zones over its incoming lanes (TrafficCtrlSub) queue
// the cars that arrive while it is taken. A dead end (TrafficRoadEnd) turns cars onto the
// other lane, a delay zone (RoadCarDelay) holds a car for a moment, and a booster re-aligns a
// car with the road axis and switches whether its body may rotate.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class CarTrigger;
class Collider;
class Transform;
class TrafficCtrlSub;

class TrafficCtrlMain : public Component {
public:
    enum class PossibleDir : int32_t { forward = 0, left = 1, right = 2 };

    Ref<CarTrigger> leavingCar;          // the one car admitted through the intersection
    Ref<TrafficCtrlSub> leavingTrigger;  // the entry it came through
    std::vector<Ref<TrafficCtrlSub>> moveDirs;

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // Sends the admitted car on; false when its entry allows no direction at all.
    bool DirectCar(CarTrigger* carTrigger);
    void Calc(CarTrigger* carTrigger, const std::vector<Ref<Transform>>& roadLanes, glm::vec3 moveDir);
    // Serves one of the waiting entries, drawn at random.
    void RunNextLockedCar();
    // A car this intersection admitted has left traffic before it crossed.
    void CarGone(CarTrigger* car);
};

class TrafficCtrlSub : public Component {
public:
    Ref<TrafficCtrlMain> main;
    std::vector<Ref<CarTrigger>> lockedCars;  // in arrival order
    bool canMoveForward = false;
    std::vector<Ref<Transform>> leftRoadLanes;
    std::vector<Ref<Transform>> rightRoadlanes;

    void OnTriggerEnter(Collider* other) override;
    // Releases the first car waiting here.
    void RunCar();
};

class TrafficRoadEnd : public Component {
public:
    Ref<Transform> leftLane;  // a marker on the lane cars take after the turn

    void OnTriggerEnter(Collider* other) override;
    void DirectCar(CarTrigger* carTrigger, Transform* roadLane, glm::vec3 moveDir);
};

class RoadCarDelay : public Component {
public:
    static constexpr float kHold = 1.5f;  // seconds
    void OnTriggerEnter(Collider* other) override;
};

class Booster : public Component {
public:
    enum class AngularVelocity : int32_t { KeepValue = 0, Enable = 1, Disable = 2 };
    AngularVelocity angularVelocity = AngularVelocity::KeepValue;

    void OnTriggerEnter(Collider* other) override;
};

// The point on the car's centre line level with `lane` (how far ahead the lane lies).
glm::vec3 FlipPointLevelWith(const CarTrigger& car, const Transform& lane);
