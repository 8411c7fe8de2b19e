// CityLayouts: the layout of each city, read from its city file once and kept for the scene
// builders. The game reads and checks every city with the rest of the content data before it
// touches the saves, so a bad city file stops it at the start with one message instead of
// leaving an empty field where the city should stand.
#pragma once

#include <string>

#include "content/city/CityLayout.h"

struct CityData;
struct CityDataHub;

class CityLayouts {
public:
    // Reads the layout of every city of `hub`; false with `error` naming the file, the key and
    // the problem.
    static bool LoadAll(const CityDataHub& hub, std::string& error);
    // The layout of `city`, read now if it has not been; throws DataError.
    static const CityLayout& Of(const CityData& city);
};
