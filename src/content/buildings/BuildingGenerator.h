// BuildingGenerator: assembles destructible buildings the way the building controllers expect
// them: a building root, one storey object per level, and below each storey its segments
// (floor tiles, wall piers and panels, glass panes, rooftop props), each with a kinematic body
// and a box collider, drawn with the shared building art. The storeys' preload runs as the
// generator's last act, so a built building is ready to be instantiated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

class BuildSlicedCtrl;
class GameObject;
struct Template;

enum class BuildingKind { House, Office, Tower, Hall, Warehouse, Reactor };

struct BuildingSpec {
    BuildingKind kind = BuildingKind::House;  // "house", "office", ... as KindName spells them
    float width = 10.0f;  // footprint along the building's x, metres
    float depth = 8.0f;   // footprint along its z, metres
    int storeys = 2;      // MinStoreys to MaxStoreys of its kind
    uint32_t seed = 0;    // picks the colour scheme and the shape of ruins
    bool ruins = false;   // starts collapsed
    int gasTanks = 0;     // halls: tanks along the front (−z) side, inside the footprint
};

const char* KindName(BuildingKind kind);
std::optional<BuildingKind> ParseKind(const std::string& name);
// The tallest storey count the kind may have, and the fewest.
int MinStoreys(BuildingKind kind);
int MaxStoreys(BuildingKind kind);
float StoreyHeight(BuildingKind kind);
// Height of the building's top (roofs and rooftop plant included), metres above its base.
float BuildingHeight(const BuildingSpec& plan);

// Height of the roof slab's top, where things stand on the roof, metres above the base.
float RoofHeight(const BuildingSpec& plan);

// Builds the building under `root` (which becomes the building root) and preloads it.
BuildSlicedCtrl* BuildBuilding(GameObject& root, const BuildingSpec& plan);
// A plinth under `root`: one storey ("Level0") of four concrete walls under a top slab, `size`
// metres (x, height, z) with its base at y = 0, that comes down like a building once two of its
// walls are gone. Preloaded; what is added to its storey later needs another PreloadBuilding.
BuildSlicedCtrl* BuildPlinth(GameObject& root, glm::vec3 size);
// Registers (or replaces) a template named `name` that builds `plan`.
const Template& RegisterBuildingTemplate(const std::string& name, const BuildingSpec& plan);

// Health of the segment kinds, as the tuning of blasts against buildings needs it: walls come
// loose from the faintest blast that reaches them, floors only close to the blast.
namespace SegmentHealth {
constexpr float wall = 55.0f;
constexpr float reactorWall = 90.0f;
constexpr float floor = 300.0f;
constexpr float prop = 80.0f;
constexpr float tank = 60.0f;
}  // namespace SegmentHealth
