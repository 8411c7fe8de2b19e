// HealthFloorCtrl: a floor slab of a storey. It is not hurt by the walls of its own storey
// resting on it, nor, on the ground storey, by the ground it lies on.
#pragma once

#include "damage/HealthSegmentCtrl.h"

class HealthFloorCtrl : public HealthSegmentCtrl {
public:
    void OnCollisionEnter(const Collision& collision) override;
};
