// CityData: one city's scene name, camera limits and locked areas; CityDataHub: the cities that
// cities.json names.
#pragma once

#include <memory>
#include <string>
#include <vector>

class Sprite;

struct CityData {
    // A rectangle on the ground, in world X and Z. A value: copied, not shared.
    struct Area {
        bool isLocked = false;                     // locked areas: no craters while set
        float xMin = 0, xMax = 0, zMin = 0, zMax = 0;  // metres, min below max
    };

    int32_t arrayIndex = 0;  // run time: position in CityDataHub::Array
    std::string key;         // its key in cities.json ("city_0")
    std::string name;        // the city's scene name
    std::string file;        // the city file it was read from
    std::shared_ptr<Sprite> imgPreview;
    Area camLim;             // where the camera rig may move
    std::vector<Area> lockedAreas;  // no craters while locked
};

struct CityDataHub {
    // One city per key of cities.json, in the order of the keys, their numbers counted as
    // numbers (city_2 before city_10). Loading the data again makes them anew.
    std::vector<CityData> cities;

    // Every city in that order, setting each one's arrayIndex on the way.
    std::vector<CityData*> Array();
    // The city whose scene has this name, or null.
    CityData* FindByName(const std::string& sceneName);
    // The city read from this key of cities.json, or null.
    CityData* FindByKey(const std::string& key);
};
