#include "content/city/CityLayouts.h"

#include <map>

#include "engine/DataFile.h"
#include "frame/CityData.h"

namespace {
// By city file: a content folder read again (the tests read several) brings its own layouts.
std::map<std::string, CityLayout>& layouts() {
    static std::map<std::string, CityLayout> byFile;
    return byFile;
}
}  // namespace

bool CityLayouts::LoadAll(const CityDataHub& hub, std::string& error) {
    try {
        for (const CityData& city : hub.cities) layouts()[city.file] = CityLayout::Read(city.file);
    } catch (const DataError& e) {
        error = e.what();
        return false;
    }
    return true;
}

const CityLayout& CityLayouts::Of(const CityData& city) {
    auto it = layouts().find(city.file);
    if (it == layouts().end()) it = layouts().emplace(city.file, CityLayout::Read(city.file)).first;
    return it->second;
}
