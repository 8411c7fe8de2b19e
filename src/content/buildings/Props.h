// Props: street furniture and harbour gear (kiosks, billboards, benches, lamps, bus stops,
// containers, cranes). Each has one fixed receiver, its body, that blasts wear down until it vanishes
// in dust; it never falls on its own. Billboard faces and the glass of kiosks and bus stops
// are pre-cut: the first blast that reaches one swaps it for its fragments.
#pragma once

#include <cstdint>
#include <string>

class GameObject;

// Builds the prop of `kind` under `root`, standing on y = 0 and facing +z; `seed` picks colours.
void BuildProp(GameObject& root, const std::string& kind, uint32_t seed = 0);
