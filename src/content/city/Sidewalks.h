// Sidewalks: the pavements along every street, as real objects: on each side a kerb at the
// carriageway's edge and a paved slab behind it, broken where another street crosses (the
// corners belong to the streets along x). Each run is a pre-cut prop that the slicer has cut
// into segments: the first blast that reaches it swaps it for them, and they go one by one.
#pragma once

#include <vector>

#include <glm/glm.hpp>

struct CityLayout;

namespace Sidewalks {
constexpr float width = 3.0f;        // metres of pavement beside each street, kerb included
constexpr float kerbWidth = 0.3f;    // metres
constexpr float kerbTop = 0.2f;      // metres above the street
constexpr float slabTop = 0.14f;
constexpr float depthBelow = 0.12f;  // how far both reach under the street's surface

// One run of kerb or slab: a box footprint on the ground.
struct Run {
    glm::vec2 min, max;  // world x and z
    bool kerb = false;
    bool alongZ = false;
};

// The runs along the city's streets, on land.
std::vector<Run> Plan(const CityLayout& city);
// Builds them, cut, under one "Sidewalks" object.
void Build(const CityLayout& city);
}  // namespace Sidewalks
