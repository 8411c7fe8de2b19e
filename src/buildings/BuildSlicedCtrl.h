// BuildSlicedCtrl: a destructible building, the root above its storeys. When a storey
// collapses, every storey at or above it falls too; when none is left the building is gone:
// it sets off its explosion, runs its action, pays the player and strips its root.
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class BuildLevelCtrl;

class BuildSlicedCtrl : public Component {
public:
    bool buildDestroyed = false;               // gone; content sets it for a building in ruins
    std::vector<Ref<BuildLevelCtrl>> levels;   // the storeys still standing, in tree order
    TemplateRef explosionPrefab;               // spawned where the building stood; may be empty
    std::function<void()> actOnDestroy;        // run when the building is gone; may be empty
    Ref<BuildSlicedCtrl> airCannon;            // brought down with any storey of this building

    // A building in ruins lies collapsed from its first frame.
    void Start() override;

    // Called by a storey right after it collapsed.
    virtual void BuildIntegrityCheck(BuildLevelCtrl* destroyedLevel);
    void BuildForceDestroy();
    void LaunchDestructionActions();
    void GiveMoney();
    void DropComponentsAndScripts();

    // Authoring: collects the storeys below and preloads each (run by the building generator).
    void PreloadBuilding();

private:
    void CollapseAll();
};
