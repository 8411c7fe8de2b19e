/*
 * Finds cities by linear search; the pointers handed out lead into the hub's own vector, so they
 * hold only until cities is replaced or changes size.
 */
#include "frame/CityData.h"

std::vector<CityData*> CityDataHub::Array() {
    std::vector<CityData*> all;
    for (CityData& city : cities) {
        city.arrayIndex = static_cast<int32_t>(all.size());
        all.push_back(&city);
    }
    return all;
}

CityData* CityDataHub::FindByName(const std::string& sceneName) {
    for (CityData& city : cities)
        if (city.name == sceneName) return &city;
    return nullptr;
}

CityData* CityDataHub::FindByKey(const std::string& key) {
    for (CityData& city : cities)
        if (city.key == key) return &city;
    return nullptr;
}
