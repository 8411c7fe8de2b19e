// The two cities: enough buildings of every kind, each segment with its body and storey, each
// storey in its building's list, nothing overlapping and nothing moving in the first 10 s with
// no shot fired; and city files that fail with one message naming the file and the building.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "buildings/BuildCtrl.h"
#include "buildings/BuildLevelCtrl.h"
#include "buildings/BuildSlicedCtrl.h"
#include "buildings/ReactorSlicedCtrl.h"
#include "content/Content.h"
#include "content/buildings/CityDirectory.h"
#include "content/city/CityBuilder.h"
#include "content/fracture/PreCutProp.h"
#include "damage/HealthSegmentCtrl.h"
#include "engine/DataFile.h"
#include "engine/Log.h"
#include "engine/Scenes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "frame/CityData.h"
#include "frame/GameData.h"
#include "frame/Layers.h"
#include "frame/SceneGameCtrl.h"
#include "weapons/PageGameCtrl.h"
#include "damage/DamageBaseSection.h"
#include "damage/DamageMain.h"
#include "damage/DamageTree.h"
#include "frame/GameData.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "frame/Settings.h"
#include "traffic/AirCraftGun_0.h"
#include "weapons/WeaponCtrl.h"
#include "content/city/CityLayout.h"
#include "support/ContentFixture.h"
#include "support/TempPath.h"

namespace {

class CityTest : public ContentFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(CityTest, BuildsWithItsInvariantsAndStandsStill) {
    LogCapture log;
    world().LoadScene(GetParam());
    Steps(2);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    CityDirectory* directory = CityDirectory::Ins.get();
    ASSERT_NE(directory, nullptr);
    EXPECT_GE(directory->entries.size(), 40u);

    int proxies = 0, ruins = 0;
    for (const CityDirectory::Entry& e : directory->entries) {
        proxies += e.proxy ? 1 : 0;
        // Ruins have stripped their root by now; every other building (and each proxy's
        // hidden copy) is there.
        if (CityDirectory::Destroyed(e)) {
            ++ruins;
            EXPECT_FALSE(e.building) << e.name;
        } else {
            ASSERT_TRUE(e.building) << e.name;
        }
    }
    EXPECT_GE(proxies, 2);
    EXPECT_GE(ruins, 1);

    // Every segment of every standing building has a body and a storey that its building lists.
    std::vector<std::pair<Rigidbody*, glm::vec3>> watched;
    for (const CityDirectory::Entry& e : directory->entries) {
        BuildSlicedCtrl* b = e.building.get();
        if (!b) continue;
        for (HealthSegmentCtrl* segment : b->gameObject()->GetComponentsInChildren<HealthSegmentCtrl>(true)) {
            if (segment->gameObject()->GetComponentInParent<PreCutProp>()) continue;  // a facade panel's fragment: fixed, no body
            ASSERT_TRUE(segment->rgdBody) << e.name;
            BuildLevelCtrl* level = segment->gameObject()->GetComponentInParent<BuildLevelCtrl>();
            ASSERT_NE(level, nullptr) << e.name;
            EXPECT_NE(std::find(b->levels.begin(), b->levels.end(), Ref<BuildLevelCtrl>(level)), b->levels.end()) << e.name;
            EXPECT_EQ(segment->levelIndex, level->levelIndex);
            if (segment->gameObject()->activeInHierarchy()) {
                EXPECT_TRUE(segment->rgdBody->isKinematic()) << e.name;
                EXPECT_EQ(segment->gameObject()->layer(), 6);
                EXPECT_NE(segment->gameObject()->GetComponent<Collider>(), nullptr);
                watched.emplace_back(segment->rgdBody.get(), segment->rgdBody->position());
            }
        }
    }
    EXPECT_GT(watched.size(), 2000u);

    // No two buildings' bounds overlap.
    for (size_t i = 0; i < directory->entries.size(); ++i)
        for (size_t j = i + 1; j < directory->entries.size(); ++j) {
            const auto& a = directory->entries[i];
            const auto& b = directory->entries[j];
            EXPECT_GT(glm::distance(a.position, b.position), 5.0f) << a.name << " " << b.name;
        }

    Steps(500);  // 10 s with no shot fired
    for (const auto& [body, at] : watched) ASSERT_LT(glm::distance(body->position(), at), 1e-3f);
    int destroyed = 0;
    for (const CityDirectory::Entry& e : directory->entries) destroyed += CityDirectory::Destroyed(e) ? 1 : 0;
    EXPECT_EQ(destroyed, ruins);
}

// The camera starts at the top of the zoom band. From there, with the rig anywhere in the
// camera limits and turned any way, every corner of the widest phone screen (20:9) still looks
// at the city's ground, so the world's edge stays out of view; and the ground under the limits
// stays low enough for the camera at the bottom of the band.
TEST_P(CityTest, TheCameraLimitsKeepTheWorldsEdgeOutOfViewAndTheCameraAboveGround) {
    world().LoadScene(GetParam());
    Steps(2);
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    ASSERT_TRUE(scene && scene->cameraMain && scene->activeCity);
    Transform* camera = scene->cameraMain->transform();
    Transform* rig = camera->parent();
    EXPECT_NEAR(camera->position().y, SpaceGame::PageGameCtrl::posYMax, 0.01f);
    ASSERT_NE(SpaceGame::PageGameCtrl::Ins.get(), nullptr);
    EXPECT_NEAR(SpaceGame::PageGameCtrl::Ins->zoomValue, 0.0f, 1e-3f);

    const CityData::Area& limits = scene->activeCity->camLim;
    const float tanHalf = std::tan(glm::radians(scene->cameraMain->fieldOfView * 0.5f)), aspect = 20.0f / 9.0f;
    for (float x : {limits.xMin, limits.xMax})
        for (float z : {limits.zMin, limits.zMax})
            for (int heading = 0; heading < 360; heading += 15) {
                rig->SetPosition({x, rig->position().y, z});
                rig->SetRotation(Math::Euler(0.0f, static_cast<float>(heading), 0.0f));
                for (glm::vec2 corner : {glm::vec2(-1, 1), glm::vec2(1, 1), glm::vec2(-1, -1), glm::vec2(1, -1)}) {
                    const glm::vec3 direction = camera->rotation() * glm::vec3(corner.x * tanHalf * aspect, corner.y * tanHalf, 1.0f);
                    EXPECT_TRUE(Physics::Raycast(camera->position(), direction, Physics::Infinity, LayersBitshift::ground))
                        << "rig at " << x << ", " << z << " turned " << heading << " sees past the edge";
                }
            }
    for (float x = limits.xMin - 10.0f; x <= limits.xMax + 10.0f; x += 10.0f)
        for (float z = limits.zMin - 10.0f; z <= limits.zMax + 10.0f; z += 10.0f) {
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 500.0f, z}, {0, -1, 0}, hit, Physics::Infinity, LayersBitshift::ground));
            EXPECT_LT(hit.point.y, SpaceGame::PageGameCtrl::posYMin - 5.0f) << "the ground at " << x << ", " << z;
        }
}

// What play pays against what the shop asks. A destroyed building pays coins one time in
// five, 1 to 20 of them, and always 1 to 10 stars: on average 2.1 coins and 5.5 stars. Clearing
// either city must pay for ten of the cheapest charges and five of the next, leave an ad's
// coins enough for any one charge, and mine the stars of the first three unlocks.
TEST_P(CityTest, ClearingItPaysForTheCheaperChargesAndTheFirstUnlocks) {
    world().LoadScene(GetParam());
    Steps(2);
    int standing = 0;
    for (const CityDirectory::Entry& e : CityDirectory::Ins->entries) standing += CityDirectory::Destroyed(e) ? 0 : 1;
    const double coins = 2.1 * standing, stars = 5.5 * standing;
    WeaponDataHub& hub = GameData::Ins().weaponDataHub;
    EXPECT_GE(coins, 10.0 * hub.bombMedium1x.price) << "medium bombs";
    EXPECT_GE(coins, 5.0 * hub.bombLarge1x.price) << "large bombs";
    const std::vector<WeaponData*> order = hub.GetWeaponArray();
    for (const WeaponData* w : order) EXPECT_LE(w->price, GameData::Ins().economy.rewardBuyCoins) << w->name;
    EXPECT_GE(stars, order[0]->starsToUnlock + order[1]->starsToUnlock + order[2]->starsToUnlock);
}

// The bomber flies straight at its height across the whole map: nothing built, planted or
// shaped there may reach within a few metres of it.
TEST_P(CityTest, EverythingStandsClearBelowTheBombersFlight) {
    world().LoadScene(GetParam());
    Steps(2);
    WeaponCtrl* weapons = WeaponCtrl::Ins.get();
    ASSERT_NE(weapons, nullptr);
    const float ceiling = static_cast<float>(weapons->planeHeight) - CityLayout::kFlightMargin;
    std::string tallest;
    float top = -1e9f;
    for (const auto& object : world().objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components()) {
            auto* collider = dynamic_cast<Collider*>(component.get());
            if (!collider || collider->isTrigger() || dynamic_cast<TerrainCollider*>(collider)) continue;
            if (const float y = collider->bounds().max().y; y > top) {
                top = y;
                tallest = object->name();
            }
        }
    }
    EXPECT_LE(top, ceiling) << tallest << " rises to " << top;
    // The hills too, over the whole terrain.
    for (float x = -490.0f; x <= 490.0f; x += 20.0f)
        for (float z = -490.0f; z <= 490.0f; z += 20.0f) {
            RaycastHit hit;
            if (Physics::Raycast({x, 500.0f, z}, {0, -1, 0}, hit, Physics::Infinity, LayersBitshift::ground)) {
                EXPECT_LE(hit.point.y, ceiling) << "the ground at " << x << ", " << z;
            }
        }
}

// On Hard five guns stand on the city's spots, on plinths and on roofs. A gun on a roof comes
// down with any storey its building loses (the building's scanner has linked the two), and a
// gun on the ground ends under a nuclear bomb: either way its launchers fall loose and its
// bridge is gone, so it fires no more.
TEST_P(CityTest, OnHardTheGunsComeDownWithWhatTheyStandOn) {
    const Enums::DifficultLevel before = Settings::difficulLevel;
    Settings::difficulLevel = Enums::DifficultLevel::Hard;
    AirCraftGun_0* onRoof = nullptr;
    const CityDirectory::Entry* host = nullptr;
    // The spots are drawn at random: take the first seed that puts a gun on a roof.
    for (uint64_t seed = 1; seed <= 20 && !onRoof; ++seed) {
        Random::InitState(seed);
        world().LoadScene(GetParam());
        Steps(10);
        for (AirCraftGun_0* gun : All<AirCraftGun_0>()) {
            const glm::vec3 p = gun->transform()->position();
            if (const CityDirectory::Entry* e = CityDirectory::Ins->FindAt({p.x, p.z}, 0.0f)) {
                onRoof = gun;
                host = e;
            }
        }
    }
    Settings::difficulLevel = before;
    ASSERT_NE(onRoof, nullptr) << "no seed put a gun on a roof";
    EXPECT_EQ(All<AirCraftGun_0>().size(), 5u);
    BuildSlicedCtrl* building = host->building.get();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->airCannon.get(), onRoof->slicedCtrl.get()) << host->name << " knows the gun on its roof";

    BuildLevelCtrl* top = building->levels.back().get();
    top->LaunchDestruction();
    building->BuildIntegrityCheck(top);
    Steps(2);
    EXPECT_FALSE(onRoof->bridge) << "the gun on " << host->name << " fell with its top storey";
    EXPECT_FALSE(onRoof->axis && onRoof->axis->isKinematic());
    int loose = 0;
    for (const auto& o : world().objects()) loose += o->name().find("LooseLauncher") != std::string::npos ? 1 : 0;
    EXPECT_EQ(loose, 2);

    AirCraftGun_0* onGround = nullptr;
    for (AirCraftGun_0* gun : All<AirCraftGun_0>())
        if (gun->bridge && !CityDirectory::Ins->FindAt({gun->transform()->position().x, gun->transform()->position().z}, 0.0f))
            onGround = gun;
    ASSERT_NE(onGround, nullptr);
    Instantiate(*Templates::Find("BombNuclear"), onGround->transform()->position(), Math::identity);
    Steps(300);
    EXPECT_FALSE(onGround->bridge) << "a nuclear bomb ends a gun on its plinth";
}

// Trees grow in every park and line every avenue, not only the map's edges; Ironvale's
// airfield holds parked aircraft that rest where they stand.
TEST_P(CityTest, TreesStandInTheParksAndAlongTheAvenuesAndAircraftOnTheAirfield) {
    world().LoadScene(GetParam());
    const CityLayout city = CityLayout::Read(GameData::Ins().cityDataHub.FindByName(GetParam())->file);
    Steps(2);
    std::vector<glm::vec2> trees;
    for (DamageTree* tree : All<DamageTree>()) trees.emplace_back(tree->transform()->position().x, tree->transform()->position().z);
    ASSERT_FALSE(city.parks.empty());
    for (const glm::vec4& park : city.parks) {
        const auto inside = std::count_if(trees.begin(), trees.end(), [&](glm::vec2 t) {
            return t.x > park.x && t.x < park.y && t.y > park.z && t.y < park.w;
        });
        EXPECT_GE(inside, 4) << "the park at " << park.x << ", " << park.z;
    }
    int avenues = 0;
    for (const CityLayout::Street& s : city.streets) {
        if (s.width < CityLayout::kAvenueWidth) continue;
        ++avenues;
        const glm::vec2 along = glm::normalize(s.to - s.from);
        const auto lining = std::count_if(trees.begin(), trees.end(), [&](glm::vec2 t) {
            const float a = glm::dot(t - s.from, along), off = std::abs(glm::dot(t - s.from, glm::vec2(-along.y, along.x)));
            return a > 0.0f && a < glm::distance(s.from, s.to) && off < s.width * 0.5f + 6.0f;
        });
        EXPECT_GE(static_cast<float>(lining), glm::distance(s.from, s.to) / 40.0f) << "an avenue from " << s.from.x << ", " << s.from.y;
    }
    EXPECT_GE(avenues, 1);

    std::vector<Plane1::DamageMain*> parked;
    for (Plane1::DamageMain* plane : All<Plane1::DamageMain>())
        if (plane->behavior == Enums::PlaneMode::Idle) parked.push_back(plane);
    if (city.airfield == glm::vec4(0.0f)) {
        EXPECT_TRUE(parked.empty());
        return;
    }
    ASSERT_GE(parked.size(), 3u);
    Steps(250);  // 5 s to settle
    for (Plane1::DamageMain* plane : parked) {
        ASSERT_FALSE(plane->isBreaked);
        for (const Ref<Plane1::DamageBaseSection>& section : plane->allSections) {
            const glm::vec3 p = section->transform()->position();
            EXPECT_TRUE(p.x > city.airfield.x && p.x < city.airfield.y && p.z > city.airfield.z && p.z < city.airfield.w);
            EXPECT_NEAR(p.y, city.groundY + 1.5f, 1.0f) << "resting on the ground";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cities, CityTest, ::testing::Values("Bayport", "Ironvale"));

// City files with one fault each fail with the file and the building named.
class CityLayoutTest : public ::testing::Test {
protected:
    std::string Write(const std::string& layoutBuildings, const std::string& extra = "",
                      const std::string& camera = R"({"x": 0, "z": 0, "height": 60, "pitch": 50})") {
        const std::string path = TempPath("rubble-city-layout-test.json").string();
        std::ofstream(path) << R"({"name": "T", "camLim": {"xMin": -1, "xMax": 1, "zMin": -1, "zMax": 1}, "lockedAreas": [],
            "camStart": )" + camera + R"(,
            "layout": {"planeHeight": 45, "terrain": {"size": 300}, "streets": [], "buildings": [)" + layoutBuildings + "]" + extra + "}}";
        return path;
    }
    std::string Error(const std::string& path) {
        try {
            CityLayout::Read(path);
        } catch (const DataError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(CityLayoutTest, BadFilesNameTheFileAndTheBuilding) {
    const std::string house = R"({"name": "A", "kind": "house", "x": 0, "z": 0, "width": 10, "depth": 8, "storeys": 2})";
    struct Case {
        std::string buildings, fragment;
    };
    const Case cases[] = {
        {house + R"(, {"name": "B", "kind": "office", "x": 5, "z": 3, "width": 12, "depth": 10, "storeys": 3})",
         "building 'B': overlaps building 'A'"},
        {R"({"name": "Far", "kind": "house", "x": 140, "z": 0, "width": 10, "depth": 8, "storeys": 2})",
         "building 'Far': lies outside the terrain"},
        {R"({"name": "Odd", "kind": "castle", "x": 0, "z": 0, "width": 10, "depth": 8})", "building 'Odd': unknown kind"},
        {R"({"name": "Low", "kind": "tower", "x": 0, "z": 0, "width": 10, "depth": 8, "storeys": 3})",
         "building 'Low': a tower has 8 to 15 storeys"},
        {R"({"name": "R1", "kind": "reactor", "x": 0, "z": 0, "width": 10, "depth": 8, "storeys": 2, "pair": "R9"})",
         "building 'R1': its pair 'R9' is not a building"},
        {house + R"(, {"name": "A", "kind": "house", "x": 50, "z": 0, "width": 10, "depth": 8})", "building 'A': the name is used twice"},
        {R"({"name": "Tall", "kind": "tower", "x": 0, "z": 0, "width": 10, "depth": 8, "storeys": 11})",
         "building 'Tall': rises to 40, within 8 of the bomber's flight height"},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.buildings);
        const std::string error = Error(path);
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
    EXPECT_NE(Error(Write(house + ",")).find(TempPath("rubble-city-layout-test.json").filename().string()), std::string::npos);  // not JSON
    // A camera that starts above the zoom band could never be zoomed in.
    EXPECT_NE(Error(Write(house, "", R"({"x": 0, "z": 0, "height": 120, "pitch": 50})")).find("camStart.height: must be at most 60"),
              std::string::npos);
    EXPECT_EQ(Error(Write(house)), "");
}

}  // namespace
