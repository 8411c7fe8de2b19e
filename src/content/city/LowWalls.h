// LowWalls: garden walls in front of the houses, along the back of the pavement of the
// street a house faces (the nearest one), with room left to the house. Each is a pre-cut
// prop: the first blast that reaches it shatters it into chunks that go one by one. A wall
// that would stand on a tree's, a prop's or a gun's spot is left out.
#pragma once

#include <vector>

#include <glm/glm.hpp>

struct CityLayout;

namespace LowWalls {
constexpr float height = 0.9f;     // metres
constexpr float thickness = 0.25f;

struct Wall {
    glm::vec2 from, to;  // its centre line on the ground, along x or z
};

std::vector<Wall> Plan(const CityLayout& city);
void Build(const CityLayout& city);
}  // namespace LowWalls
