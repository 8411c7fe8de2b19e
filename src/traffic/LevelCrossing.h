// LevelCrossing: where a street crosses a railway's line. It closes while a train runs within
// its reach along the line, and opens once the train has passed: the locomotive sounds its horn
// as it closes and the barriers come down across the street; its gates stop the cars that
// arrive meanwhile.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Train {
class RailwayCtrl;
}
class LevelCrossingGate;

class LevelCrossing : public Component {
public:
    static constexpr float kBarrierSpeed = 60.0f;  // degrees a second the barriers turn
    static constexpr float kBarrierOpen = 82.0f;   // degrees the barriers stand up when open
    static constexpr float kHornLoudness = 0.8f;

    Ref<Train::RailwayCtrl> railway;
    float along = 0.0f;   // metres along the line where the street crosses it
    float reach = 45.0f;  // metres along the line from which a train closes it
    std::vector<Ref<LevelCrossingGate>> gates;
    std::vector<Ref<Transform>> barriers;  // arms that turn down about their local x

    bool closed() const { return closed_; }
    void FixedUpdate() override;

private:
    void SetClosed(bool value);
    void TurnBarriers();

    bool closed_ = false;
    float barrierAngle_ = kBarrierOpen;
};
