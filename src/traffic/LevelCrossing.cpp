/*
 * Each physics step asks the railway whether a vehicle is near, acts on a change of the answer,
 * and moves the barriers one step towards their angle. The closed state flips at once, so cars are
 * held while the barriers still take about 1.4 seconds (82 degrees at 60 a second) to come down.
 */
#include "traffic/LevelCrossing.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "frame/AudioCtrl.h"
#include "traffic/RailwayCtrl.h"
#include "traffic/TrainCtrl.h"
#include "traffic/TrainSound.h"

void LevelCrossing::FixedUpdate() {
    const Train::RailwayCtrl* line = railway.get();
    // Without a railway the crossing counts as open.
    const bool shut = line && line->AnyVehicleNear(along, reach);
    // Only a change gets through, so the horn sounds once for each closing and not on every step.
    if (shut != closed_) SetClosed(shut);
    TurnBarriers();
}

void LevelCrossing::SetClosed(bool value) {
    closed_ = value;
    if (closed_) {
        if (const Train::RailwayCtrl* line = railway.get())
            if (Train::TrainCtrl* engine = line->locomotive())
                AudioCtrl::PlayFX(Train::TrainSound::kHornSound,
                                  Train::TrainSound::VolumeAt(engine->transform()->position(), kHornLoudness));
    }
}

void LevelCrossing::TurnBarriers() {
    const float target = closed_ ? 0.0f : kBarrierOpen;
    if (barrierAngle_ == target) return;
    barrierAngle_ = Math::MoveTowards(barrierAngle_, target, kBarrierSpeed * Time::fixedDeltaTime());
    for (const Ref<Transform>& arm : barriers)
        if (Transform* t = arm.get()) t->SetLocalRotation(Math::Euler(0.0f, 0.0f, barrierAngle_));
}
