// CityBuilder: turns a city's layout into its game scene: the scene frame on shaped terrain
// (plain, hills, shore and sea bed, painted streets and pavements), the sea, the quay, street
// markings, every building (or its far stand-in), the reactor pair's links, the props, and
// the directory of buildings that the state keys read.
#pragma once

#include <string>

#include "content/city/CityLayout.h"
#include "content/scenes/GameSceneFrame.h"

class CityDirectory;
struct CityData;

struct BuiltCity {
    GameSceneFrame frame;
    CityDirectory* directory = nullptr;
};

// Builds `layout` into the running world as the scene of `data`.
BuiltCity BuildCity(CityData& data, const CityLayout& layout);
// Registers one scene per city of the data hub, named after the city. The game has read and
// checked every layout before it starts (CityLayouts::LoadAll); a city whose layout fails to
// read only here logs the one message naming the file and the building, and the scene holds
// only the bare frame.
void RegisterCityScenes();
