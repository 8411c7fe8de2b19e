/*
 * Drives a car by setting one velocity, which SetVelocity hands to the body's CarCtrl, or to the
 * body itself when it has none. Start sets the car off; a car trigger ahead stops it on entering
 * and restarts it on leaving, with velocityBeforeStop holding the velocity in between. A turn runs
 * as a chain of one-frame coroutines that share squaredDistPrev and watch for the car passing its
 * turning point. On destruction the trigger releases the cars and the crossing that still count on
 * it.
 */
#include "traffic/CarTrigger.h"

#include <algorithm>

#include <glm/gtx/norm.hpp>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/CarCtrl.h"
#include "traffic/TrafficZones.h"

namespace {
constexpr int kTriggerCarLayer = 16;
constexpr float kMaxSpin = 7.0f;  // rad/s, a free body's usual limit
}  // namespace

CarCtrl* CarTrigger::driver() const {
    Rigidbody* body = carRgd.get();
    return body ? body->GetComponent<CarCtrl>() : nullptr;
}

glm::vec3 CarTrigger::velocity() const {
    if (CarCtrl* d = driver()) return d->velocity;
    Rigidbody* body = carRgd.get();
    return body ? body->velocity() : glm::vec3(0.0f);
}

void CarTrigger::SetVelocity(glm::vec3 value) {
    if (CarCtrl* d = driver()) {
        // A body already set free keeps its own motion: the value is dropped, not passed on to the
        // body.
        if (d->inTraffic()) d->velocity = value;
        return;
    }
    if (Rigidbody* body = carRgd.get()) body->SetVelocity(value);
}

void CarTrigger::Start() {
    if (speed == 0.0f) {
        speed = 8.0f;
    } else if (speed < 0.0f) {
        speed = 0.0f;
    }
    // Only the yaw is used, so a car placed with a tilt still sets off level.
    const float yaw = transform()->eulerAngles().y;
    SetVelocity(Math::Euler(0.0f, yaw, 0.0f) * glm::vec3(0.0f, 0.0f, 1.0f) * speed);
    squaredDistPrev = kNothingMeasured;
    // With the spin limit at 0, contacts can't turn the car; its heading changes only where
    // CrossroadFit sets it.
    SwitchAngularVelocity(false);
    SetEnabled(false);  // its trigger handlers and routines keep working
}

void CarTrigger::SwitchAngularVelocity(bool setActive) {
    Rigidbody* body = carRgd.get();
    if (!body) return;
    if (setActive) {
        body->SetMaxAngularVelocity(kMaxSpin);
    } else {
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->SetMaxAngularVelocity(0.0f);
    }
}

bool CarTrigger::IsDetectedCarAtFront(Collider* detectedCar) const {
    if (!detectedCar) return false;
    GameObject* other = detectedCar->gameObject();
    if (other->layer() != kTriggerCarLayer) return false;
    // Local z is positive ahead of this trigger, so of two cars in line whose triggers touch, only
    // the rear one stops.
    return transform()->InverseTransformPoint(other->transform()->position()).z > 0.0f;
}

void CarTrigger::OnTriggerEnter(Collider* other) {
    if (!IsDetectedCarAtFront(other)) return;
    StopCar();
    // Signing up with the car ahead lets its OnDestroy restart this one if it vanishes without an
    // exit event.
    if (auto* ahead = other->gameObject()->GetComponent<CarTrigger>()) ahead->stoppedBehind.emplace_back(this);
}

void CarTrigger::OnTriggerExit(Collider* other) {
    if (!IsDetectedCarAtFront(other)) return;
    if (auto* ahead = other->gameObject()->GetComponent<CarTrigger>()) {
        auto& list = ahead->stoppedBehind;
        list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<CarTrigger>& c) { return !c || c == this; }),
                   list.end());
    }
    StartCoroutine(Run(0.5f));
}

void CarTrigger::StopCar() {
    // Saved only while nothing is: a second stop of a car already standing would otherwise
    // overwrite its driving velocity with zero.
    if (glm::length2(velocityBeforeStop) < 1e-10f) velocityBeforeStop = velocity();
    SetVelocity(glm::vec3(0.0f));
}

void CarTrigger::RunCar(float delay) { StartCoroutine(Run(delay)); }

Routine CarTrigger::Run(float runDelay) {
    co_await WaitForSeconds(runDelay);
    SetVelocity(velocityBeforeStop);
    velocityBeforeStop = glm::vec3(0.0f);
}

void CarTrigger::LaunchCrossroadFit(glm::vec3 flipPoint, glm::vec3 moveDir) {
    // The last turn leaves its own distance here, and against that the first measurement of a new
    // turn could look like a point already passed.
    squaredDistPrev = kNothingMeasured;
    fitRoutine = StartCoroutine(CrossroadFit(flipPoint, moveDir));
    fitStarted = true;
}

// Each frame's instance measures before the instance that started it stores its own
// measurement, so a measurement is compared with the one taken two frames earlier.
Routine CarTrigger::CrossroadFit(glm::vec3 flipPoint, glm::vec3 moveDir) {
    Rigidbody* body = carRgd.get();
    if (!body) co_return;
    const glm::vec3 p = body->position();
    const float d = glm::length2(Vector3dTo2d(p) - Vector3dTo2d(flipPoint));
    // The distance shrinks on the way in and grows once the point is behind. At 2 m a frame from 3
    // m before it, the squares run 9, 1, 1, 9; the fourth exceeds the second, so the car turns 3 m
    // past the point.
    if (d > squaredDistPrev) {
        // Putting the car back on the point removes the overshoot, so it leaves along the middle
        // of its new lane; the height stays its own. moveDir must have length 1 for the car to
        // leave at its cruising speed.
        body->SetPosition({flipPoint.x, p.y, flipPoint.z});
        SetVelocity(moveDir * speed);
        body->SetRotation(Math::LookRotation(moveDir, Math::up));
        squaredDistPrev = kNothingMeasured;
    } else {
        co_await NextFrame();
        fitRoutine = StartCoroutine(CrossroadFit(flipPoint, moveDir));
    }
    squaredDistPrev = d;
}

void CarTrigger::OnDestroy() {
    if (fitStarted) StopCoroutine(fitRoutine);
    Rigidbody* body = carRgd.get();
    // Gives the body back the spin that Start took away, so that a wreck can tumble.
    if (body) body->SetMaxAngularVelocity(kMaxSpin);
    // A car leaves traffic without an exit event: what waited on it moves on.
    for (const Ref<CarTrigger>& follower : stoppedBehind)
        if (CarTrigger* f = follower.get(); f && !f->gameObject()->destroyPending()) f->RunCar(0.5f);
    stoppedBehind.clear();
    if (TrafficCtrlMain* crossing = admittedBy.get(); crossing && !crossing->gameObject()->destroyPending())
        crossing->CarGone(this);
}
