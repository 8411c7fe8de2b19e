// BuildingArt: the few meshes and materials every building is drawn with. Segments are these
// shared meshes scaled by their transforms, and materials that differ only in colour or
// tiling, so that the renderer draws all walls of a city in a handful of instanced calls.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Mesh.h"
#include "engine/render/Material.h"

namespace BuildingArt {
// Unit shapes: a cube centred on the origin, a gable-roof prism (x −0.5..0.5, y 0..1,
// z −0.5..0.5, ridge along x), an upright cylinder (unit diameter, base at y = 0) and a dome
// (half of a unit-diameter sphere on y = 0).
MeshPtr Box();
MeshPtr Gable();
MeshPtr Tank();
MeshPtr Dome();

// One colour scheme of a building.
struct Palette {
    glm::vec4 wall;
    glm::vec4 trim;  // spandrels, lintels, piers of curtain walls
    glm::vec4 roof;
};
// A scheme for the kind of building ("house", "office", "tower", "hall", "warehouse",
// "reactor", "ruin"), picked by `seed`.
Palette PaletteFor(const char* kind, uint32_t seed);

// Materials, cached by colour (and tiling) so equal requests share one asset.
MaterialPtr Plaster(glm::vec4 color);   // rough painted wall
MaterialPtr Concrete(glm::vec4 color);  // slabs, stubs, rubble
MaterialPtr Concrete(glm::vec4 color, glm::vec2 tiles);  // the same, its texture repeated
MaterialPtr Cladding(glm::vec4 color);  // ribbed metal of halls and warehouses
MaterialPtr Glass();
MaterialPtr Metal(glm::vec4 color);     // tanks, cranes, rooftop plant
// Far buildings: a facade of windows repeated `tiles` times (bays, storeys).
MaterialPtr Facade(glm::vec4 color, glm::vec2 tiles);
// The sea, shown only on its side of the shore line z = shoreZ (larger z).
MaterialPtr Sea(float shoreZ);
}  // namespace BuildingArt
