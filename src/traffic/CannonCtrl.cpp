/*
 * Awake turns the difficulty into a set of tiers, and Place puts each tier's guns on spots drawn
 * from the one spawnPos list, removing every spot it draws. Easier tiers draw first, so the
 * hardest goes short when spots run out: 12 spots on Hard with default counts give 5, 5 and 2
 * guns.
 */
#include "traffic/CannonCtrl.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "frame/Settings.h"

void CannonCtrl::Awake() {
    // A count of 0 becomes the default, so it can't mean "no guns"; a negative one does, as
    // Place's loop then doesn't run.
    for (int* count : {&easyCount, &mediumCount, &hardCount})
        if (*count == 0) *count = kDefaultCount;
    switch (Settings::difficulLevel) {
    case Enums::DifficultLevel::Sandbox:
        Destroy(gameObject());
        return;
    case Enums::DifficultLevel::Easy:
        Place(easyCount, amdEasyAsset);
        break;
    case Enums::DifficultLevel::Medium:
        Place(easyCount, amdEasyAsset);
        Place(mediumCount, amdMediumAsset);
        break;
    case Enums::DifficultLevel::Hard:
        Place(easyCount, amdEasyAsset);
        Place(mediumCount, amdMediumAsset);
        Place(hardCount, amdHardAsset);
        break;
    }
}

void CannonCtrl::Place(int count, const TemplateRef& asset) {
    const Template* gun = asset.get();
    for (int i = 0; i < count && !spawnPos.empty(); ++i) {
        const size_t index = static_cast<size_t>(Random::Range(0, static_cast<int>(spawnPos.size())));
        // A missing asset or spot still uses up its turn and its entry.
        if (gun && spawnPos[index]) Instantiate(*gun, spawnPos[index]->position(), Math::identity);
        spawnPos.erase(spawnPos.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CannonCtrl::CustomAction() {
    // Emptied first, so that running this again adds no duplicates.
    spawnPos.clear();
    std::vector<Transform*> open{transform()};
    while (!open.empty()) {
        Transform* t = open.front();
        open.erase(open.begin());
        spawnPos.emplace_back(t);
        open.insert(open.end(), t->children().begin(), t->children().end());
    }
}
