// TrainParent: the root of a train template. When a copy is made it sets the locomotive and
// the carriages free as objects of their own, coupled only by their joints, and goes.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace Train {

class TrainParent : public Component {
public:
    // The vehicles it set free, front to back, for the railway that made the copy.
    std::vector<Ref<GameObject>> freed;

    void Awake() override;
    void UnparentAllChilds();
};

}  // namespace Train
