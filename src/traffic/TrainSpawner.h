// TrainSpawner: the zone at one end of a railway's line. Every train vehicle that reaches it is
// removed, and when the last vehicle of the train still running arrives, the railway sends the
// next train. What is left of a vehicle that was hit (a wreck pushed along the line) is
// removed too, without a new train.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Train {

class RailwayCtrl;

class TrainSpawner : public Component {
public:
    Ref<RailwayCtrl> railwayCtrl;

    void OnTriggerEnter(Collider* other) override;
};

}  // namespace Train
