/*
 * Turns a BuildingSpec into a tree of game objects: root, storeys, segments. BuildBuilding wraps
 * the spec in a Builder, whose Build makes one object per storey and has Floor, Walls and Roof
 * fill it. Walls splits into four Facade calls, and these end in Segment, which gives a piece its
 * mesh, collider, body and health. The number of walls decides how many may break before a storey
 * falls, so it is counted once they exist, and the preload follows when all storeys are complete.
 * BuildPlinth takes the same steps by hand for a single small storey.
 */
#include "content/buildings/BuildingGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buildings/BuildLevelCtrl.h"
#include "buildings/BuildSlicedCtrl.h"
#include "buildings/ReactorLevelCtrl.h"
#include "buildings/ReactorSlicedCtrl.h"
#include "content/buildings/BuildingArt.h"
#include "content/fracture/FractureTools.h"
#include "damage/HealthFloorCtrl.h"
#include "damage/HealthGlassCtrl.h"
#include "damage/HealthSegmentExpCtrl.h"
#include "damage/HealthStaticObj.h"
#include "damage/HealthWallCtrl.h"
#include "damage/HealthWallReactorCtrl.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr float kSlab = 0.3f;       // floor slab thickness, metres
constexpr float kGap = 0.01f;       // between neighbouring segments, so none overlaps at load
constexpr float kGlass = 0.08f;     // pane thickness
constexpr float kPanel = 0.06f;     // facade cladding panel thickness
constexpr float kFloorTile = 6.5f;  // floors are cut into tiles about this wide
constexpr float kDensity = 40.0f;   // kg per m³: light enough for blasts to throw pieces about
constexpr float kMinMass = 20.0f, kMaxMass = 1500.0f;  // kg

// How a kind's facades are cut: bays of about `bay` metres, each a pier and a window column
// (sill panel, glass, lintel panel); kinds without glass have solid panels only.
struct Shape {
    // Floor to floor, slab included: the walls get kSlab + kGap less, so 3.0 m leaves them 2.69 m.
    float storeyHeight;
    float bay;
    // An upper limit: Facade narrows the piers where together they would take more than 30% of the
    // length.
    float pier;       // pier width; the window column takes the rest of the bay
    float sill;       // panel under the glass
    float lintel;     // panel over the glass
    bool glass;
    float wallThickness;
    // Zero for the reactor, whose storeys get a fixed limit in Build instead.
    float brokenShare;  // share of a storey's walls that, broken, bring it down
};

// The values are positional, in the order of Shape's fields, so a field moved or inserted there
// shifts every row here. A value that is no enumerator falls through to the house's row.
Shape ShapeOf(BuildingKind kind) {
    switch (kind) {
        case BuildingKind::House: return {3.0f, 3.2f, 1.9f, 0.9f, 0.6f, true, 0.3f, 0.25f};
        case BuildingKind::Office: return {3.4f, 4.0f, 1.2f, 0.9f, 0.0f, true, 0.3f, 0.2f};
        case BuildingKind::Tower: return {3.4f, 3.6f, 0.7f, 0.0f, 0.0f, true, 0.3f, 0.15f};
        case BuildingKind::Hall: return {8.0f, 5.0f, 0.0f, 0.0f, 0.0f, false, 0.35f, 0.25f};
        case BuildingKind::Warehouse: return {7.0f, 5.0f, 0.0f, 0.0f, 0.0f, false, 0.35f, 0.25f};
        case BuildingKind::Reactor: return {6.0f, 4.0f, 0.0f, 0.0f, 0.0f, false, 0.6f, 0.0f};
    }
    return {3.0f, 3.2f, 1.9f, 0.9f, 0.6f, true, 0.3f, 0.25f};
}

// Deterministic variation for ruins, independent of the game's random source.
float Vary(uint32_t seed, int i) {
    // Unsigned arithmetic wraps by definition, so the same seed and index give the same result on
    // every platform.
    uint32_t h = seed * 2654435761u + static_cast<uint32_t>(i) * 40503u + 12345u;
    h = (h ^ (h >> 15)) * 2246822519u;
    // The low 16 bits over 65535 give a value from 0 to 1, both ends included.
    return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 65535.0f;
}

// Works on the bounding box, whatever the mesh. A 5 x 8 x 0.3 m floor tile is 12 m³ and weighs 480
// kg; a thin pane of 2 x 1.2 x 0.08 m would come to about 8 kg and is raised to the 20 kg minimum.
float MassOf(glm::vec3 size) { return std::clamp(size.x * size.y * size.z * kDensity, kMinMass, kMaxMass); }

// One segment: a shared mesh scaled to `size`, a box collider around it and a kinematic body.
// Meshes with their base on y = 0 (`baseAtZero`) get a collider lifted to match.
template <typename T>
T* Segment(Transform* level, const char* name, glm::vec3 center, glm::vec3 size, const MaterialPtr& material,
           float health, const MeshPtr& mesh = BuildingArt::Box(), bool baseAtZero = false) {
    GameObject* o = GameObject::Create(name, level);
    // `center` is the middle of the piece in either case. A mesh standing on y = 0 has its origin
    // at its foot, so it goes half a height lower.
    o->transform()->SetLocalPosition(baseAtZero ? center - glm::vec3(0, size.y * 0.5f, 0) : center);
    o->transform()->SetLocalScale(size);
    o->AddComponent<MeshFilter>(mesh);
    o->AddComponent<MeshRenderer>(material);
    auto* box = o->AddComponent<BoxCollider>();
    // In the mesh's own units, before the scale: on a tank 6 m high, 0.5 puts the collider's
    // centre 3 m above the foot.
    if (baseAtZero) box->SetCenter({0.0f, 0.5f, 0.0f});
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(MassOf(size));
    // Kinematic bodies hold the piece in place; CityDirectory also reads this flag to tell
    // standing segments from loose ones.
    body->SetIsKinematic(true);
    T* segment = o->AddComponent<T>();
    segment->health = health;
    return segment;
}

struct Builder {
    // A reference, not a copy: the spec must outlive the Builder.
    const BuildingSpec& plan;
    Shape shape;
    BuildingArt::Palette palette;
    MaterialPtr wallMat, trimMat, slabMat, roofMat, panelMat;
    // Goes up by one per ruin piece across all four facades, so each stub gets its own height and
    // the order of the Facade calls is part of how a seed looks.
    int variation = 0;  // counts ruin pieces
    bool facadePanels = false;  // the storey being built dresses its sills with pre-cut panels

    // The colours follow the seed; a ruin takes the "ruin" scheme whatever its kind, but keeps the
    // kind's shape and materials.
    Builder(const BuildingSpec& s)
        : plan(s), shape(ShapeOf(s.kind)), palette(BuildingArt::PaletteFor(s.ruins ? "ruin" : KindName(s.kind), s.seed)) {
        const bool metal = s.kind == BuildingKind::Hall || s.kind == BuildingKind::Warehouse;
        wallMat = metal ? BuildingArt::Cladding(palette.wall) : BuildingArt::Plaster(palette.wall);
        trimMat = metal ? BuildingArt::Cladding(palette.trim) : BuildingArt::Concrete(palette.trim);
        slabMat = BuildingArt::Concrete(glm::vec4(0.72f, 0.71f, 0.68f, 1.0f));
        roofMat = BuildingArt::Concrete(palette.roof);
        panelMat = BuildingArt::Cladding(glm::mix(palette.trim, palette.roof, 0.5f));
    }

    template <typename Wall>
    Wall* WallPiece(Transform* level, glm::vec3 center, glm::vec3 size, const MaterialPtr& material) {
        // Chosen by the kind, not by the Wall type, so the two must agree; Build picks both from
        // the same kind.
        const float health = plan.kind == BuildingKind::Reactor ? SegmentHealth::reactorWall : SegmentHealth::wall;
        return Segment<Wall>(level, "Wall", center, size, material, health);
    }

    // The floor slab whose underside lies at `y`, cut into tiles.
    void Floor(Transform* level, float y, const MaterialPtr& material, const char* name = "Floor") {
        // Rounded to the nearest whole count, at least one, and the tile width is then refitted to
        // fill the footprint. A width of 10 m gives 10 / 6.5 = 1.54, so 2 tiles of 5 m; 8 m gives
        // 1 tile of 8 m.
        const int nx = std::max(1, static_cast<int>(std::round(plan.width / kFloorTile)));
        const int nz = std::max(1, static_cast<int>(std::round(plan.depth / kFloorTile)));
        const float tx = plan.width / static_cast<float>(nx), tz = plan.depth / static_cast<float>(nz);
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k) {
                const glm::vec3 c(-plan.width * 0.5f + tx * (static_cast<float>(i) + 0.5f), y + kSlab * 0.5f,
                                  -plan.depth * 0.5f + tz * (static_cast<float>(k) + 0.5f));
                // Only the sides are trimmed by kGap; the slab keeps its full thickness, and the
                // gap to the walls above comes from Build, which starts them kGap higher.
                Segment<HealthFloorCtrl>(level, name, c, {tx - kGap, kSlab, tz - kGap}, material, SegmentHealth::floor);
            }
    }

    // One facade of a storey: `length` metres along `axis` (unit x or z), centred on `mid`
    // (at the storey's wall base), walls rising `height` metres.
    template <typename Wall>
    void Facade(Transform* level, glm::vec3 mid, glm::vec3 axis, float length, float height) {
        const glm::vec3 across = glm::vec3(1.0f) - axis;  // the wall's thickness direction (y ignored)
        // Builds a size from length along the facade, height and thickness, so the code below
        // serves both directions: (2, 3, 0.3) becomes (2, 3, 0.3) along x and (0.3, 3, 2) along z.
        auto sized = [&](float along, float h, float thick) {
            return axis * along + glm::vec3(0, h, 0) + glm::vec3(across.x, 0, across.z) * thick;
        };
        const float t = shape.wallThickness;
        const int bays = std::max(1, static_cast<int>(std::round(length / shape.bay)));
        // Solid pieces, one per bay. Ruins come this way even for kinds with windows, so they have
        // neither glass nor sills.
        if (!shape.glass || plan.ruins) {
            const float w = length / static_cast<float>(bays);
            for (int b = 0; b < bays; ++b) {
                float h = height;
                // Stubs stand at 30% to 95% of the wall height. The centre below uses the same h,
                // so each still rests on the floor.
                if (plan.ruins) h = height * (0.3f + 0.65f * Vary(plan.seed, variation++));
                const glm::vec3 c = mid + axis * (-length * 0.5f + w * (static_cast<float>(b) + 0.5f)) + glm::vec3(0, h * 0.5f, 0);
                WallPiece<Wall>(level, c, sized(w - kGap, h - kGap, t), b % 2 ? trimMat : wallMat);
            }
            return;
        }
        // There is one pier more than bays, as both ends have one. For 10 m of house: 3 bays and 4
        // piers, each min(1.9, 10 * 0.3 / 4) = 0.75 m, which leaves windows of (10 - 3) / 3 = 2.33
        // m.
        const float pier = std::min(shape.pier, length * 0.3f / static_cast<float>(bays + 1));
        const float window = (length - pier * static_cast<float>(bays + 1)) / static_cast<float>(bays);
        // What sill and lintel leave: 2.69 - 0.9 - 0.6 = 1.19 m for a house. A tower has neither,
        // so its glass fills the whole height.
        const float glassHeight = height - shape.sill - shape.lintel;
        // The running edge along the facade: it starts at one end and moves on by a pier, then a
        // window, so the two widths must add up to `length`.
        float s = -length * 0.5f;
        for (int b = 0; b <= bays; ++b) {
            const glm::vec3 pc = mid + axis * (s + pier * 0.5f) + glm::vec3(0, height * 0.5f, 0);
            WallPiece<Wall>(level, pc, sized(pier - kGap, height - kGap, t), wallMat);
            s += pier;
            // The last pier closes the facade and has no window after it.
            if (b == bays) break;
            const glm::vec3 col = mid + axis * (s + window * 0.5f);
            if (shape.sill > 0.0f) {
                Wall* sill = WallPiece<Wall>(level, col + glm::vec3(0, shape.sill * 0.5f, 0),
                                             sized(window - kGap, shape.sill - kGap, t), trimMat);
                // On the long sides only: thousands of panels, each with its fragments and their
                // smoke, would cost the city's load more than they add.
                if (facadePanels && axis.x != 0.0f) FacadePanel(*sill->gameObject(), mid, axis, window, shape.sill);
            }
            Segment<HealthGlassCtrl>(level, "Glass", col + glm::vec3(0, shape.sill + glassHeight * 0.5f, 0),
                                     sized(window - kGap, glassHeight - kGap, kGlass), BuildingArt::Glass(), 0.0f);
            if (shape.lintel > 0.0f)
                WallPiece<Wall>(level, col + glm::vec3(0, height - shape.lintel * 0.5f, 0),
                                sized(window - kGap, shape.lintel - kGap, t), trimMat);
            s += window;
        }
    }

    // A cladding panel on the outer face of a sill: a pre-cut prop that shatters on the first
    // blast and otherwise goes with its sill. The sill is scaled to its size, so the panel
    // hangs from a mount that undoes the scale.
    void FacadePanel(GameObject& sill, glm::vec3 facadeMid, glm::vec3 axis, float window, float sillHeight) {
        const glm::vec3 across = glm::vec3(1.0f, 0.0f, 1.0f) - axis;
        // The building's centre is the origin here, so the sign of the facade's offset from it
        // tells which way is out. The dot product drops y, since `across` has none.
        const float outward = glm::dot(facadeMid, across) < 0.0f ? -1.0f : 1.0f;
        GameObject* mount = GameObject::Create("PanelMount", sill.transform());
        // With the sill scaled to, say, (2.32, 0.89, 0.3), the inverse on the mount cancels it,
        // and the panel's position and scale below are in metres.
        mount->transform()->SetLocalScale(glm::vec3(1.0f) / sill.transform()->localScale());
        GameObject* panel = GameObject::Create("FacadePanel", mount->transform());
        // From the sill's centre: half the wall, half the panel and a gap. With a 0.3 m wall that
        // is 0.15 + 0.03 + 0.01 = 0.19 m, leaving 1 cm between the two.
        panel->transform()->SetLocalPosition(across * outward * (shape.wallThickness * 0.5f + kPanel * 0.5f + kGap));
        if (axis.z != 0.0f) panel->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        const glm::vec2 face(window * 0.86f, sillHeight * 0.7f);
        panel->transform()->SetLocalScale({face.x, face.y, kPanel});
        panel->AddComponent<MeshFilter>(BuildingArt::Box());
        panel->AddComponent<MeshRenderer>(panelMat);
        panel->AddComponent<BoxCollider>();
        FlatCut cut;
        cut.face = face;
        cut.thickness = kPanel;
        // Wider panels get more cut points, so that their pieces do not grow with the width.
        cut.extraPoints = face.x > 2.0f ? 3 : 1;
        cut.health = 40.0f;
        FractureTools::PreCutFlat(*panel, "facade", cut);
    }

    template <typename Wall>
    void Walls(Transform* level, float y, float height) {
        // The facades are set in by half their thickness, so their outer faces lie on the
        // footprint's edge.
        const float t = shape.wallThickness, w = plan.width, d = plan.depth;
        Facade<Wall>(level, {0, y, -d * 0.5f + t * 0.5f}, {1, 0, 0}, w, height);
        Facade<Wall>(level, {0, y, d * 0.5f - t * 0.5f}, {1, 0, 0}, w, height);
        // The side walls fit between front and back, so the corners do not overlap: at a depth of
        // 8 m and walls of 0.3 m they are 8 - 0.6 - 0.01 = 7.39 m long.
        Facade<Wall>(level, {-w * 0.5f + t * 0.5f, y, 0}, {0, 0, 1}, d - 2.0f * t - kGap, height);
        Facade<Wall>(level, {w * 0.5f - t * 0.5f, y, 0}, {0, 0, 1}, d - 2.0f * t - kGap, height);
    }

    // Gable roofs, rooftop plant, domes and tanks: props that wear down but never fall alone.
    void Roof(Transform* level, float top) {
        const float w = plan.width, d = plan.depth;
        switch (plan.kind) {
            case BuildingKind::House: {
                // The ridge runs along the longer side. The mesh has its ridge along x, so for a
                // deeper house width and depth are swapped in `size` and the turn of 90 degrees
                // swaps them back.
                const bool alongX = w >= d;
                const glm::vec3 size = alongX ? glm::vec3(w - kGap, 2.2f, d - kGap) : glm::vec3(d - kGap, 2.2f, w - kGap);
                auto* roof = Segment<HealthStaticObj>(level, "Roof", {0, top + 1.1f, 0}, size, roofMat, SegmentHealth::prop,
                                                      BuildingArt::Gable(), true);
                if (!alongX) roof->transform()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
                break;
            }
            case BuildingKind::Office:
            case BuildingKind::Tower: {
                const glm::vec3 size(std::min(6.0f, w * 0.35f), 2.0f, std::min(5.0f, d * 0.35f));
                Segment<HealthStaticObj>(level, "Plant", {w * 0.15f, top + 1.0f + kGap, d * 0.1f}, size,
                                         BuildingArt::Metal(palette.roof), SegmentHealth::prop);
                break;
            }
            case BuildingKind::Reactor: {
                // The dome's full width, not its radius, as the mesh has unit diameter.
                const float r = std::min(w, d) * 0.8f;
                Segment<HealthStaticObj>(level, "Dome", {0, top + kGap + r * 0.25f, 0}, {r, r * 0.5f, r},
                                         BuildingArt::Concrete(palette.trim), SegmentHealth::prop, BuildingArt::Dome(), true);
                break;
            }
            default: break;
        }
    }

    void Tanks(Transform* level, float strip) {
        // Leaves 0.4 m on either side within the strip, between limits: a strip of 3.5 m gives
        // 1.35 m, one of 7 m would give 3.1 m and is held at 2.6 m.
        const float radius = std::clamp(strip * 0.5f - 0.4f, 1.0f, 2.6f);
        const int count = plan.gasTanks;
        // Needs at least one tank; Build calls this only with a strip, which exists only when
        // gasTanks is above zero.
        const float spacing = plan.width / static_cast<float>(count);
        for (int i = 0; i < count; ++i) {
            const glm::vec3 base(-plan.width * 0.5f + spacing * (static_cast<float>(i) + 0.5f), 0.0f,
                                 -plan.depth * 0.5f + strip * 0.5f);
            const glm::vec3 size(radius * 2.0f, 6.0f, radius * 2.0f);
            auto* tank = Segment<HealthSegmentExpCtrl>(level, "GasTank", base + glm::vec3(0, size.y * 0.5f + kGap, 0), size,
                                                       BuildingArt::Metal(glm::vec4(0.93f, 0.93f, 0.9f, 1.0f)),
                                                       SegmentHealth::tank, BuildingArt::Tank(), true);
            tank->explosionPrefab = TemplateRef("ExplosionMedium");
        }
    }

    BuildSlicedCtrl* Build(GameObject& root) {
        const bool reactor = plan.kind == BuildingKind::Reactor;
        BuildSlicedCtrl* building = reactor ? root.AddComponent<ReactorSlicedCtrl>() : root.AddComponent<BuildSlicedCtrl>();
        building->buildDestroyed = plan.ruins;
        if (reactor) building->explosionPrefab = TemplateRef("ExplosionLarge");
        // Comes after the reactor's choice and so wins over it when a spec has both.
        if (plan.gasTanks > 0) building->explosionPrefab = TemplateRef("ExplosionMedium");

        // Tanks take a strip along the front; the hall stands behind it.
        const float strip = plan.gasTanks > 0 ? std::min(7.0f, plan.depth * 0.35f) : 0.0f;
        // The copy differs only in depth, so `hall` gets the same shape and colours. It must stay
        // in scope as long as `hall`, which refers to it.
        BuildingSpec body = plan;
        body.depth -= strip;
        Builder hall(body);
        Builder& b = strip > 0.0f ? hall : *this;
        // Moves the hall back by half the strip. At a depth of 20 m the strip is 7 m and the hall
        // 13 m deep, centred on z = 3.5: it fills -3 to 10 and the tanks have -10 to -3.
        const glm::vec3 offset(0, 0, strip * 0.5f);

        const int storeys = plan.ruins ? 1 : plan.storeys;
        const float h = shape.storeyHeight;
        for (int i = 0; i < storeys; ++i) {
            GameObject* levelObject = GameObject::Create("Level" + std::to_string(i), root.transform());
            // Every storey object sits at height 0; the height is in the positions of its
            // segments, through `y`.
            levelObject->transform()->SetLocalPosition(offset);
            BuildLevelCtrl* level =
                reactor ? levelObject->AddComponent<ReactorLevelCtrl>() : levelObject->AddComponent<BuildLevelCtrl>();
            level->levelIndex = i;
            Transform* lt = levelObject->transform();
            const float y = static_cast<float>(i) * h;
            // Street-level cladding on houses and offices: the storey passers-by see.
            b.facadePanels = i == 0 && !plan.ruins && (plan.kind == BuildingKind::House || plan.kind == BuildingKind::Office);
            b.Floor(lt, y, b.slabMat);
            if (reactor) {
                b.Walls<HealthWallReactorCtrl>(lt, y + kSlab + kGap, h - kSlab - kGap);
            } else {
                b.Walls<HealthWallCtrl>(lt, y + kSlab + kGap, h - kSlab - kGap);
            }
            // The roof slab and what stands on it are children of the top storey, so they belong
            // to it and not to a storey of their own. Ruins get neither.
            if (i == storeys - 1 && !plan.ruins) {
                b.Floor(lt, static_cast<float>(storeys) * h, b.roofMat, "Roof");
                b.Roof(lt, static_cast<float>(storeys) * h + kSlab);
            }
            if (i == 0 && strip > 0.0f) {
                GameObject* tanks = GameObject::Create("Tanks", lt);
                tanks->transform()->SetLocalPosition(-offset);  // back on the footprint's own centre
                // Called on this Builder, not on `b`: the tanks are spread over the full
                // footprint, not the shortened hall's.
                Tanks(tanks->transform(), strip);
            }
            // Must follow Walls. A hall of 20 x 10 m has 4 + 4 + 2 + 2 = 12 walls, and a share of
            // 0.25 makes the limit 3; the lower bound of 2 keeps a storey with few walls from
            // hanging on a single one.
            const int walls = static_cast<int>(levelObject->GetComponentsInChildren<HealthWallCtrl>(true).size());
            level->maxBrokenSections =
                reactor ? 4 : std::max(2, static_cast<int>(std::round(static_cast<float>(walls) * b.shape.brokenShare)));
            // Null for ordinary storeys. Each reactor wall needs a link to its own storey's
            // controller, set here once both exist.
            if (auto* r = dynamic_cast<ReactorLevelCtrl*>(level))
                for (HealthWallReactorCtrl* wall : levelObject->GetComponentsInChildren<HealthWallReactorCtrl>(true))
                    wall->levelReactor = r;
        }
        // Anything added under the storeys after this point needs another preload.
        building->PreloadBuilding();
        return building;
    }
};
}  // namespace

// These names are also the keys PaletteFor takes and the ones ParseKind accepts, so a changed
// spelling affects both.
const char* KindName(BuildingKind kind) {
    switch (kind) {
        case BuildingKind::House: return "house";
        case BuildingKind::Office: return "office";
        case BuildingKind::Tower: return "tower";
        case BuildingKind::Hall: return "hall";
        case BuildingKind::Warehouse: return "warehouse";
        case BuildingKind::Reactor: return "reactor";
    }
    return "house";
}

// The inverse of KindName: an exact, case-sensitive match, with nullopt for anything else, the
// empty string included. A new kind has to be added to this list too, or its name is not
// recognised.
std::optional<BuildingKind> ParseKind(const std::string& name) {
    for (BuildingKind k : {BuildingKind::House, BuildingKind::Office, BuildingKind::Tower, BuildingKind::Hall,
                           BuildingKind::Warehouse, BuildingKind::Reactor})
        if (name == KindName(k)) return k;
    return std::nullopt;
}

// These limits are for callers to apply; Build makes as many storeys as the spec says.
int MinStoreys(BuildingKind kind) {
    switch (kind) {
        case BuildingKind::Office: return 3;
        case BuildingKind::Tower: return 8;
        default: return 1;
    }
}

int MaxStoreys(BuildingKind kind) {
    switch (kind) {
        case BuildingKind::House: return 3;
        case BuildingKind::Office: return 7;
        case BuildingKind::Tower: return 15;
        case BuildingKind::Reactor: return 3;
        default: return 1;
    }
}

float StoreyHeight(BuildingKind kind) { return ShapeOf(kind).storeyHeight; }

float BuildingHeight(const BuildingSpec& plan) {
    // An upper bound: the stubs reach at most 95% of a storey's wall height.
    if (plan.ruins) return StoreyHeight(plan.kind);
    const float top = static_cast<float>(plan.storeys) * StoreyHeight(plan.kind) + kSlab;
    switch (plan.kind) {
        // The same 2.2 m as the gable in Builder::Roof, and 2.0 m below as for the rooftop plant;
        // they have to change together. A house of 2 storeys gives 2 * 3.0 + 0.3 + 2.2 = 8.5 m.
        case BuildingKind::House: return top + 2.2f;
        case BuildingKind::Office:
        case BuildingKind::Tower: return top + 2.0f;
        case BuildingKind::Reactor: return top + std::min(plan.width, plan.depth) * 0.4f;
        default: return top;
    }
}

// Ruins have no roof slab, so things stand on the ground at 0.
float RoofHeight(const BuildingSpec& plan) {
    return plan.ruins ? 0.0f : static_cast<float>(plan.storeys) * StoreyHeight(plan.kind) + kSlab;
}

BuildSlicedCtrl* BuildBuilding(GameObject& root, const BuildingSpec& plan) { return Builder(plan).Build(root); }

BuildSlicedCtrl* BuildPlinth(GameObject& root, glm::vec3 size) {
    // Made on the first call and shared by all plinths after it.
    static const MaterialPtr concrete = BuildingArt::Concrete(glm::vec4(0.55f, 0.55f, 0.52f, 1.0f));
    auto* plinth = root.AddComponent<BuildSlicedCtrl>();
    GameObject* levelObject = GameObject::Create("Level0", root.transform());
    auto* level = levelObject->AddComponent<BuildLevelCtrl>();
    level->levelIndex = 0;
    level->maxBrokenSections = 2;
    Transform* lt = levelObject->transform();
    // The walls take the height the slab leaves: at size.y = 2 they are 1.6 m. So `size` must be
    // more than 0.4 m high, and more than two wall thicknesses, 1.2 m, in depth.
    const float slab = 0.4f, wall = 0.6f, h = size.y - slab;
    // Each pass makes two walls, one across z at full width and one across x shortened to fit
    // between them.
    for (float side : {-1.0f, 1.0f}) {
        Segment<HealthWallCtrl>(lt, "Wall", {0, h * 0.5f, side * (size.z - wall) * 0.5f}, {size.x - kGap, h - kGap, wall - kGap},
                                concrete, SegmentHealth::wall);
        Segment<HealthWallCtrl>(lt, "Wall", {side * (size.x - wall) * 0.5f, h * 0.5f, 0},
                                {wall - kGap, h - kGap, size.z - 2.0f * wall - kGap}, concrete, SegmentHealth::wall);
    }
    Segment<HealthFloorCtrl>(lt, "Slab", {0, h + slab * 0.5f, 0}, {size.x - kGap, slab - kGap, size.z - kGap}, concrete,
                             SegmentHealth::floor);
    plinth->PreloadBuilding();
    return plinth;
}

const Template& RegisterBuildingTemplate(const std::string& name, const BuildingSpec& plan) {
    // The spec is captured by value, since the builder function may run long after the caller's
    // spec is gone.
    return Templates::Register(name, [plan](GameObject& root) { BuildBuilding(root, plan); });
}
