#include "content/Content.h"

#include "content/art/GameArt.h"
#include "content/automation/GameAutomation.h"
#include "content/city/CityBuilder.h"
#include "content/effects/SegmentSmoke.h"
#include "content/scenes/TestRange.h"
#include "content/templates/BombTemplates.h"
#include "content/templates/NuclearTemplates.h"
#include "content/templates/WarheadTemplates.h"
#include "frame/GameData.h"

namespace {
// The pictures of the weapons are drawn by code, not named in the data.
void BindWeaponArt() {
    WeaponDataHub& hub = GameData::Ins().weaponDataHub;
    for (Enums::Weapon type : Enums::AllWeapons()) hub.Get(type).aim = GameArt::Aim(type);
}
}  // namespace

namespace Content {
void RegisterAll() {
    BindWeaponArt();
    RegisterWarheadTemplates();
    RegisterBombTemplates();
    RegisterNuclearTemplates();
    RegisterSegmentSmoke();
    RegisterTestRange();
    RegisterCityScenes();
    RegisterGameAutomation();
}
}  // namespace Content
