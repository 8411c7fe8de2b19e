// The reference lists of templates and materials the scenes use. Content fills them when it
// registers its templates.
#pragma once

#include <memory>
#include <vector>

#include "engine/Template.h"

class Material;

struct MaterialsVehicle {
    std::vector<std::shared_ptr<Material>> allColors;  // car body colours
};

struct SharedPages {
    TemplateRef pageMenuCtrl;
    TemplateRef pageGameCtrl;
};

struct SharedPrefabs {
    TemplateRef adMobCtrl;
    TemplateRef blur;
    TemplateRef backgroundCtrl;
    TemplateRef panelMap;
    TemplateRef panelMessageBox;
    TemplateRef panelRateUs;
    TemplateRef sceneLoad;
};

namespace SpaceGame {
struct Prefabs {
    TemplateRef panelPause;
    TemplateRef panelAddCoins;
    TemplateRef panelLuckyBox;
};
}  // namespace SpaceGame

namespace SpaceMenu {
struct Prefabs {
    TemplateRef background;
    TemplateRef panelWithdrawConsent;
    TemplateRef panelPolicy;
};
}  // namespace SpaceMenu
