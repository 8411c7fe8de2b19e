// GameData: the process-wide data assets, loaded once from the content folder and kept for
// the life of the process (their run-time fields survive scene changes).
#pragma once

#include <string>

#include "frame/CityData.h"
#include "frame/TemplateLists.h"
#include "frame/WeaponData.h"

struct GameData {
    WeaponDataHub weaponDataHub;
    CityDataHub cityDataHub;
    MaterialsVehicle materialsVehicle;
    SharedPages sharedPages;
    SharedPrefabs sharedPrefabs;
    SpaceGame::Prefabs gamePrefabs;
    SpaceMenu::Prefabs menuPrefabs;

    static GameData& Ins();

    // Reads weapons.json and cities.json (and the city files it names) from `dataDir`.
    // On any problem nothing changes and `error` names the file, the key and the problem.
    static bool Load(const std::string& dataDir, std::string& error);
    // The same reading into `into`, throwing DataError.
    static void Read(const std::string& dataDir, GameData& into);
};
