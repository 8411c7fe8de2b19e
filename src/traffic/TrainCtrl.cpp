#include "traffic/TrainCtrl.h"

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Train {
namespace {
constexpr float kStandingSpeed = 1.0f;  // m/s: slower than this, a braking train stops dead
constexpr float kStandstill = 10.0f;    // seconds at the station
constexpr float kCheckDelay = 0.1f;     // seconds between checks while the speed changes
constexpr float kCruiseDelay = 0.5f;    // seconds between checks at cruising speed
}  // namespace

void TrainCtrl::Start() {
    trgVel = 10.0f;
    acceleration = 1500.0f;
    braking = 2000.0f;
    SetVelocity(10.0f);
    engine_ = StartCoroutine(MoveCtrl(0.0f, Engine::Acceleration));
}

void TrainCtrl::SetVelocity(float speed) {
    const glm::vec3 v = transform()->forward() * speed;
    if (Rigidbody* body = rgdBody.get()) body->SetVelocity(v);
    for (const Ref<Rigidbody>& carriage : carriages)
        if (Rigidbody* body = carriage.get()) body->SetVelocity(v);
}

void TrainCtrl::Continue(float delay, Engine next) { engine_ = StartCoroutine(MoveCtrl(delay, next)); }

// The mode is set before the wait, so the standstill after a stop already counts as
// accelerating: a stop trigger met then starts braking again.
Routine TrainCtrl::MoveCtrl(float runDelay, Engine engineMode) {
    mode = engineMode;
    co_await WaitForSeconds(runDelay);
    Rigidbody* body = rgdBody.get();
    if (!body) co_return;
    const float speed = glm::length(body->velocity());
    if (engineMode == Engine::Acceleration) {
        if (speed < trgVel) {
            body->AddForce(transform()->forward() * acceleration, ForceMode::Force);
            Continue(kCheckDelay, Engine::Acceleration);
        } else {
            Continue(kCruiseDelay, Engine::Acceleration);
        }
        co_return;
    }
    if (speed > kStandingSpeed) {
        body->AddForce(glm::normalize(body->velocity()) * -braking, ForceMode::Force);
        Continue(kCheckDelay, Engine::Braking);
    } else {
        SetVelocity(0.0f);
        Continue(kStandstill, Engine::Acceleration);
    }
}

// Only a station's stop trigger concerns the engine: any other trigger the locomotive passes
// (a gun's radar, a missile's) leaves it running.
void TrainCtrl::OnTriggerEnter(Collider* other) {
    if (mode == Engine::Braking) return;
    if (!other || !other->gameObject()->CompareTag(kStopTag)) return;
    StopCoroutine(engine_);
    engine_ = StartCoroutine(MoveCtrl(0.0f, Engine::Braking));
}

void TrainCtrl::OnDestroy() {
    StopCoroutine(engine_);
    TrainBaseCtrl::OnDestroy();
}

}  // namespace Train
