// BuildLevelCtrl: one storey of a destructible building. Its segments report when they come
// loose; it decides whether the storey has collapsed (too many broken walls, or a loose
// floor), then frees every segment, times out its glass and tells its building.
#pragma once

#include <vector>

#include "damage/IBuildLevel.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class BuildSlicedCtrl;
class HealthFloorCtrl;
class HealthGlassCtrl;
class HealthWallCtrl;
class Rigidbody;

class BuildLevelCtrl : public Component, public IBuildLevel {
public:
    Ref<BuildSlicedCtrl> build;                // the owning building (the parent object)
    std::vector<Ref<Rigidbody>> allRigidbodies;  // every segment's body
    int levelIndex = 0;                        // content: height index, 0 = ground storey
    int maxBrokenSections = 1;                 // content: broken walls that bring the storey down
    std::vector<Ref<HealthWallCtrl>> walls;
    std::vector<Ref<HealthFloorCtrl>> floors;
    std::vector<Ref<HealthGlassCtrl>> glasses;
    bool isLevelDestroyed = false;             // kept for content; nothing reads it

    // Asked by a segment each time it comes loose or is pushed.
    void LevelIntegrityCheck() override;
    void LaunchDestruction();
    // The dust a collapsing storey raises at its building's foot (LingeringSmoke).
    void RaiseDust();
    bool IsWallsDestroyed() const;
    bool IsFloorDestroyed() const;

    // Authoring: links the segments below this storey to it (run by the building generator).
    void PreloadLevel();
};
