// Pre-cut props in the two cities: every one arranged from a kept cut (cut once per kind and
// size, copied for every copy of the prop), the kinds the cities show, and sidewalks that
// keep off the carriageways and the buildings; garden walls that keep off trees, props and guns.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "buildings/BuildSlicedCtrl.h"
#include "content/buildings/CityDirectory.h"
#include "content/city/CityBuilder.h"
#include "content/city/CityLayout.h"
#include "content/city/LowWalls.h"
#include "content/city/Sidewalks.h"
#include "content/fracture/PreCutProp.h"
#include "content/fracture/PreCutSet.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshFilter.h"
#include "frame/GameData.h"
#include "frame/Layers.h"
#include "support/ContentFixture.h"

namespace {
// Checks two city scenes, each named by the test parameter, which both loads the scene and finds
// the city's data entry for Layout(). The first test loads the scene into the live world and
// inspects the props arranged there. The other two load no scene: they run the sidewalk and garden
// wall planners on the layout and compare the results as flat, axis-aligned rectangles in layout
// coordinates.
class FractureContentTest : public ContentFixture, public ::testing::WithParamInterface<const char*> {
protected:
    CityLayout Layout() { return CityLayout::Read(GameData::Ins().cityDataHub.FindByName(GetParam())->file); }
};

TEST_P(FractureContentTest, EveryPreCutPropIsArrangedFromItsKeptCut) {
    // Stands before LoadScene so that errors logged while the scene is being built are caught as
    // well.
    LogCapture log;
    world().LoadScene(GetParam());
    Steps(2);
    ASSERT_TRUE(log.Errors().empty()) << log.Errors().front();

    std::map<std::string, int> kinds;
    std::set<std::string> buildingsWithPanels;
    // Building name to kind name, taken from the layout, so that a facade panel found in the world
    // can be traced back to the kind of building it hangs on.
    std::map<std::string, std::string> kindOf;
    for (const CityLayout::Building& b : Layout().buildings) kindOf[b.name] = KindName(b.plan.kind);
    for (const auto& object : world().objects()) {
        const auto* prop = object->GetComponent<PreCutProp>();
        if (!prop || !object->activeInHierarchy()) continue;
        ++kinds[prop->kind];
        // These are ASSERTs rather than EXPECTs because the lines below dereference the set, the
        // solid and the sliced object.
        ASSERT_NE(prop->set, nullptr) << prop->kind;
        ASSERT_TRUE(prop->solid) << prop->kind;
        EXPECT_EQ(prop->solid->gameObject()->layer(), LayersInt::physicsObj);
        EXPECT_NE(prop->solid->GetComponent<Collider>(), nullptr);
        const GameObject* sliced = prop->sliced.get();
        ASSERT_NE(sliced, nullptr);
        EXPECT_FALSE(sliced->activeSelf()) << "hidden until a blast";
        // The loop below uses one index for both children and pieces, so the counts must agree
        // before it runs. Child i must carry the mesh of piece i, which makes the order of the
        // children matter too.
        ASSERT_EQ(sliced->transform()->childCount(), static_cast<int>(prop->set->pieces.size())) << prop->kind;
        ASSERT_FALSE(prop->set->pieces.empty()) << prop->kind;
        for (int i = 0; i < sliced->transform()->childCount(); ++i)
            EXPECT_EQ(sliced->transform()->GetChild(i)->GetComponent<MeshFilter>()->mesh,
                      prop->set->pieces[static_cast<size_t>(i)].mesh)
                << "copied from the kept cut, not cut again";
        // A panel doesn't know its building's kind: the walk goes up to the BuildSlicedCtrl above
        // it, finds the directory entry holding that building, and looks the entry's name up in
        // kindOf. The set keeps each kind once, however many panels share it.
        if (prop->kind == "facade")
            if (const auto* building = object->GetComponentInParent<BuildSlicedCtrl>())
                for (const CityDirectory::Entry& entry : CityDirectory::Ins->entries)
                    if (entry.building.get() == building) buildingsWithPanels.insert(kindOf[entry.name]);
    }
    // Indexing the map yields 0 for a kind that was never met, so a missing kind fails its check
    // here like one that is too rare.
    EXPECT_GE(kinds["billboard"], 3);
    EXPECT_GE(kinds["glass"], 3);
    EXPECT_GE(kinds["facade"], 50);
    EXPECT_GE(kinds["lowwall"], 10);
    EXPECT_GE(kinds["sidewalk"], 100);
    EXPECT_GE(kinds["kerb"], 100);
    EXPECT_GE(buildingsWithPanels.size(), 2u) << "facade panels on at least two kinds of building";

    // A second visit arranges the same props from the cuts already kept.
    const int cuts = PreCut::cutsMade();
    world().LoadScene(GetParam());
    Steps(2);
    // The count was read after the first load, so only cuts made by the reload could raise it.
    // Comparing it with itself keeps the check independent of cuts made earlier in the same run.
    EXPECT_EQ(PreCut::cutsMade(), cuts);
}

TEST_P(FractureContentTest, SidewalksLineEveryStreetAndKeepOffCarriagewaysAndBuildings) {
    const CityLayout city = Layout();
    const std::vector<Sidewalks::Run> runs = Sidewalks::Plan(city);
    // The shared area must be more than 1e-3 wide on both axes, so rectangles that merely touch
    // don't count. Spans 0 to 4 and 4 to 6 give 4 - 4 = 0, no overlap; spans that lie apart give a
    // negative number.
    auto overlap = [](glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax) {
        const glm::vec2 d = glm::min(aMax, bMax) - glm::max(aMin, bMin);
        return d.x > 1e-3f && d.y > 1e-3f;
    };
    for (const CityLayout::Street& s : city.streets) {
        // Half the width is applied only across the street, so the rectangle ends exactly at the
        // street's end points. A street 8 wide from (0, 0) to (0, 100) has half = (4, 0) and
        // covers (-4, 0) to (4, 100).
        const glm::vec2 half = s.from.x == s.to.x ? glm::vec2(s.width * 0.5f, 0.0f) : glm::vec2(0.0f, s.width * 0.5f);
        const glm::vec2 lo = glm::min(s.from, s.to) - half, hi = glm::max(s.from, s.to) + half;
        int beside = 0;
        for (const Sidewalks::Run& r : runs) {
            EXPECT_FALSE(overlap(r.min, r.max, lo, hi)) << "a run on the carriageway at " << r.min.x << ", " << r.min.y;
            // Touching the carriageway's edge along its length: it lines this street.
            const glm::vec2 grown = half * (1.0f + 0.01f / s.width);
            // The grown rectangle reaches about a tenth of the half width past each edge: for a
            // width of 8, 4 * 1.00125 * 1.1 is about 4.41 instead of 4. A run that only touches
            // the edge at 4 thus overlaps it by about 0.4 and counts. The ends don't grow, because
            // half is zero along the street.
            beside += overlap(r.min, r.max, glm::min(s.from, s.to) - grown * 1.1f, glm::max(s.from, s.to) + grown * 1.1f) ? 1 : 0;
        }
        EXPECT_GE(beside, 4) << "kerb and slab on both sides of the street from " << s.from.x << ", " << s.from.y;
    }
    for (const Sidewalks::Run& r : runs)
        for (const CityLayout::Building& b : city.buildings)
            EXPECT_FALSE(overlap(r.min, r.max, b.min(), b.max())) << b.name;
}

TEST_P(FractureContentTest, GardenWallsStandBetweenPavementAndHouseClearOfWhatElseStandsThere) {
    const CityLayout city = Layout();
    const std::vector<LowWalls::Wall> walls = LowWalls::Plan(city);
    EXPECT_GE(walls.size(), 10u);
    // A copy of the trees, to which guns and props are added; the layout itself stays as it was
    // for the planner call below.
    std::vector<glm::vec2> spots = city.trees;
    for (const CityLayout::GunSpot& gun : city.airDefence) spots.push_back(gun.position);
    for (const CityLayout::Prop& p : city.props) spots.push_back(p.position);
    const std::vector<Sidewalks::Run> runs = Sidewalks::Plan(city);
    for (const LowWalls::Wall& w : walls) {
        const glm::vec2 half = w.from.x == w.to.x ? glm::vec2(LowWalls::thickness * 0.5f, 0) : glm::vec2(0, LowWalls::thickness * 0.5f);
        const glm::vec2 lo = glm::min(w.from, w.to) - half, hi = glm::max(w.from, w.to) + half;
        // The rectangles share area only if the larger of the minimums is below the smaller of the
        // maximums on both axes. The comparison is strict, so a wall may touch a building, or a
        // sidewalk run below.
        for (const CityLayout::Building& b : city.buildings)
            EXPECT_FALSE(glm::all(glm::lessThan(glm::max(lo, b.min()), glm::min(hi, b.max())))) << b.name;
        for (const Sidewalks::Run& r : runs) EXPECT_FALSE(glm::all(glm::lessThan(glm::max(lo, r.min), glm::min(hi, r.max))));
        // Each spot needs a margin of one unit around the wall on at least one axis. For a wall 10
        // long, a tree in line with it 5.5 from its middle fails, as 5.5 < 5 + 1; at 6 it passes.
        for (glm::vec2 spot : spots)
            EXPECT_FALSE(glm::all(glm::lessThan(glm::abs(spot - (lo + hi) * 0.5f), (hi - lo) * 0.5f + glm::vec2(1.0f))));
    }
}

INSTANTIATE_TEST_SUITE_P(Cities, FractureContentTest, ::testing::Values("Bayport", "Ironvale"));
}  // namespace
