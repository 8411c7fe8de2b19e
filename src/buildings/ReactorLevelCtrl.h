// ReactorLevelCtrl: a storey of a reactor building. Only walls still standing but broken free
// count towards its collapse (destroyed walls and floors do not), unless under a quarter of its
// walls are left in place; it collapses once.
#pragma once

#include "buildings/BuildLevelCtrl.h"

class ReactorSlicedCtrl;

class ReactorLevelCtrl : public BuildLevelCtrl {
public:
    Ref<ReactorSlicedCtrl> buildReactor;  // the reactor building on the parent object
    bool levelDestroyed = false;

    void Awake() override;
    void LevelIntegrityCheck() override;
};
