/*
 * Fills the weapon and city records with generated pictures, then calls each content module's
 * registration function in one fixed sequence. RegisterAll is the entry point, and its art step
 * writes into the hubs reached through GameData::Ins(), so those records must already exist when
 * it runs. A new module takes part only once its call is added to this list.
 */
#include "content/Content.h"

#include "content/art/GameArt.h"
#include "content/art/UiArt.h"
#include "content/automation/AirDefenceState.h"
#include "content/automation/FractureState.h"
#include "content/automation/GameAutomation.h"
#include "content/city/CityBuilder.h"
#include "content/city/RailwayBuilder.h"
#include "content/city/RoadTraffic.h"
#include "content/effects/SegmentSmoke.h"
#include "content/props/TreesAndTurbines.h"
#include "content/scenes/MenuScene.h"
#include "content/scenes/TestRange.h"
#include "content/templates/AirDefenceTemplates.h"
#include "content/templates/AntimatterTemplates.h"
#include "content/templates/BombTemplates.h"
#include "content/templates/CarTemplates.h"
#include "content/templates/LaserTemplates.h"
#include "content/templates/NuclearTemplates.h"
#include "content/templates/RainTemplates.h"
#include "content/templates/TrainTemplates.h"
#include "content/templates/WarheadTemplates.h"
#include "content/ui/Screens.h"
#include "frame/GameData.h"

namespace {
// The pictures of the weapons and the cities are drawn by code, not named in the data.
void BindArt() {
    WeaponDataHub& hub = GameData::Ins().weaponDataHub;
    for (Enums::Weapon type : Enums::AllWeapons()) {
        // Aim keeps the sprite it makes for each weapon, so binding a second time would hand out
        // the same reticle.
        hub.Get(type).aim = GameArt::Aim(type);
        hub.Get(type).icon = UiArt::WeaponIcon(type);
    }
    // The preview is picked by the city's own arrayIndex, not by its place in this loop, so that
    // index must be set beforehand.
    for (CityData* city : GameData::Ins().cityDataHub.Array()) city->imgPreview = UiArt::CityPreview(city->arrayIndex);
}
}  // namespace

namespace Content {
void RegisterAll() {
    BindArt();
    Screens::RegisterShared();
    Screens::RegisterGame();
    Screens::RegisterOffers();
    Screens::RegisterMenu();
    RegisterWarheadTemplates();
    RegisterBombTemplates();
    RegisterNuclearTemplates();
    RegisterLaserTemplates();
    RegisterRainTemplates();
    RegisterAntimatterTemplates();
    RegisterCarTemplates();
    TrainTemplates::RegisterEffects();
    RegisterAirDefenceTemplates();
    RegisterMenuScene();
    RegisterSegmentSmoke();
    RegisterTestRange();
    RegisterCityScenes();
    RegisterGameAutomation();
    RegisterTrafficState();
    RegisterTrainState();
    RegisterGreeneryState();
    RegisterAirDefenceState();
    RegisterFractureState();
}
}  // namespace Content
