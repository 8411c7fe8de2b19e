/*
 * Builds one train at a time from the template and checks on every physics step whether it still
 * has vehicles on the line. CreateTrain is reached from Start, from the spawner zone and from
 * WatchTrain's timeout, and it refills train_, which the queries and WatchTrain read. Entries of
 * train_ can go null or leave the line at any moment, so the loops test each one before use. A
 * vehicle that leaves the line calls back into LetGo to be uncoupled.
 */
#include "traffic/RailwayCtrl.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/RailTrack.h"
#include "traffic/TrainBaseCtrl.h"
#include "traffic/TrainCtrl.h"
#include "traffic/TrainParent.h"
#include "traffic/TrainSpawner.h"

namespace Train {
namespace {
constexpr float kStandingSpeed = 0.05f;  // m/s
}  // namespace

void RailwayCtrl::Start() { CreateTrain(); }

void RailwayCtrl::DisableAllStopTriggers() {
    for (const Ref<GameObject>& trigger : stopTriggers)
        if (GameObject* o = trigger.get()) o->SetActive(false);
}

void RailwayCtrl::CreateTrain() {
    if (trainSpawners.empty()) return;
    const int a = Random::Range(0, static_cast<int>(trainSpawners.size()));
    // All stops go off first, otherwise the one for the previous train's direction could stay on
    // beside the new one.
    DisableAllStopTriggers();
    if (static_cast<size_t>(a) < stopTriggers.size())
        if (GameObject* stop = stopTriggers[static_cast<size_t>(a)].get()) stop->SetActive(true);
    const Template* prefab = trainPrefab.get();
    if (!prefab) return;
    // Choice 0 keeps the template's own placement; any other choice starts at the far end.
    GameObject* copy = a == 0 ? Instantiate(*prefab) : Instantiate(*prefab, farEndPosition, farEndRotation);
    train_.clear();
    // freed is read straight after instantiation, so TrainParent::Awake must have filled it by
    // then.
    if (TrainParent* parent = copy->GetComponent<TrainParent>())
        for (const Ref<GameObject>& freed : parent->freed)
            if (GameObject* o = freed.get())
                if (TrainBaseCtrl* vehicle = o->GetComponent<TrainBaseCtrl>()) {
                    vehicle->track = track;
                    vehicle->railway = this;
                    // Needs track set beforehand: without a line it returns without placing the
                    // vehicle.
                    vehicle->PlaceOnLine();
                    train_.emplace_back(vehicle);
                }
    ++trainsCreated;
    lostFor_ = 0.0f;
    strandedFor_ = 0.0f;
}

TrainCtrl* RailwayCtrl::locomotive() const {
    for (const Ref<TrainBaseCtrl>& v : train_)
        if (auto* engine = dynamic_cast<TrainCtrl*>(v.get()); engine && engine->onLine()) return engine;
    return nullptr;
}

bool RailwayCtrl::AnyVehicleOnLine() const {
    for (const Ref<TrainBaseCtrl>& v : train_)
        if (v && v->onLine()) return true;
    return false;
}

bool RailwayCtrl::AnyVehicleNear(float along, float reach) const {
    // With a reach of 10 and a halfLength of 5, a vehicle whose middle is 14 m away counts, one at
    // 15 m does not.
    for (const Ref<TrainBaseCtrl>& v : train_)
        if (v && v->onLine() && std::abs(v->along - along) < reach + v->halfLength) return true;
    return false;
}

// A joint is held by the vehicle in front, so the others are searched for one connected to this
// body; Release destroys the vehicle's own joint afterwards.
void RailwayCtrl::LetGo(TrainBaseCtrl& vehicle) {
    Rigidbody* body = vehicle.rgdBody.get();
    for (const Ref<TrainBaseCtrl>& v : train_) {
        TrainBaseCtrl* other = v.get();
        if (!other || other == &vehicle) continue;
        if (Joint* coupling = other->joint.get(); coupling && body && coupling->connectedBody() == body) {
            Destroy(coupling);
            // With no joint, the vehicle ahead now counts as the last of its part at the spawner
            // zone.
            other->joint = nullptr;
        }
    }
    if (const Template* dust = derailEffect.get()) Instantiate(*dust, vehicle.transform()->position(), vehicle.transform()->rotation());
}

void RailwayCtrl::FixedUpdate() { WatchTrain(); }

void RailwayCtrl::WatchTrain() {
    const float dt = Time::fixedDeltaTime();
    if (!AnyVehicleOnLine()) {
        strandedFor_ = 0.0f;
        if ((lostFor_ += dt) >= kLostTrainDelay) CreateTrain();
        return;
    }
    lostFor_ = 0.0f;
    if (locomotive()) {
        strandedFor_ = 0.0f;
        return;
    }
    bool standing = true;
    // One moving vehicle is enough to restart the wait.
    for (const Ref<TrainBaseCtrl>& v : train_)
        if (v && v->onLine())
            if (Rigidbody* body = v->rgdBody.get(); body && glm::length(body->velocity()) > kStandingSpeed) standing = false;
    if (!standing) {
        strandedFor_ = 0.0f;
        return;
    }
    if ((strandedFor_ += dt) < kStrandedDelay) return;
    strandedFor_ = 0.0f;
    // They roll off to the nearer end of the line, where the spawner zone takes them.
    RailTrack* line = track.get();
    if (!line) return;
    float middle = 0.0f;
    int count = 0;
    for (const Ref<TrainBaseCtrl>& v : train_)
        if (v && v->onLine()) middle += v->along, ++count;
    // count is at least 1 here, because AnyVehicleOnLine held at the top of this step.
    middle /= static_cast<float>(count);
    // On a 1000 m line, carriages at 300, 310 and 320 average 310, below 500, so they roll towards
    // 0.
    const float sign = middle < line->length() * 0.5f ? -1.0f : 1.0f;
    for (const Ref<TrainBaseCtrl>& v : train_)
        if (v && v->onLine())
            if (Rigidbody* body = v->rgdBody.get()) {
                // TrainBaseCtrl::FixedUpdate skips a sleeping body, which would then not be guided
                // along the line.
                body->WakeUp();
                body->SetVelocity(line->DirectionAt(v->along) * sign * kRollAwaySpeed);
            }
}

}  // namespace Train
