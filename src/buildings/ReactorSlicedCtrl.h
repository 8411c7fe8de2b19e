// ReactorSlicedCtrl: one of a pair of reactor buildings. The first storey to fall in either
// weakens both reactors, leaves only one reactor explosion, and unlocks the guarded area.
#pragma once

#include "buildings/BuildSlicedCtrl.h"

class ReactorSlicedCtrl : public BuildSlicedCtrl {
public:
    Ref<ReactorSlicedCtrl> oppositeReactor;  // content: the other reactor of the pair

    void BuildIntegrityCheck(BuildLevelCtrl* destroyedLevel) override;
};
