#include "traffic/TrainBaseCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "traffic/RailTrack.h"
#include "traffic/RailwayCtrl.h"

namespace Train {
namespace {
constexpr float kFreeSpin = 7.0f;  // rad/s, a free body's usual limit
}  // namespace

bool TrainBaseCtrl::onLine() const { return onLine_ && !destroyPending() && !gameObject()->destroyPending(); }

void TrainBaseCtrl::PlaceOnLine() {
    RailTrack* line = track.get();
    if (!line) return;
    along = line->Nearest(transform()->position());
    facing_ = glm::dot(transform()->forward(), line->DirectionAt(along)) >= 0.0f ? 1.0f : -1.0f;
    placed_ = true;
}

void TrainBaseCtrl::FixedUpdate() {
    if (!onLine_) return;
    // Taken out of the train in this frame (by a hit): it is free from this step on.
    if (destroyPending()) {
        Release();
        return;
    }
    RailTrack* line = track.get();
    Rigidbody* body = rgdBody.get();
    if (!line || !body) return;
    if (!placed_) PlaceOnLine();
    if (body->IsSleeping()) return;  // a train standing at the station costs nothing
    along = line->Nearest(body->position(), along, kSearchWindow);
    // Past either end of the line, or over a stretch whose bed a crater took: off it goes.
    const float bogie = halfLength * 0.7f;
    if (along - couplingReach <= 0.0f || along + couplingReach >= line->length() ||
        line->IsBroken(along - bogie, along + bogie)) {
        LeaveLine();
        return;
    }
    // Both couplings stand on the line, the body on the chord between them: the vehicles of a
    // train meet at their couplings on a curve too, and their joints have nothing to fight.
    const glm::vec3 front = line->PointAt(along + couplingReach), back = line->PointAt(along - couplingReach);
    const glm::vec3 dir = glm::normalize(front - back);
    body->SetPosition((front + back) * 0.5f);
    body->SetRotation(Math::LookRotation(dir * facing_, Math::up));
    // It keeps its speed along the line and turns as the line does, so that on a curve the
    // couplings of neighbouring vehicles move alike.
    const float speed = glm::dot(body->velocity(), dir);
    const glm::vec3 turn = glm::cross(line->DirectionAt(along - couplingReach), line->DirectionAt(along + couplingReach));
    const float curvature = std::asin(std::clamp(turn.y, -1.0f, 1.0f)) / (2.0f * couplingReach);  // radians a metre
    body->SetVelocity(dir * speed);
    body->SetAngularVelocity({0.0f, curvature * speed, 0.0f});
}

void TrainBaseCtrl::LeaveLine() {
    if (!onLine_) return;
    Release();
    Destroy(this);
}

void TrainBaseCtrl::Release() {
    if (!onLine_) return;
    onLine_ = false;
    if (Rigidbody* body = rgdBody.get()) {
        body->SetUseGravity(true);
        body->SetMaxAngularVelocity(kFreeSpin);
        if (RailwayCtrl* line = railway.get()) line->LetGo(*this);
    }
    if (Joint* coupling = joint.get()) Destroy(coupling);
    joint = nullptr;
}

void TrainBaseCtrl::OnDestroy() {
    // Removed at the end of the line, or the scene is going: nothing is left to fall.
    if (gameObject()->destroyPending()) return;
    Release();
}

}  // namespace Train
