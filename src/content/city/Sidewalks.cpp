/*
 * Lays out kerbs and slabs as flat rectangles, then builds each as a solid box with pre-cut
 * segments. Plan treats each side of a street as two bands, kerb and slab, and starts each band as
 * one span along the street. It cuts away sea, railway and crossing streets, and what is left
 * becomes runs. Build gives each run its mesh, material and collider before having it cut, then
 * fits the segments' materials to their own size.
 */
#include "content/city/Sidewalks.h"

#include <algorithm>
#include <cmath>

#include "content/buildings/BuildingArt.h"
#include "content/city/CityLayout.h"
#include "content/city/RailwayPlan.h"
#include "content/fracture/FractureTools.h"
#include "content/fracture/PreCutProp.h"
#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace {
constexpr float kShortest = 2.0f;   // metres: shorter leftovers at crossings are left out
constexpr float kStoneTile = 3.0f;  // metres of pavement one repeat of the stone's texture covers

struct Span {
    float lo, hi;
};

// Removes [lo, hi] from every span.
void Subtract(std::vector<Span>& spans, float lo, float hi) {
    // Cutting 40 to 50 out of 0 to 100 leaves 0 to 40 and 50 to 100. A span that only touches the
    // range stays whole, and one inside it vanishes.
    std::vector<Span> kept;
    for (const Span& s : spans) {
        if (hi <= s.lo || lo >= s.hi) {
            kept.push_back(s);
            continue;
        }
        if (lo > s.lo) kept.push_back({s.lo, lo});
        if (hi < s.hi) kept.push_back({hi, s.hi});
    }
    spans = std::move(kept);
}

// The comparison is exact, and Plan takes any other street as running along x, with its centre
// line at from.y.
bool AlongZ(const CityLayout::Street& s) { return s.from.x == s.to.x; }
}  // namespace

std::vector<Sidewalks::Run> Sidewalks::Plan(const CityLayout& city) {
    std::vector<Run> runs;
    const float edge = city.terrainSize * 0.5f - 1.0f;
    const RailwayPlan railway = city.railway.present() ? PlanRailway(city) : RailwayPlan{};
    for (const CityLayout::Street& street : city.streets) {
        const bool alongZ = AlongZ(street);
        const int along = alongZ ? 1 : 0, across = 1 - along;
        const float centre = street.from[across];
        const float half = street.width * 0.5f;
        for (float side : {-1.0f, 1.0f})
            for (bool kerb : {true, false}) {
                // For a 10 m street centred on 0, the kerb covers 5 to 5.3 and the slab 5.3 to 8,
                // as width includes the kerb. On the negative side the two ends swap, so they are
                // sorted below.
                const float inner = kerb ? half : half + kerbWidth, outer = kerb ? half + kerbWidth : half + width;
                const float a = centre + side * inner, b = centre + side * outer;
                const float bandLo = std::min(a, b), bandHi = std::max(a, b);
                // The span is held one metre inside the terrain's edge. A street wholly beyond it
                // gets a negative length, which the kShortest test drops.
                std::vector<Span> spans{{std::max(std::min(street.from[along], street.to[along]), -edge),
                                         std::min(std::max(street.from[along], street.to[along]), edge)}};
                // The sea lies towards greater z. A street along z loses its seaward part, while
                // one along x loses this whole band, though its landward side may remain.
                if (city.hasSea && alongZ) Subtract(spans, city.shoreZ - 1.0f, 1e9f);
                if (city.hasSea && !alongZ && bandHi > city.shoreZ - 1.0f) continue;
                // Where the railway crosses, the level crossing's deck takes the pavement's place.
                for (const RailwayPlan::Crossing& c : railway.crossings)
                    if (std::abs(c.point[across] - centre) < 0.5f)
                        Subtract(spans, c.point[along] - RailwayPlan::kCorridor - 0.3f, c.point[along] + RailwayPlan::kCorridor + 0.3f);
                for (const CityLayout::Street& other : city.streets) {
                    if (AlongZ(other) == alongZ) continue;
                    const float otherLo = std::min(other.from[across], other.to[across]);
                    const float otherHi = std::max(other.from[across], other.to[across]);
                    // At a T-junction the side facing away from the joining street keeps its
                    // pavement unbroken.
                    if (otherHi <= bandLo || otherLo >= bandHi) continue;  // it ends short of this side
                    // Streets along z give the corner squares to the streets along x.
                    const float clear = other.width * 0.5f + (alongZ ? width : 0.0f);
                    // For a crossing street 10 m wide, pavement along x stops 5 m from its centre,
                    // at the carriageway, and pavement along z stops at 8 m, where the other
                    // pavement's outer edge lies. Without the extra width the two would overlap in
                    // the corners.
                    Subtract(spans, other.from[along] - clear, other.from[along] + clear);
                }
                for (const Span& s : spans) {
                    if (s.hi - s.lo < kShortest) continue;
                    Run run;
                    run.kerb = kerb;
                    run.alongZ = alongZ;
                    run.min[along] = s.lo;
                    run.max[along] = s.hi;
                    run.min[across] = bandLo;
                    run.max[across] = bandHi;
                    runs.push_back(run);
                }
            }
    }
    return runs;
}

void Sidewalks::Build(const CityLayout& city) {
    GameObject* root = GameObject::Create("Sidewalks");
    root->SetActive(false);
    const glm::vec4 paving(0.66f, 0.64f, 0.6f, 1.0f), kerbStone(0.8f, 0.79f, 0.76f, 1.0f);
    // The stone's grain keeps its size on a long run and on a short segment alike.
    auto stone = [](glm::vec4 color, glm::vec3 size) {
        return BuildingArt::Concrete(color, glm::vec2(size.x, size.z) / kStoneTile);
    };
    for (const Run& run : Plan(city)) {
        const float top = city.groundY + (run.kerb ? kerbTop : slabTop), bottom = city.groundY - depthBelow;
        const glm::vec2 middle = (run.min + run.max) * 0.5f, size = run.max - run.min;
        GameObject* solid = GameObject::Create(run.kerb ? "kerb" : "sidewalk", root->transform());
        solid->transform()->SetPosition({middle.x, (top + bottom) * 0.5f, middle.y});
        // The scale doubles as the run's size in metres, which stone relies on for its repeats: a
        // slab 30 m by 2.7 m gets 10 by 0.9.
        solid->transform()->SetLocalScale({size.x, top - bottom, size.y});
        solid->AddComponent<MeshFilter>(BuildingArt::Box());
        const glm::vec4 color = run.kerb ? kerbStone : paving;
        solid->AddComponent<MeshRenderer>(stone(color, solid->transform()->localScale()));
        solid->AddComponent<BoxCollider>();
        LongCut cut;
        cut.direction = run.alongZ ? SidewalkSlicer::Direction::Z : SidewalkSlicer::Direction::X;
        cut.segmentLength = run.kerb ? 10.0f : 7.0f;
        const PreCutProp* prop = FractureTools::PreCutLong(*solid, run.kerb ? "kerb" : "sidewalk", cut);
        // A segment is shorter than its run, so the run's repeat count would squeeze the grain;
        // each gets a material made from its own scale.
        for (Transform* segment : prop->sliced->transform()->children())
            segment->GetComponent<MeshRenderer>()->SetSharedMaterial(stone(color, segment->localScale()));
    }
    root->SetActive(true);
}
