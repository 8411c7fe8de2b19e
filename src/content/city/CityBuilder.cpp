#include "content/city/CityBuilder.h"

#include "content/props/GroundDecals.h"
#include "content/props/TreesAndTurbines.h"
#include "content/templates/AirDefenceTemplates.h"
#include "engine/render/Terrain.h"

#include <algorithm>
#include <cmath>

#include "buildings/BuildCtrl.h"
#include "buildings/ReactorSlicedCtrl.h"
#include "buildings/ScannerAMD.h"
#include "engine/physics/Rigidbody.h"
#include "content/buildings/BuildingArt.h"
#include "content/buildings/CityDirectory.h"
#include "content/buildings/Props.h"
#include "content/city/CityLayouts.h"
#include "content/city/RoadTraffic.h"
#include "content/city/LowWalls.h"
#include "content/city/RailwayBuilder.h"
#include "content/city/RailwayPlan.h"
#include "content/city/Sidewalks.h"
#include "content/effects/RubbleSpawner.h"
#include "engine/DataFile.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Scenes.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "frame/CityData.h"
#include "frame/GameData.h"
#include "frame/Layers.h"
#include "traffic/WaterEndlessSquare.h"
#include "weapons/WeaponCtrl.h"

namespace {
constexpr float kSidewalk = Sidewalks::width;  // metres of pavement beside each street
constexpr float kHillClearance = 8.0f;  // metres of flat ground kept around buildings and streets
constexpr float kHillRamp = 25.0f;      // metres over which hills rise from that flat ground
constexpr float kSeaReach = 2000.0f;    // metres the sea spreads from the city's centre, past the far plane
constexpr float kSeaInland = 12.0f;     // metres inland of the quay that the ground water lies at sea level
constexpr float kRailClearance = 4.0f;  // metres of flat bed either side of the railway through a hill
constexpr float kRailRamp = 12.0f;      // metres over which a cutting's sides rise to the hill
constexpr float kFar = 1e9f;

// The ground-plane distance from each sample of a square grid to `line`, where it is below
// `reach` (kFar elsewhere). Each segment only visits the samples round it.
struct NearField {
    int res = 0;
    float origin = 0.0f, step = 1.0f;
    std::vector<float> distance;

    NearField(const Polyline& line, int resolution, float gridOrigin, float gridStep, float reach)
        : res(resolution), origin(gridOrigin), step(gridStep), distance(static_cast<size_t>(resolution * resolution), kFar) {
        const std::vector<glm::vec3>& pts = line.points();
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const glm::vec2 a(pts[i].x, pts[i].z), b(pts[i + 1].x, pts[i + 1].z);
            const glm::ivec2 lo = Cell(glm::min(a, b) - reach), hi = Cell(glm::max(a, b) + reach) + 1;
            for (int z = std::max(lo.y, 0); z <= std::min(hi.y, res - 1); ++z)
                for (int x = std::max(lo.x, 0); x <= std::min(hi.x, res - 1); ++x) {
                    const glm::vec2 p(origin + step * static_cast<float>(x), origin + step * static_cast<float>(z));
                    float& d = distance[static_cast<size_t>(z * res + x)];
                    d = std::min(d, Math::DistanceToSegment(p, a, b));
                }
        }
    }
    glm::ivec2 Cell(glm::vec2 p) const { return glm::ivec2(glm::floor((p - origin) / step)); }
    float At(int x, int z) const { return distance[static_cast<size_t>(z * res + x)]; }
};

// Distance from a point to the nearest street edge or building footprint (0 inside).
float DistanceToCity(const CityLayout& city, glm::vec2 p) {
    float d = 1e9f;
    for (const CityLayout::Street& s : city.streets)
        d = std::min(d, std::max(0.0f, Math::DistanceToSegment(p, s.from, s.to) - s.width * 0.5f - kSidewalk));
    for (const CityLayout::Building& b : city.buildings) d = std::min(d, Math::DistanceToBox(p, b.min(), b.max()));
    return d;
}

// `railway`: the distance to the railway's line, which hills are cut away from.
float GroundAt(const CityLayout& city, glm::vec2 p, float railway) {
    if (city.hasSea && p.y > city.shoreZ) {
        const float t = std::clamp((p.y - city.shoreZ) / 6.0f, 0.0f, 1.0f);  // the sea bed drops within 6 m
        return glm::mix(city.groundY, -city.seaDepth, t);
    }
    float hills = 0.0f;
    for (const CityLayout::Hill& h : city.hills) {
        const float t = 1.0f - glm::length(p - h.center) / h.radius;
        if (t > 0.0f) hills += h.height * t * t * (3.0f - 2.0f * t);
    }
    if (hills <= 0.0f) return city.groundY;
    const float clear = std::min(std::clamp((DistanceToCity(city, p) - kHillClearance) / kHillRamp, 0.0f, 1.0f),
                                 std::clamp((railway - kRailClearance) / kRailRamp, 0.0f, 1.0f));
    return city.groundY + hills * clear;
}

// The river's bed: flat in the middle, its banks rising to the plain; `d` is the distance to
// the river's centre line.
float RiverBedAt(const CityLayout::River& river, float d) {
    const float inner = river.width * 0.5f - 2.0f, outer = river.width * 0.5f + RailwayPlan::kBankRamp;
    const float t = std::clamp((d - inner) / (outer - inner), 0.0f, 1.0f);
    return -river.depth * (1.0f - t * t * (3.0f - 2.0f * t));
}

void ShapeTerrain(const CityLayout& city, const Polyline& railway, const Polyline& river, const TerrainSpec& ground,
                  TerrainData& data) {
    const int res = data.heightmapResolution();
    const float step = ground.size / static_cast<float>(res - 1), origin = -ground.size * 0.5f;
    const NearField railNear(railway, res, origin, step, kRailClearance + kRailRamp);
    const NearField riverNear(river, res, origin, step, city.river.width * 0.5f + RailwayPlan::kBankRamp);
    TerrainData::Grid2 heights(static_cast<size_t>(res), std::vector<float>(static_cast<size_t>(res)));
    for (int z = 0; z < res; ++z)
        for (int x = 0; x < res; ++x) {
            const glm::vec2 p(origin + step * static_cast<float>(x), origin + step * static_cast<float>(z));
            float h = GroundAt(city, p, railNear.At(x, z));
            if (const float d = riverNear.At(x, z); d < kFar) h = std::min(h, city.groundY + RiverBedAt(city.river, d));
            heights[static_cast<size_t>(z)][static_cast<size_t>(x)] = (h + ground.depthBelow) / ground.height;
        }
    data.SetHeights(0, 0, heights);

    // Paint: asphalt streets, paved pavements and building plots, sand under the sea and on the
    // river's banks, ballast along the railway, grass elsewhere.
    const int ares = data.alphamapWidth();
    const float texel = ground.size / static_cast<float>(ares);
    const NearField ballast(railway, ares, origin + texel * 0.5f, texel, RailwayPlan::kCorridor);
    const NearField banks(river, ares, origin + texel * 0.5f, texel, city.river.width * 0.5f + RailwayPlan::kBankRamp);
    TerrainData::Grid3 paint(static_cast<size_t>(ares),
                             std::vector<std::vector<float>>(static_cast<size_t>(ares), std::vector<float>(PaintLayer::Count, 0.0f)));
    for (int z = 0; z < ares; ++z)
        for (int x = 0; x < ares; ++x) {
            const glm::vec2 p(-ground.size * 0.5f + texel * (static_cast<float>(x) + 0.5f),
                              -ground.size * 0.5f + texel * (static_cast<float>(z) + 0.5f));
            int layer = PaintLayer::Grass;
            float street = 1e9f;
            for (const CityLayout::Street& s : city.streets)
                street = std::min(street, Math::DistanceToSegment(p, s.from, s.to) - s.width * 0.5f);
            const bool onAirfield = p.x >= city.airfield.x && p.x <= city.airfield.y && p.y >= city.airfield.z &&
                                    p.y <= city.airfield.w && city.airfield != glm::vec4(0.0f);
            if (street <= 0.0f || onAirfield) {
                layer = PaintLayer::Asphalt;
            } else if (street <= kSidewalk || (city.hasSea && p.y > city.shoreZ - 1.0f)) {
                layer = PaintLayer::Sand;
            } else {
                for (const CityLayout::Building& b : city.buildings)
                    if (Math::DistanceToBox(p, b.min(), b.max()) < 2.5f) layer = PaintLayer::Sand;
            }
            std::vector<float>& weights = paint[static_cast<size_t>(z)][static_cast<size_t>(x)];
            if (banks.At(x, z) < kFar) {
                weights[PaintLayer::Sand] = 1.0f;
            } else if (layer != PaintLayer::Asphalt && ballast.At(x, z) < kFar) {
                // Grey-brown stone, darker towards the rails.
                const float middle = 1.0f - ballast.At(x, z) / RailwayPlan::kCorridor;
                weights[PaintLayer::Asphalt] = 0.45f + 0.25f * middle;
                weights[PaintLayer::Sand] = 1.0f - weights[PaintLayer::Asphalt];
            } else {
                weights[static_cast<size_t>(layer)] = 1.0f;
            }
        }
    data.SetAlphamaps(0, 0, paint);
}

GameObject* Box(const char* name, Transform* parent, glm::vec3 center, glm::vec3 size, const MaterialPtr& material,
                bool solid) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->SetPosition(center);
    o->transform()->SetLocalScale(size);
    o->AddComponent<MeshFilter>(BuildingArt::Box());
    o->AddComponent<MeshRenderer>(material);
    if (solid) {
        o->SetLayer(LayersInt::ground);
        o->AddComponent<BoxCollider>();
    }
    return o;
}

// Dashed centre lines: drawn only, in one instanced batch; a dash over a crater goes.
void StreetMarkings(const CityLayout& city, Terrain* terrain) {
    GameObject* markings = GameObject::Create("StreetMarkings");
    markings->AddComponent<GroundDecals>()->terrain = terrain;
    const MaterialPtr paint = BuildingArt::Metal(glm::vec4(0.92f, 0.92f, 0.85f, 1.0f));
    for (const CityLayout::Street& s : city.streets) {
        const glm::vec2 d = s.to - s.from;
        const float length = glm::length(d);
        if (length < 1.0f) continue;
        const glm::vec2 dir = d / length;
        const float yaw = std::atan2(dir.x, dir.y);
        for (float t = 4.0f; t + 3.0f < length - 4.0f; t += 9.0f) {
            const glm::vec2 c = s.from + dir * (t + 1.5f);
            GameObject* dash = Box("Dash", markings->transform(), {c.x, city.groundY + 0.03f, c.y}, {0.25f, 0.02f, 3.0f}, paint, false);
            dash->transform()->SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        }
    }
}

// A far building's stand-in: one box with a window facade, a roof cap and a collider.
BuildCtrl* Proxy(const CityLayout::Building& b, const std::string& templateName, glm::vec3 base, glm::quat rotation) {
    const float height = BuildingHeight(b.plan);
    const BuildingArt::Palette palette = BuildingArt::PaletteFor(KindName(b.plan.kind), b.plan.seed);
    GameObject* root = GameObject::Create("Proxy." + b.name);
    root->SetActive(false);
    root->transform()->SetPosition(base);
    root->transform()->SetRotation(rotation);
    auto* box = root->AddComponent<BoxCollider>();
    box->SetSize({b.plan.width, height, b.plan.depth});
    box->SetCenter({0.0f, height * 0.5f, 0.0f});
    const glm::vec2 tiles(std::max(1.0f, std::round(b.plan.width / 3.6f)), static_cast<float>(b.plan.storeys));
    GameObject* body = GameObject::Create("Body", root->transform());
    body->transform()->SetLocalPosition({0.0f, (height - 0.3f) * 0.5f, 0.0f});
    body->transform()->SetLocalScale({b.plan.width, height - 0.3f, b.plan.depth});
    body->AddComponent<MeshFilter>(BuildingArt::Box());
    body->AddComponent<MeshRenderer>(BuildingArt::Facade(palette.wall, tiles));
    GameObject* cap = GameObject::Create("Roof", root->transform());
    cap->transform()->SetLocalPosition({0.0f, height - 0.15f, 0.0f});
    cap->transform()->SetLocalScale({b.plan.width, 0.3f, b.plan.depth});
    cap->AddComponent<MeshFilter>(BuildingArt::Box());
    cap->AddComponent<MeshRenderer>(BuildingArt::Concrete(palette.roof));
    auto* proxy = root->AddComponent<BuildCtrl>();
    proxy->buildSlicedPrefab = {TemplateRef(templateName)};
    root->SetActive(true);
    return proxy;
}

// A tree spot clear of the carriageways, the railway, the river and the buildings (a row of
// spots may cross a street).
bool TreeRoom(const CityLayout& city, const Polyline& railway, const Polyline& river, glm::vec2 p) {
    for (const CityLayout::Street& s : city.streets)
        if (Math::DistanceToSegment(p, s.from, s.to) < s.width * 0.5f + 1.0f) return false;
    if (railway.DistanceTo({p.x, 0.0f, p.y}) < RailwayPlan::kCorridor + 2.0f) return false;
    if (river.DistanceTo({p.x, 0.0f, p.y}) < city.river.width * 0.5f + RailwayPlan::kBankRamp) return false;
    for (const CityLayout::Building& b : city.buildings)
        if (Math::DistanceToBox(p, b.min(), b.max()) < 2.0f) return false;
    return true;
}

// The river's water, below the banks: one water surface, kept to the river's side of a line
// along its near bank, which the ground hides everywhere but over the river's bed (and a crater
// beside it). What sinks to its bed is removed.
void BuildRiver(const CityLayout& city, const Polyline& river) {
    const std::vector<glm::vec3>& pts = river.points();
    const glm::vec3 first = pts.front(), last = pts.back();
    const glm::vec3 middle = (first + last) * 0.5f;
    // The line runs along the river: its normal points away from the city's middle.
    glm::vec2 normal = glm::normalize(glm::vec2(last.z - first.z, first.x - last.x));
    if (glm::dot(normal, glm::vec2(middle.x, middle.z)) < 0.0f) normal = -normal;
    float from = 1e9f, reach = 0.0f;
    for (const glm::vec3& p : pts) {
        from = std::min(from, glm::dot(normal, glm::vec2(p.x, p.z)));
        reach = std::max(reach, glm::length(glm::vec2(p.x - middle.x, p.z - middle.z)));
    }
    from -= city.river.width * 0.5f + RailwayPlan::kBankRamp;
    const float surface = city.groundY - city.river.depth / 3.0f;
    GameObject* water = GameObject::Create("River");
    water->SetActive(false);
    water->transform()->SetPosition({middle.x, surface / 4.0f, middle.z});  // the surface lies at 4 × y
    auto* square = water->AddComponent<WaterEndlessSquare>();
    square->squareWidth = 2.0f * reach + city.river.width * 4.0f;
    square->outerSquareResolution = 20.0f;
    square->seaMat = BuildingArt::Sea(0.0f);
    square->seaMat->SetVector("_SeaFrom", glm::vec4(normal.x, normal.y, from, 0.0f));
    square->seaMat->SetFloat("_WaveScale", 0.08f);
    water->SetActive(true);
    const float bed = city.groundY - city.river.depth;
    for (size_t i = 0; i + 1 < pts.size(); i += 10) {
        const glm::vec3 a = pts[i], b = pts[std::min(i + 10, pts.size() - 1)];
        const float half = city.river.width * 0.5f;
        BuildDebrisCatcher({std::min(a.x, b.x) - half, bed - 1.5f, std::min(a.z, b.z) - half},
                           {std::max(a.x, b.x) + half, bed + 0.6f, std::max(a.z, b.z) + half});
    }
}

// A building that may carry a gun on its roof gets a scanner over the roof: in its first
// seconds it finds the marker of the gun's plinth there, and from then on any storey the
// building loses brings the plinth, and so the gun, down with it.
void GunScanner(BuildSlicedCtrl& building, const BuildingSpec& plan) {
    constexpr float kReach = 4.0f;  // metres above the roof
    GameObject* scanner = GameObject::Create("ScannerAMD", building.transform());
    scanner->SetActive(false);
    scanner->transform()->SetLocalPosition({0.0f, RoofHeight(plan) + kReach * 0.5f, 0.0f});
    auto* volume = scanner->AddComponent<BoxCollider>();
    volume->SetSize({plan.width, kReach, plan.depth});
    volume->SetIsTrigger(true);
    auto* body = scanner->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    scanner->AddComponent<ScannerAMD>()->build = &building;
    scanner->SetActive(true);
}

// Aircraft parked in a row along the middle of the airfield, noses all one way, a wingspan and
// a half apart.
void ParkAircraft(const CityLayout& city, const GameSceneFrame& frame) {
    constexpr float kSpacing = 40.0f;    // metres between parked aircraft
    constexpr float kStandHeight = 1.8f;  // the engines' and the fuselage's underside rest on the ground
    const Template* aircraft = TemplateRef("ParkedAircraft").get();
    if (city.airfield == glm::vec4(0.0f) || !aircraft) return;
    const float length = city.airfield.y - city.airfield.x, z = (city.airfield.z + city.airfield.w) * 0.5f;
    const int count = static_cast<int>(length / kSpacing);
    for (int i = 0; i < count; ++i) {
        const float x = city.airfield.x + (length - static_cast<float>(count - 1) * kSpacing) * 0.5f + static_cast<float>(i) * kSpacing;
        Instantiate(*aircraft, {x, frame.GroundHeight(x, z) + kStandHeight, z}, glm::quat(1, 0, 0, 0));
    }
}

glm::quat Yaw(int degrees) { return glm::angleAxis(glm::radians(static_cast<float>(degrees)), glm::vec3(0, 1, 0)); }
}  // namespace

BuiltCity BuildCity(CityData& data, const CityLayout& city) {
    TerrainSpec ground;
    // The samples keep the spacing they have on the standard 600-unit terrain (about 2.3 units
    // between heights, 1.2 between paint texels), whatever the city's size.
    const float scale = city.terrainSize / 600.0f;
    ground.size = city.terrainSize;
    ground.horizonLevel = city.groundY;
    ground.heightResolution = static_cast<int>(std::round(256.0f * scale)) + 1;
    ground.alphaResolution = static_cast<int>(std::round(512.0f * scale));
    const RailwayPlan railway = city.railway.present() ? PlanRailway(city) : RailwayPlan{};
    const Polyline river = city.river.present() ? RiverLine(city.river) : Polyline{};
    ground.shape = [&](TerrainData& terrain) { ShapeTerrain(city, railway.centre, river, ground, terrain); };
    BuiltCity built;
    built.frame = BuildGameSceneFrame(data, ground, {city.camStart.x, city.groundY, city.camStart.y},
                                      city.camHeight - city.groundY, city.camPitch);

    if (city.hasSea) {
        GameObject* sea = GameObject::Create("Sea");
        sea->SetActive(false);
        sea->transform()->SetPosition({city.seaCenter.x, 0.0f, city.seaCenter.y});  // the surface lies at 4 × y: keep 0
        auto* water = sea->AddComponent<WaterEndlessSquare>();
        // Wide enough to reach the horizon, and kept to the sea's side of the shore, so that
        // only a crater close to the quay fills with sea water.
        water->squareWidth = 2.0f * (kSeaReach + glm::length(city.seaCenter));
        water->outerSquareResolution = 50.0f;
        water->seaMat = BuildingArt::Sea(city.shoreZ - kSeaInland);
        sea->SetActive(true);
        // The quay: a concrete edge from the sea bed to just above the street.
        const float h = city.groundY + city.seaDepth + 0.3f;
        Box("Quay", nullptr, {0.0f, city.groundY + 0.3f - h * 0.5f, city.shoreZ + 0.6f}, {city.terrainSize, h, 1.2f},
            BuildingArt::Concrete(glm::vec4(0.62f, 0.6f, 0.56f, 1.0f)), true);
    }
    built.frame.weapons->planeHeight = static_cast<int32_t>(city.planeHeight);
    StreetMarkings(city, built.frame.terrain);
    Sidewalks::Build(city);
    LowWalls::Build(city);
    RubbleSpawner::AddToScene();

    GameObject* directoryObject = GameObject::Create("CityDirectory");
    built.directory = directoryObject->AddComponent<CityDirectory>();
    ReactorSlicedCtrl* firstReactor = nullptr;
    std::string firstReactorPair;
    for (const CityLayout::Building& b : city.buildings) {
        const std::string templateName = data.name + "." + b.name;
        const Template& original = RegisterBuildingTemplate(templateName, b.plan);
        const glm::vec3 base(b.position.x, city.groundY, b.position.y);
        CityDirectory::Entry entry{b.name, b.position, b.plan.ruins ? 0 : b.plan.storeys, nullptr, nullptr, b.min(), b.max()};
        if (b.proxy) {
            entry.proxy = Proxy(b, templateName, base, Yaw(b.rotation));
        } else {
            GameObject* building = Instantiate(original, base, Yaw(b.rotation));
            entry.building = building->GetComponent<BuildSlicedCtrl>();
            if (auto* reactor = building->GetComponent<ReactorSlicedCtrl>()) {
                if (firstReactor && firstReactorPair == b.name) {
                    reactor->oppositeReactor = firstReactor;
                    firstReactor->oppositeReactor = reactor;
                } else {
                    firstReactor = reactor;
                    firstReactorPair = b.pair;
                }
            }
        }
        built.directory->entries.push_back(std::move(entry));
    }

    uint32_t seed = 0;
    for (const CityLayout::Prop& p : city.props) {
        GameObject* prop = GameObject::Create(p.kind);
        prop->SetActive(false);
        prop->transform()->SetPosition({p.position.x, city.groundY, p.position.y});
        prop->transform()->SetRotation(Yaw(p.rotation));
        BuildProp(*prop, p.kind, seed++);
        prop->SetActive(true);
    }
    std::vector<glm::vec2> busStops;
    for (const CityLayout::Prop& p : city.props)
        if (p.kind == "busstop") busStops.push_back(p.position);
    RoadPlan roads = PlanRoadTraffic(city.streets, kLaneMetresPerCar, busStops);
    // No car starts on the railway: a train might be passing.
    std::erase_if(roads.cars, [&railway](const RoadPlan::Car& car) {
        return railway.centre.DistanceTo({car.position.x, 0.0f, car.position.y}) < RailwayPlan::kCorridor + 6.0f;
    });
    PlaceRoadTraffic(roads, city.groundY);
    if (city.railway.present()) BuildRailway(data.name, city, railway, built.frame.terrain);
    if (city.river.present()) BuildRiver(city, river);
    GameObject::Create("Greenery")->AddComponent<Greenery>();
    for (size_t i = 0; i < city.trees.size(); ++i)
        if (const glm::vec2 p = city.trees[i]; TreeRoom(city, railway.centre, river, p))
            BuildTree({p.x, built.frame.GroundHeight(p.x, p.y), p.y}, static_cast<uint32_t>(i));
    for (glm::vec2 p : city.windTurbines) BuildWindGenerator({p.x, built.frame.GroundHeight(p.x, p.y), p.y});
    ParkAircraft(city, built.frame);
    // What sinks into the sea or falls off the world is removed.
    const float half = city.terrainSize * 0.5f;
    if (city.hasSea) BuildDebrisCatcher({-half, -city.seaDepth - 4.0f, city.shoreZ + 3.0f}, {half, -city.seaDepth + 1.0f, half});
    BuildDebrisCatcher({-half - 200.0f, -90.0f, -half - 200.0f}, {half + 200.0f, -60.0f, half + 200.0f});

    std::vector<glm::vec3> gunSpots;
    for (const CityLayout::GunSpot& spot : city.airDefence) {
        const glm::vec2 p = spot.position;
        if (spot.roof.empty()) {
            gunSpots.emplace_back(p.x, built.frame.GroundHeight(p.x, p.y), p.y);
            continue;
        }
        const CityLayout::Building& host = *city.FindBuilding(spot.roof);
        gunSpots.emplace_back(p.x, city.groundY + RoofHeight(host.plan), p.y);
        if (const CityDirectory::Entry* entry = built.directory->Find(spot.roof); entry && entry->building)
            GunScanner(*entry->building, host.plan);
    }
    AirDefenceContent::BuildCannonSpawner(gunSpots);
    return built;
}

void RegisterCityScenes() {
    for (CityData* city : GameData::Ins().cityDataHub.Array()) {
        const std::string name = city->name;
        Scenes::Register(name, [name] {
            GameData& data = GameData::Ins();
            CityData* cityData = data.cityDataHub.FindByName(name);
            if (!cityData) return;
            try {
                BuildCity(*cityData, CityLayouts::Of(*cityData));
            } catch (const DataError& e) {
                Debug::LogError(e.what());
                BuildGameSceneFrame(*cityData, TerrainSpec{}, {0.0f, 0.0f, 0.0f}, 100.0f);
            }
        });
    }
}
