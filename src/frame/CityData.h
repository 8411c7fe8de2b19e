// CityData: one city's scene name, camera limits and locked areas; CityDataHub: the two cities.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

class Sprite;

struct CityData {
    // A rectangle on the ground, in world X and Z. A value: copied, not shared.
    struct Area {
        bool isLocked = false;
        float xMin = 0, xMax = 0, zMin = 0, zMax = 0;
    };

    int32_t arrayIndex = 0;  // run time: position in CityDataHub::Array
    std::string name;        // the city's scene name
    std::string file;        // the city file it was read from
    std::shared_ptr<Sprite> imgPreview;
    Area camLim;             // where the camera rig may move
    std::vector<Area> lockedAreas;  // no craters while locked
};

struct CityDataHub {
    CityData city_0, city_1;

    // city_0 then city_1, setting each one's arrayIndex on the way.
    std::array<CityData*, 2> Array();
    // The city whose scene has this name, or null.
    CityData* FindByName(const std::string& sceneName);
};
