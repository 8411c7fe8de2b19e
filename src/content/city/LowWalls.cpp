#include "content/city/LowWalls.h"

#include <algorithm>
#include <cmath>

#include "content/buildings/BuildingArt.h"
#include "content/city/CityLayout.h"
#include "content/city/Sidewalks.h"
#include "content/fracture/FractureTools.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr float kFromPavement = 0.8f;  // metres between the pavement's back and the wall
constexpr float kToHouse = 1.5f;       // at least this much garden between the wall and the house
constexpr float kFarthest = 15.0f;     // a house farther back from its street gets no wall
constexpr float kOverhang = 1.0f;      // the wall runs this far past the house on either side
constexpr float kClear = 1.5f;         // from a tree, a prop or a gun spot

bool Clear(const CityLayout& city, const LowWalls::Wall& wall) {
    std::vector<glm::vec2> spots = city.trees;
    for (const CityLayout::GunSpot& gun : city.airDefence) spots.push_back(gun.position);
    for (const CityLayout::Prop& p : city.props) spots.push_back(p.position);
    for (glm::vec2 spot : spots)
        if (Math::DistanceToSegment(spot, wall.from, wall.to) < kClear) return false;
    return true;
}
}  // namespace

std::vector<LowWalls::Wall> LowWalls::Plan(const CityLayout& city) {
    std::vector<Wall> walls;
    for (const CityLayout::Building& b : city.buildings) {
        if (b.plan.kind != BuildingKind::House || b.plan.ruins) continue;
        const glm::vec2 lo = b.min(), hi = b.max();
        float bestGap = kFarthest;
        Wall best{};
        for (const CityLayout::Street& s : city.streets) {
            const bool alongZ = s.from.x == s.to.x;
            const int along = alongZ ? 1 : 0, across = 1 - along;
            // The street must run the whole length of the house.
            if (std::min(s.from[along], s.to[along]) > lo[along] - kOverhang ||
                std::max(s.from[along], s.to[along]) < hi[along] + kOverhang)
                continue;
            const float back = s.width * 0.5f + Sidewalks::width;  // the pavement's back, from the street's middle
            const float c = s.from[across];
            const float side = lo[across] > c ? 1.0f : -1.0f;
            const float houseEdge = side > 0.0f ? lo[across] : hi[across];
            const float gap = (houseEdge - c) * side - back;
            if (gap < kFromPavement + thickness + kToHouse || gap >= bestGap) continue;
            bestGap = gap;
            const float line = c + side * (back + kFromPavement + thickness * 0.5f);
            best.from[across] = best.to[across] = line;
            best.from[along] = lo[along] - kOverhang;
            best.to[along] = hi[along] + kOverhang;
        }
        if (bestGap < kFarthest && Clear(city, best)) walls.push_back(best);
    }
    return walls;
}

void LowWalls::Build(const CityLayout& city) {
    GameObject* root = GameObject::Create("LowWalls");
    root->SetActive(false);
    const MaterialPtr brick = BuildingArt::Plaster(glm::vec4(0.66f, 0.4f, 0.31f, 1.0f));
    for (const Wall& w : Plan(city)) {
        const float length = glm::distance(w.from, w.to);
        const glm::vec2 middle = (w.from + w.to) * 0.5f;
        GameObject* wall = GameObject::Create("lowwall", root->transform());
        wall->transform()->SetPosition({middle.x, city.groundY + height * 0.5f, middle.y});
        // Its face along the wall: local x along it, local z through it.
        if (w.from.x == w.to.x) wall->transform()->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        wall->transform()->SetLocalScale({length, height, thickness});
        wall->AddComponent<MeshFilter>(BuildingArt::Box());
        wall->AddComponent<MeshRenderer>(brick);
        wall->AddComponent<BoxCollider>();
        FlatCut cut;
        cut.face = {length, height};
        cut.thickness = thickness;
        cut.extraPoints = static_cast<int>(length / 1.5f);
        cut.health = 60.0f;
        FractureTools::PreCutFlat(*wall, "lowwall", cut);
    }
    root->SetActive(true);
}
