// Props: street furniture and harbour gear (kiosks, billboards, benches, lamps, bus stops,
// containers, cranes). Each is one fixed receiver that blasts wear down until it vanishes
// in dust; it never falls on its own.
#pragma once

#include <cstdint>
#include <string>

class GameObject;

// Builds the prop of `kind` under `root`, standing on y = 0 and facing +z; `seed` picks colours.
void BuildProp(GameObject& root, const std::string& kind, uint32_t seed = 0);
