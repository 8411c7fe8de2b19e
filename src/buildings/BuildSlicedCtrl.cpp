/*
 * Spreads the fall of one storey through the building and settles what follows. A storey takes
 * itself out of levels as it collapses, and an empty levels is what tells this code that the
 * building is gone. BuildIntegrityCheck and BuildForceDestroy both check buildDestroyed first, so
 * the closing actions are not repeated.
 */
#include "buildings/BuildSlicedCtrl.h"

#include "buildings/BuildLevelCtrl.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "frame/GameData.h"
#include "frame/SceneGameCtrl.h"

void BuildSlicedCtrl::Start() {
    if (!buildDestroyed) return;
    // buildDestroyed is already true here, so the storeys fall without dust, and no explosion,
    // action or reward follows.
    CollapseAll();
    if (levels.empty()) DropComponentsAndScripts();
}

void BuildSlicedCtrl::CollapseAll() {
    const std::vector<Ref<BuildLevelCtrl>> standing = levels;  // each collapse edits `levels`
    for (const Ref<BuildLevelCtrl>& level : standing)
        if (level) level->LaunchDestruction();
}

void BuildSlicedCtrl::BuildIntegrityCheck(BuildLevelCtrl* destroyedLevel) {
    if (buildDestroyed) return;
    std::vector<Ref<BuildLevelCtrl>> falling{Ref<BuildLevelCtrl>(destroyedLevel)};
    // Gathered before any of them falls, since a collapse erases from levels. If storey 1 of 0 to
    // 3 goes, 2 and 3 follow and 0 stays.
    for (const Ref<BuildLevelCtrl>& level : levels)
        if (level && level->levelIndex >= destroyedLevel->levelIndex) falling.push_back(level);
    for (const Ref<BuildLevelCtrl>& level : falling)
        if (level) level->LaunchDestruction();
    if (levels.empty()) LaunchDestructionActions();
    // Runs for any fallen storey, not just the last. BuildForceDestroy does not pass the call on,
    // so two buildings linked to each other cannot loop.
    if (BuildSlicedCtrl* other = airCannon.get()) other->BuildForceDestroy();
}

void BuildSlicedCtrl::BuildForceDestroy() {
    if (buildDestroyed) return;
    CollapseAll();
    if (levels.empty()) LaunchDestructionActions();
}

void BuildSlicedCtrl::LaunchDestructionActions() {
    // Set before the explosion and the action, so a collapse they report back returns early.
    buildDestroyed = true;
    if (const Template* explosion = explosionPrefab.get())
        Instantiate(*explosion, transform()->position(), glm::quat(1, 0, 0, 0));
    if (actOnDestroy) actOnDestroy();
    GiveMoney();
    DropComponentsAndScripts();
}

void BuildSlicedCtrl::GiveMoney() {
    // Nothing is paid while nothing shows the reward (no game page with its balance panel).
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (!scene || !scene->onRewardPaid.HasSubscribers()) return;
    const Economy& economy = GameData::Ins().economy;
    int coins = 0;
    if (Random::Range(0, economy.buildingCoinsOneIn) == 1)
        coins = Random::Range(economy.buildingCoins.min, economy.buildingCoins.max + 1);
    // The upper bound is exclusive, so the + 1 lets max itself come up.
    const int stars = Random::Range(economy.buildingStars.min, economy.buildingStars.max + 1);
    scene->PayReward(coins, stars);
}

void BuildSlicedCtrl::DropComponentsAndScripts() {
    for (const auto& component : gameObject()->components())
        if (!dynamic_cast<Transform*>(component.get())) Destroy(component.get());
}

void BuildSlicedCtrl::PreloadBuilding() {
    levels.clear();
    for (BuildLevelCtrl* level : gameObject()->GetComponentsInChildren<BuildLevelCtrl>(true)) {
        levels.emplace_back(level);
        level->PreloadLevel();
    }
}
