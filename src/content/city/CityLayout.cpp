/*
 * Reads one city file section by section into a CityLayout, checking values as they come in; the
 * first problem found ends the reading through Fail. The order of the sections matters, because
 * later ones are measured against earlier ones: heights against planeHeight and the ground,
 * positions against the terrain's half size, props and the airfield against the buildings, gun
 * spots against streets and buildings. Trees are planted once the things they must avoid are
 * known, and the railway is judged last against the whole layout. In the vec2 values here, y holds
 * world z.
 */
#include "content/city/CityLayout.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/city/RailwayPlan.h"
#include "content/templates/AirDefenceTemplates.h"
#include "engine/DataFile.h"
#include "engine/Math.h"
#include "weapons/PageGameCtrl.h"

namespace {
// Applied to building and prop footprints and to the railway's points. On a 600 m terrain half is
// 300, so these must stay within -290 to 290 on x and z.
constexpr float kEdgeMargin = 10.0f;  // metres kept clear at the terrain's edge
// Used between two buildings and between a ground gun and a building. Props and the airfield are
// tested with 0 instead, so they may touch a wall.
constexpr float kApart = 0.5f;        // metres between neighbouring footprints

// The range applies only to a value the file gives; the fallback is returned as it is. A sea
// without a depth, for instance, gets 8.
float Opt(const DataNode& node, const char* key, float fallback, double min = -1e9, double max = 1e9) {
    return node.Has(key) ? node[key].Float(min, max) : fallback;
}

// Most of each kind a city may hold; far above what a city needs, low enough that a
// mistyped file cannot make the game build for minutes.
constexpr size_t kMaxHills = 50, kMaxStreets = 300, kMaxBuildings = 500, kMaxProps = 3000, kMaxRailPoints = 100,
                 kMaxRiverPoints = 100, kMaxGuns = 50, kMaxTrees = 5000, kMaxParks = 50, kMaxTurbines = 100,
                 kMaxLockedAreas = 100;

// A distance along x or z from the centre, on the terrain (which spans -half to half).
float OnTerrain(const DataNode& node, float half) { return node.Float(-half, half); }

// A pair in the file is x then z, so the second number lands in the vector's y. A list of any
// other length is refused before its items are read.
glm::vec2 Point(const DataNode& node, float half) {
    const std::vector<DataNode> xy = node.Array();
    if (xy.size() != 2) node.Fail("must be [x, z]");
    return {OnTerrain(xy[0], half), OnTerrain(xy[1], half)};
}

// A missing key gives an empty list, not an error, which suits optional lists such as trees.
// Callers that need points, the river and the railway, check the count themselves.
std::vector<glm::vec2> Points(const DataNode& parent, const char* key, float half, size_t maxItems) {
    std::vector<glm::vec2> points;
    if (parent.Has(key))
        for (const DataNode& p : parent[key].Array(maxItems)) points.push_back(Point(p, half));
    return points;
}

// The camera limits and the locked areas, which the game's data reads, must lie on this
// city's terrain too.
void CheckAreasOnTerrain(const DataNode& root, float half) {
    // The camera limits have the same four keys as a locked area, so they join the list and one
    // loop checks both. The values are only checked here, not stored in the layout.
    std::vector<DataNode> areas = root["lockedAreas"].Array(kMaxLockedAreas);
    areas.push_back(root["camLim"]);
    for (const DataNode& area : areas)
        for (const char* key : {"xMin", "xMax", "zMin", "zMax"}) OnTerrain(area[key], half);
}

// The range alone would let 45 through, so the remainder is checked too. A full turn written as
// 360 is refused by the range, and a missing key means 0. HalfExtent relies on the result being a
// quarter turn.
int Rotation(const DataNode& node) {
    if (!node.Has("rotation")) return 0;
    const int r = node["rotation"].Int(0, 270);
    if (r % 90 != 0) node["rotation"].Fail("must be 0, 90, 180 or 270");
    return r;
}

// Two rectangles clash only if they come closer than `apart` on both axes. The comparison is
// strict: with 0.5 apart, a footprint ending at 10 accepts a neighbour starting at 10.5 and
// refuses one starting at 10.4.
bool Overlap(glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax, float apart) {
    return aMin.x < bMax.x + apart && bMin.x < aMax.x + apart && aMin.y < bMax.y + apart && bMin.y < aMax.y + apart;
}

// A quarter turn swaps width and depth, so a 20 by 10 footprint at 90 degrees reaches 5 along x
// and 10 along z. Other angles would need a real rotation.
glm::vec2 HalfExtent(glm::vec2 size, int rotation) { return rotation % 180 == 0 ? size * 0.5f : glm::vec2(size.y, size.x) * 0.5f; }
}  // namespace

// The corners are worked out afresh on each call from position, plan size and rotation, so those
// must be set before min() or max() is asked for.
glm::vec2 CityLayout::Building::min() const { return position - HalfExtent({plan.width, plan.depth}, rotation); }
glm::vec2 CityLayout::Building::max() const { return position + HalfExtent({plan.width, plan.depth}, rotation); }

// x and y are the footprint and z is the height, unlike world axes. An unknown kind returns zeros,
// and Read takes a zero x as the sign of that, so a new entry needs a footprint above 0.
glm::vec3 PropSize(const std::string& kind) {
    static const std::map<std::string, glm::vec3> sizes = {
        {"kiosk", {3.0f, 2.4f, 2.6f}},    {"billboard", {6.0f, 0.6f, 7.0f}}, {"bench", {2.0f, 0.7f, 0.9f}},
        {"lamp", {0.4f, 0.4f, 6.0f}},     {"container", {6.1f, 2.5f, 2.6f}}, {"crane", {8.0f, 8.0f, 32.0f}},
        {"busstop", {4.0f, 1.6f, 2.6f}},
    };
    auto it = sizes.find(kind);
    return it == sizes.end() ? glm::vec3(0.0f) : it->second;
}

// The pointer leads into the buildings vector and holds only while that vector does not change.
// Gun spots are read after the last building is added, so they can use it. An unknown name gives
// null.
const CityLayout::Building* CityLayout::FindBuilding(const std::string& name) const {
    for (const Building& b : buildings)
        if (b.name == name) return &b;
    return nullptr;
}

namespace {
// A gun spot: [x, z] on the ground, clear of streets and buildings, or {"roof": NAME} on a
// building wide enough for the gun's plinth, away from its rooftop plant, low enough that the
// gun stays clear of the bomber's flight.
CityLayout::GunSpot ReadGunSpot(const CityLayout& city, const DataNode& node, float terrainHalf) {
    const float half = AirDefenceContent::kGunFootprint * 0.5f;
    if (!node.IsObject()) {
        const glm::vec2 p = Point(node, terrainHalf);
        // The distance runs from the gun's middle to the street's centre line, so both half widths
        // are added: beside a 10 m street the middle must be at least 5 m plus half the gun's
        // footprint away.
        for (const CityLayout::Street& s : city.streets)
            if (Math::DistanceToSegment(p, s.from, s.to) < s.width * 0.5f + half) node.Fail("a gun spot on a street");
        for (const CityLayout::Building& b : city.buildings)
            if (Overlap(p - half, p + half, b.min(), b.max(), kApart)) node.Fail("a gun spot on building '" + b.name + "'");
        return {p, {}};
    }
    node.AllowOnly({"roof"});
    const std::string name = node["roof"].String();
    const CityLayout::Building* b = city.FindBuilding(name);
    // Fail leaves by an exception, and the lines below count on it: they use b without another
    // null test.
    if (!b) node["roof"].Fail("no building is named '" + name + "'");
    if (b->proxy || b->plan.ruins || b->plan.kind == BuildingKind::Reactor)
        node["roof"].Fail("building '" + name + "' cannot carry a gun (a stand-in, ruins or a reactor)");
    // The gun stands in the roof's quarter away from the plant, which sits towards +x, +z.
    const glm::vec2 offset(-b->plan.width * 0.2f, -b->plan.depth * 0.2f);
    // Moving the gun by 0.2 of the width from the middle leaves 0.3 of it up to the wall. On a
    // roof 20 m wide the gun stands 4 m off the middle and 6 m from the wall, so half its
    // footprint may be 6 m at most.
    if (b->plan.width * 0.3f < half || b->plan.depth * 0.3f < half)
        node["roof"].Fail("building '" + name + "' is too small to carry a gun");
    // Roof height counts here, with the gun added on top; the building itself was already checked
    // by its full height when it was read.
    if (city.groundY + RoofHeight(b->plan) + AirDefenceContent::kGunHeight + CityLayout::kFlightMargin > city.planeHeight)
        node["roof"].Fail("a gun on building '" + name + "' would rise within " +
                          std::to_string(static_cast<int>(CityLayout::kFlightMargin)) + " of the bomber's flight height");
    // The offset is in the building's own axes and must turn with it about y, or the gun would
    // land in another quarter of the roof. At 90 degrees an offset of (-4, -2) becomes (-2, 4).
    const float a = glm::radians(static_cast<float>(b->rotation));
    const glm::vec2 turned(offset.x * std::cos(a) + offset.y * std::sin(a), -offset.x * std::sin(a) + offset.y * std::cos(a));
    return {b->position + turned, name};
}
}  // namespace

namespace {
// Deterministic jitter in [-1, 1] for a planted tree, independent of the game's random source.
float Jitter(uint32_t a, uint32_t b) {
    // Unsigned arithmetic wraps by definition, so the same pair gives the same result on every
    // run. The low 16 bits are scaled: 0 becomes -1 and 65535 becomes 1. Changing a constant moves
    // the park trees in all cities.
    uint32_t h = a * 2654435761u ^ (b + 0x9e3779b9u) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 32767.5f - 1.0f;
}

// A planted tree keeps off the props, the guns on the ground and the trees already there; the
// builder keeps it off the carriageways and the buildings.
bool Plantable(const CityLayout& city, glm::vec2 p) {
    // Distances equal to a limit pass. Since city.trees is searched too, an accepted tree can
    // block a later one, so the order of planting decides which of two close spots wins. Guns on
    // roofs take no ground and are skipped.
    constexpr float kFromProp = 3.0f, kFromGun = 7.0f, kFromTree = 4.0f;  // metres
    for (const CityLayout::Prop& prop : city.props)
        if (glm::distance(prop.position, p) < kFromProp) return false;
    for (const CityLayout::GunSpot& gun : city.airDefence)
        if (gun.roof.empty() && glm::distance(gun.position, p) < kFromGun) return false;
    for (glm::vec2 tree : city.trees)
        if (glm::distance(tree, p) < kFromTree) return false;
    return true;
}

// Adds to city.trees behind the file's own trees: avenues first, then parks, so at a park's edge
// an avenue tree has precedence over a grove tree. Props, guns, trees and parks must already be in
// the layout.
void PlantAvenuesAndParks(CityLayout& city) {
    constexpr float kRowSpacing = 16.0f;   // metres between trees along an avenue
    constexpr float kFromKerb = 1.5f;      // metres from the pavement's back
    constexpr float kGrove = 16.0f;        // metres between trees in a park, before the jitter
    constexpr float kParkInset = 12.0f;    // metres from a park's edges (street middles) to its first trees
    constexpr float kPavement = 3.0f;      // metres of pavement beside a street
    // Counts grid points across all parks and seeds their jitter. Adding or resizing a park
    // therefore shifts the trees of the parks listed after it.
    uint32_t planted = 0;
    for (const CityLayout::Street& s : city.streets) {
        if (s.width < CityLayout::kAvenueWidth) continue;
        // A street whose ends coincide has length 0 and no usable direction, but the loop below
        // starts at 8 m and so never runs for it.
        const float length = glm::distance(s.from, s.to);
        const glm::vec2 along = (s.to - s.from) / length, across(-along.y, along.x);
        // For a 14 m avenue this is 7 + 3 + 1.5 = 11.5 m from the centre line, on both sides.
        const float offset = s.width * 0.5f + kPavement + kFromKerb;
        for (float t = kRowSpacing * 0.5f; t < length; t += kRowSpacing)
            for (float side : {-1.0f, 1.0f})
                if (const glm::vec2 p = s.from + along * t + across * (offset * side); Plantable(city, p))
                    city.trees.push_back(p);
    }
    // A park from 0 to 60 gets columns at 12, 28 and 44, since the last may be at most 48; one
    // narrower than 24 m gets none. The jitter of up to 3 m leaves grid neighbours at least 10 m
    // apart, so they never refuse each other.
    for (size_t k = 0; k < city.parks.size(); ++k) {
        const glm::vec4 park = city.parks[k];
        for (float x = park.x + kParkInset; x <= park.y - kParkInset; x += kGrove)
            for (float z = park.z + kParkInset; z <= park.w - kParkInset; z += kGrove) {
                // Counted before the spot is tested, so a prop or gun that blocks one tree does
                // not change the jitter of the trees after it.
                ++planted;
                const glm::vec2 p(x + 3.0f * Jitter(planted, 1), z + 3.0f * Jitter(planted, 2));
                if (Plantable(city, p)) city.trees.push_back(p);
            }
    }
}
}  // namespace

CityLayout CityLayout::Read(const std::string& path) {
    DataFile file(path);
    const DataNode root = file.root();
    CityLayout city;
    city.file = path;

    const DataNode layout = root["layout"];
    layout.AllowOnly({"planeHeight", "terrain", "sea", "river", "streets", "railway", "buildings", "props", "sites"});
    // Read first because buildings, props and roof guns are all measured against it.
    city.planeHeight = layout["planeHeight"].Float(10.0, 200.0);
    const DataNode terrain = layout["terrain"];
    terrain.AllowOnly({"size", "ground", "hills"});
    city.terrainSize = terrain["size"].Float(100.0, 2000.0);
    city.groundY = Opt(terrain, "ground", 0.0f, 0.0, 20.0);
    const float half = city.terrainSize * 0.5f;
    CheckAreasOnTerrain(root, half);

    const DataNode cam = root["camStart"];
    cam.AllowOnly({"x", "z", "height", "pitch"});
    city.camStart = {OnTerrain(cam["x"], half), OnTerrain(cam["z"], half)};
    // A camera outside the zoom band could never be zoomed: every step would be refused.
    city.camHeight = cam["height"].Float(SpaceGame::PageGameCtrl::posYMin, SpaceGame::PageGameCtrl::posYMax);
    city.camPitch = cam["pitch"].Float(20.0, 89.0);
    // The zoom band is in world height, while the ground may lie up to 20 above zero, so being
    // inside the band does not by itself put the camera above the plain.
    if (city.camHeight < city.groundY + 5.0f) cam["height"].Fail("the camera must start at least 5 above the ground");

    if (terrain.Has("hills"))
        for (const DataNode& h : terrain["hills"].Array(kMaxHills)) {
            h.AllowOnly({"x", "z", "radius", "height"});
            city.hills.push_back({{OnTerrain(h["x"], half), OnTerrain(h["z"], half)}, h["radius"].Float(5.0, 1000.0),
                                  h["height"].Float(0.0, 55.0)});
        }

    if (layout.Has("sea")) {
        const DataNode sea = layout["sea"];
        sea.AllowOnly({"shoreZ", "depth", "x", "z"});
        city.hasSea = true;
        city.shoreZ = sea["shoreZ"].Float(-half, half);
        city.seaDepth = Opt(sea, "depth", 8.0f, 1.0, 35.0);
        city.seaCenter = {OnTerrain(sea["x"], half), OnTerrain(sea["z"], half)};
        // The ground defaults to 0, so a city with a sea must state it. The water lies at y = 0
        // and would otherwise be level with the plain.
        if (city.groundY <= 0.0f) terrain["ground"].Fail("a city by the sea needs its ground above the water (above 0)");
    }

    if (layout.Has("river")) {
        const DataNode river = layout["river"];
        river.AllowOnly({"line", "width", "depth"});
        city.river.line = Points(river, "line", half, kMaxRiverPoints);
        // Two points are also what River::present() asks for, so a river section that passes here
        // always counts as a river.
        if (city.river.line.size() < 2) river["line"].Fail("a river needs at least two points");
        city.river.width = river["width"].Float(6.0, 40.0);
        city.river.depth = river["depth"].Float(1.0, 8.0);
    }

    for (const DataNode& s : layout["streets"].Array(kMaxStreets)) {
        s.AllowOnly({"from", "to", "width"});
        city.streets.push_back({Point(s["from"], half), Point(s["to"], half), s["width"].Float(3.0, 40.0)});
    }

    if (layout.Has("railway")) {
        const DataNode railway = layout["railway"];
        railway.AllowOnly({"line", "curveRadius", "station"});
        // Its ends stay clear of the terrain's edge: the trains start there.
        city.railway.line = Points(railway, "line", half - kEdgeMargin, kMaxRailPoints);
        if (city.railway.line.size() < 2) railway["line"].Fail("a railway needs at least two points");
        city.railway.curveRadius = railway["curveRadius"].Float(40.0, 1000.0);
        city.railway.station = Point(railway["station"], half);
    }

    // Holds indices, not pointers, because the vector of buildings may move its elements as it
    // grows.
    std::map<std::string, size_t> byName;
    const std::vector<DataNode> buildings = layout["buildings"].Array(kMaxBuildings);
    for (const DataNode& b : buildings) {
        b.AllowOnly({"name", "kind", "x", "z", "width", "depth", "storeys", "rotation", "seed", "ruins", "proxy",
                     "gasTanks", "pair"});
        Building out;
        out.name = b["name"].String();
        // Captures `out` by reference, so the messages carry the name, which is read just above.
        // The nodes stay in step with city.buildings, one for one, which lets the pair check below
        // report by index.
        const auto fail = [&](const std::string& problem) { b.Fail("building '" + out.name + "': " + problem); };
        if (byName.count(out.name)) fail("the name is used twice");
        const std::string kindName = b["kind"].String();
        const auto kind = ParseKind(kindName);
        if (!kind) fail("unknown kind '" + kindName + "'");
        out.plan.kind = *kind;
        out.position = {OnTerrain(b["x"], half), OnTerrain(b["z"], half)};
        out.plan.width = b["width"].Float(4.0, 80.0);
        out.plan.depth = b["depth"].Float(4.0, 80.0);
        // Without a storeys key the kind's minimum is used, which passes the check below. A given
        // number first meets the general limit of 30 and then the narrower one of its kind.
        out.plan.storeys = b.Has("storeys") ? b["storeys"].Int(1, 30) : MinStoreys(*kind);
        if (out.plan.storeys < MinStoreys(*kind) || out.plan.storeys > MaxStoreys(*kind))
            fail("a " + kindName + " has " + std::to_string(MinStoreys(*kind)) + " to " + std::to_string(MaxStoreys(*kind)) +
                 " storeys (found " + std::to_string(out.plan.storeys) + ")");
        out.rotation = Rotation(b);
        // A building without a seed takes its place in the list, starting at 0. Inserting one
        // earlier in the file therefore changes the seed of those after it that state none.
        out.plan.seed = b.Has("seed") ? static_cast<uint32_t>(b["seed"].Int(0)) : static_cast<uint32_t>(city.buildings.size());
        out.plan.ruins = b.Has("ruins") && b["ruins"].Bool();
        out.proxy = b.Has("proxy") && b["proxy"].Bool();
        out.plan.gasTanks = b.Has("gasTanks") ? b["gasTanks"].Int(0, 8) : 0;
        if (out.plan.gasTanks > 0 && out.plan.kind != BuildingKind::Hall) fail("only halls have gas tanks");
        out.pair = b.Has("pair") ? b["pair"].String() : std::string();
        // True when exactly one of the two holds: a reactor without a pair, or a pair on something
        // else. The empty name then tells which message fits.
        if ((out.plan.kind == BuildingKind::Reactor) != !out.pair.empty())
            fail(out.pair.empty() ? "a reactor needs the name of its pair" : "only reactors have a pair");
        if (out.proxy && out.plan.kind == BuildingKind::Reactor) fail("a reactor cannot stand behind a proxy");

        // These corners include the rotation, and their y is world z. The shore test therefore
        // uses hi.y: with the shore at 100, a building may reach z 98.
        const glm::vec2 lo = out.min(), hi = out.max();
        if (lo.x < -half + kEdgeMargin || hi.x > half - kEdgeMargin || lo.y < -half + kEdgeMargin || hi.y > half - kEdgeMargin)
            fail("lies outside the terrain (which spans " + std::to_string(static_cast<int>(-half + kEdgeMargin)) + " to " +
                 std::to_string(static_cast<int>(half - kEdgeMargin)) + " on x and z)");
        if (city.hasSea && hi.y > city.shoreZ - 2.0f) fail("stands in the sea (the shore is at z " + std::to_string(city.shoreZ) + ")");
        // The bomber flies straight on through whatever stands in its way.
        if (const float top = city.groundY + BuildingHeight(out.plan); top + kFlightMargin > city.planeHeight)
            fail("rises to " + std::to_string(static_cast<int>(std::ceil(top))) + ", within " +
                 std::to_string(static_cast<int>(kFlightMargin)) + " of the bomber's flight height (planeHeight " +
                 std::to_string(static_cast<int>(city.planeHeight)) + ")");
        // Only buildings already read are compared, which still covers each pair once; the error
        // names the later building as the one at fault.
        for (const Building& other : city.buildings)
            if (Overlap(lo, hi, other.min(), other.max(), kApart)) fail("overlaps building '" + other.name + "'");
        // Must come before the push: size() is the index this building is about to get, and the
        // move below takes its name away.
        byName[out.name] = city.buildings.size();
        city.buildings.push_back(std::move(out));
    }
    // A second pass, because a reactor may name one that stands further down the file. The link
    // must hold both ways: if A names B, B must name A. An ordinary building has an empty pair and
    // so fails as a partner.
    for (size_t i = 0; i < city.buildings.size(); ++i) {
        const Building& b = city.buildings[i];
        if (b.pair.empty()) continue;
        auto it = byName.find(b.pair);
        const auto fail = [&](const std::string& problem) { buildings[i].Fail("building '" + b.name + "': " + problem); };
        if (it == byName.end()) fail("its pair '" + b.pair + "' is not a building of this city");
        if (city.buildings[it->second].pair != b.name) fail("its pair '" + b.pair + "' is paired with another building");
    }

    if (layout.Has("props"))
        for (const DataNode& p : layout["props"].Array(kMaxProps)) {
            p.AllowOnly({"kind", "x", "z", "rotation"});
            Prop prop{p["kind"].String(), {OnTerrain(p["x"], half), OnTerrain(p["z"], half)}, Rotation(p)};
            const glm::vec3 size = PropSize(prop.kind);
            if (size.x == 0.0f) p["kind"].Fail("unknown prop kind '" + prop.kind + "'");
            if (city.groundY + size.z + kFlightMargin > city.planeHeight)
                p.Fail("prop '" + prop.kind + "' rises within " + std::to_string(static_cast<int>(kFlightMargin)) +
                       " of the bomber's flight height");
            // Props turn like buildings, so the same swap applies. The terrain is centred on the
            // origin, which lets one test of the absolute position cover both opposite edges.
            const glm::vec2 h = HalfExtent({size.x, size.y}, prop.rotation);
            if (std::abs(prop.position.x) + h.x > half - kEdgeMargin || std::abs(prop.position.y) + h.y > half - kEdgeMargin)
                p.Fail("prop '" + prop.kind + "' lies outside the terrain");
            for (const Building& b : city.buildings)
                if (Overlap(prop.position - h, prop.position + h, b.min(), b.max(), 0.0f))
                    p.Fail("prop '" + prop.kind + "' overlaps building '" + b.name + "'");
            city.props.push_back(prop);
        }

    if (layout.Has("sites")) {
        const DataNode r = layout["sites"];
        r.AllowOnly({"airfield", "airDefence", "trees", "parks", "windTurbines"});
        if (r.Has("airfield")) {
            const DataNode a = r["airfield"];
            a.AllowOnly({"xMin", "xMax", "zMin", "zMax"});
            city.airfield = {OnTerrain(a["xMin"], half), OnTerrain(a["xMax"], half), OnTerrain(a["zMin"], half),
                             OnTerrain(a["zMax"], half)};
            // The airfield is packed as xMin, xMax, zMin, zMax, so its low corner is (x, z) and
            // its high corner is (y, w).
            for (const Building& b : city.buildings)
                if (Overlap({city.airfield.x, city.airfield.z}, {city.airfield.y, city.airfield.w}, b.min(), b.max(), 0.0f))
                    a.Fail("the airfield overlaps building '" + b.name + "'");
        }
        if (r.Has("airDefence"))
            for (const DataNode& spot : r["airDefence"].Array(kMaxGuns)) city.airDefence.push_back(ReadGunSpot(city, spot, half));
        city.trees = Points(r, "trees", half, kMaxTrees);
        if (r.Has("parks"))
            for (const DataNode& park : r["parks"].Array(kMaxParks)) {
                const std::vector<DataNode> edges = park.Array();
                if (edges.size() != 4) park.Fail("must be [xMin, xMax, zMin, zMax]");
                const glm::vec4 area(OnTerrain(edges[0], half), OnTerrain(edges[1], half), OnTerrain(edges[2], half),
                                     OnTerrain(edges[3], half));
                // Reversed edges would give the planting loops nothing to walk, and the park would
                // stay empty without a word.
                if (area.x >= area.y || area.z >= area.w) park.Fail("must be [xMin, xMax, zMin, zMax] with each min below its max");
                city.parks.push_back(area);
            }
        city.windTurbines = Points(r, "windTurbines", half, kMaxTurbines);
    }
    // Runs even when the file has no sites section: avenues still get their rows, kept off the
    // props read above.
    PlantAvenuesAndParks(city);
    // An empty string means the railway is fine. A problem is reported against the railway section
    // if the file has one, otherwise against the river.
    if (const std::string problem = RailwayProblem(city); !problem.empty())
        (layout.Has("railway") ? layout["railway"] : layout["river"]).Fail(problem);
    return city;
}
