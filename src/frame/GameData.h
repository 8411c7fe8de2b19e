// GameData: the process-wide data assets, loaded once from the content folder and kept for
// the life of the process (their run-time fields survive scene changes).
#pragma once

#include <map>
#include <string>

#include "frame/CityData.h"
#include "frame/Economy.h"
#include "frame/TemplateLists.h"
#include "frame/WeaponData.h"

// The tunables of one explosion (an entry of weapons.json's explosions), in world units and
// seconds.
struct ExplosionSettings {
    float radius = 0.0f;           // the sphere's final radius
    float startForce = 0.0f;       // the push at its surface at the start, falling to 0 at the end
    float sphereLifeTime = 0.0f;   // seconds the sphere grows for; the explosion then ends
    float craterSize = 0.0f;       // diameter of the bowl cut into the terrain; 0 cuts none
    float carterAlphaSize = 0.0f;  // diameter of the ground painted as crater, at least craterSize
};

// Build settings of the application.
struct BuildSettings {
    std::string packageId;  // the store's name for the application ("com.example.game")
    std::string rewardedAdUnitId;  // the ad unit the rewarded videos are asked for
    std::string privacyPolicyUrl;  // the privacy-policy web page (https)
    // The application's page in the device's store.
    std::string StoreAddress() const { return "market://details?id=" + packageId; }
};

struct GameData {
    WeaponDataHub weaponDataHub;
    CityDataHub cityDataHub;
    MaterialsVehicle materialsVehicle;
    SharedPages sharedPages;
    SharedPrefabs sharedPrefabs;
    SpaceGame::Prefabs gamePrefabs;
    SpaceMenu::Prefabs menuPrefabs;
    // Explosion tunables by name ("small", "medium", "large", "nuclear", "tsar").
    std::map<std::string, ExplosionSettings> explosions;
    BuildSettings settings;
    Economy economy;
    // The content folder these were read from; city builders read their layouts from it.
    std::string dataDir;

    static GameData& Ins();

    // Reads weapons.json, cities.json (and the city files it names), settings.json and economy.json
    // from `dataDir`.
    // On any problem nothing changes and `error` names the file, the key and the problem.
    static bool Load(const std::string& dataDir, std::string& error);
    // The same reading into `into`, throwing DataError.
    static void Read(const std::string& dataDir, GameData& into);
};
