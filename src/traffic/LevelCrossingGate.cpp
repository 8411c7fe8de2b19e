#include "traffic/LevelCrossingGate.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "frame/Layers.h"
#include "traffic/CarTrigger.h"
#include "traffic/LevelCrossing.h"

void LevelCrossingGate::OnTriggerEnter(Collider* other) { Tend(other); }

void LevelCrossingGate::OnTriggerStay(Collider* other) { Tend(other); }

bool LevelCrossingGate::ExitBlocked() const {
    static std::vector<Collider*> found;
    Physics::OverlapSphere(exitPoint, exitRadius, found, LayersBitshift::TriggerCar, QueryTriggerInteraction::Collide);
    for (Collider* c : found)
        if (const CarTrigger* car = c->gameObject()->GetComponent<CarTrigger>(); car && car->velocity() == glm::vec3(0.0f))
            return true;
    return false;
}

bool LevelCrossingGate::MustWait() const {
    const LevelCrossing* rails = crossing.get();
    return rails && (rails->closed() || ExitBlocked());
}

void LevelCrossingGate::Tend(Collider* other) {
    CarTrigger* car = other ? other->gameObject()->GetComponent<CarTrigger>() : nullptr;
    if (!car || car->gameObject()->destroyPending()) return;
    const auto waiting = std::find(waitingCars.begin(), waitingCars.end(), car);
    const bool moving = car->velocity() != glm::vec3(0.0f);
    if (MustWait()) {
        // One already past the gate clears the crossing rather than stop on the rails.
        if (!moving || transform()->InverseTransformPoint(car->carRgd->position()).z > -kPassed) return;
        car->StopCar();
        if (waiting == waitingCars.end()) waitingCars.emplace_back(car);
        return;
    }
    // Free to go: a car this gate stopped goes on, once, with the velocity it had; the first
    // in the queue goes first (the ones behind it stand in its way until it does).
    if (waiting == waitingCars.end()) return;
    waitingCars.erase(waiting);
    if (!moving && car->velocityBeforeStop != glm::vec3(0.0f)) car->RunCar(0.0f);
}
