// LevelCrossingGate: a trigger zone over one lane just before a level crossing, which road
// traffic treats as a stop. A car that arrives while the crossing is closed stops here, and so
// does one whose way out on the far side is blocked by a car standing there, so that no car is
// left standing on the rails; it drives on, in the order the cars came, once the crossing is
// open and its way out clear. A car that something else sets off while it must wait is held
// again.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class CarTrigger;
class LevelCrossing;

class LevelCrossingGate : public Component {
public:
    // Metres before the gate's middle (along the lane) within which a car counts as past it.
    static constexpr float kPassed = 1.0f;

    Ref<LevelCrossing> crossing;
    glm::vec3 exitPoint{0.0f};  // on the lane just past the rails
    float exitRadius = 2.5f;    // metres round it a standing car blocks the way out
    std::vector<Ref<CarTrigger>> waitingCars;  // in arrival order

    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;

    // Whether a car at the gate must wait now.
    bool MustWait() const;
    bool ExitBlocked() const;

private:
    void Tend(Collider* other);
};
