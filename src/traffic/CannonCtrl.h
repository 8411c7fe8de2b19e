// CannonCtrl: places a city's air-defence guns when the game scene starts. Each difficulty adds
// its tier's guns to those of the easier ones, each on a free spot picked at random; Sandbox
// has none.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class CannonCtrl : public Component {
public:
    static constexpr int kDefaultCount = 5;  // guns of a tier left at 0

    int easyCount = 0;
    int mediumCount = 0;
    int hardCount = 0;
    TemplateRef amdEasyAsset;
    TemplateRef amdMediumAsset;
    TemplateRef amdHardAsset;
    std::vector<Ref<Transform>> spawnPos;  // free spots; each carries at most one gun

    void Awake() override;

    // Authoring: the spots are the spawner itself and every object below it.
    void CustomAction();

private:
    void Place(int count, const TemplateRef& asset);
};
