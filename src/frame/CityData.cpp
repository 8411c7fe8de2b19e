#include "frame/CityData.h"

std::array<CityData*, 2> CityDataHub::Array() {
    city_0.arrayIndex = 0;
    city_1.arrayIndex = 1;
    return {&city_0, &city_1};
}

CityData* CityDataHub::FindByName(const std::string& sceneName) {
    for (CityData* city : Array())
        if (city->name == sceneName) return city;
    return nullptr;
}
