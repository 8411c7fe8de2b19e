// Building controllers on generated buildings: storey collapse by walls and by a loose floor,
// upward collapse, the building's end and its payment, the linked gun structure, ruins,
// proxies, the reactor pair and the scanner link.
#include <gtest/gtest.h>

#include <map>

#include "buildings/BuildCtrl.h"
#include "buildings/ReactorLevelCtrl.h"
#include "buildings/ReactorSlicedCtrl.h"
#include "buildings/ScannerAMD.h"
#include "damage/HealthWallReactorCtrl.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/ExplosionBase.h"
#include "frame/LingeringSmoke.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "menus/PanelBalance.h"
#include "support/BuildingFixture.h"
#include "weapons/PageGameCtrl.h"

namespace {

class BuildingTest : public BuildingFixture {
protected:
    // Counts over the whole world, not for one building, and leaves out explosions that are
    // inactive.
    int Explosions() {
        int n = 0;
        for (const auto& o : world().objects()) n += o->activeInHierarchy() && o->GetComponent<ExplosionBase>() ? 1 : 0;
        return n;
    }
    // The game page's balance panel, which listens to what buildings pay.
    PanelBalance* Panel() {
        Steps(2);  // the scene opens its game page, and the panel picks its mining weapon
        SpaceGame::PageGameCtrl* page = SpaceGame::PageGameCtrl::Ins.get();
        // Null when the page or its panel is absent. Some tests ignore the result and call this
        // only so that a panel is there to be paid. It also advances two frames, so the tests call
        // it before they place a building.
        return page ? page->gameObject()->GetComponentInChildren<PanelBalance>() : nullptr;
    }
};

TEST_F(BuildingTest, GeneratedBuildingIsPreloaded) {
    BuildSlicedCtrl* b = Building(Office(3));
    ASSERT_EQ(b->levels.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        BuildLevelCtrl* level = b->levels[static_cast<size_t>(i)].get();
        EXPECT_EQ(level->levelIndex, i);
        EXPECT_EQ(level->build.get(), b);
        EXPECT_FALSE(level->walls.empty());
        EXPECT_FALSE(level->floors.empty());
        EXPECT_FALSE(level->glasses.empty());
        for (const Ref<HealthWallCtrl>& wall : level->walls) {
            EXPECT_EQ(wall->parentLevel.get(), level);
            EXPECT_EQ(wall->levelIndex, i);
            ASSERT_TRUE(wall->rgdBody);
            EXPECT_TRUE(wall->rgdBody->isKinematic());
            EXPECT_EQ(wall->gameObject()->layer(), 6);
        }
        // The limit must be below the number of walls, or loosening walls could never bring the
        // storey down.
        EXPECT_LT(level->maxBrokenSections, static_cast<int>(level->walls.size()));
    }
    EXPECT_TRUE(AllKinematic(*b->gameObject()));
}

TEST_F(BuildingTest, StoreyFallsOnTheThirdBrokenWallLooseOrDestroyed) {
    struct Case {
        const char* what;
        int loose, destroyed;
        bool falls;
    };
    // With the limit set to 3 below, two loose walls fall short, three reach it, and one loose
    // plus two destroyed also make three.
    const Case cases[] = {{"two loose", 2, 0, false}, {"three loose", 3, 0, true}, {"one loose, two destroyed", 1, 2, true}};
    float x = 0.0f;
    for (const Case& c : cases) {
        // The position grows before each use, so the buildings stand at 40, 80 and 120 and the
        // debris of one case stays away from the next.
        BuildSlicedCtrl* b = Building(Office(2), {x += 40.0f, 0, 0});
        BuildLevelCtrl* level = Level(b, 0);
        level->maxBrokenSections = 3;
        // The raw pointer must not be used once the storey is destroyed; the Ref turns false
        // instead and can still be asked.
        Ref<BuildLevelCtrl> levelRef(level);
        int k = 0;
        for (int i = 0; i < c.destroyed; ++i) Destroy(level->walls[static_cast<size_t>(k++)]->gameObject());
        // Lets the destruction take effect before the walls are counted.
        Steps(1);
        // k carries on from the destroyed walls, so no wall is used twice: the third case destroys
        // walls 0 and 1 and loosens wall 2.
        for (int i = 0; i < c.loose; ++i) Loosen(level->walls[static_cast<size_t>(k++)].get());
        level->LevelIntegrityCheck();
        // The building drops a fallen storey from its list at once, while the component itself is
        // gone only after the next step. The list is empty, not one shorter, because the upper
        // storey falls with the ground one.
        EXPECT_EQ(b->levels.empty(), c.falls) << c.what;
        Steps(1);
        EXPECT_EQ(!levelRef, c.falls) << c.what;
    }
}

TEST_F(BuildingTest, LooseFloorBringsTheStoreyDownButADestroyedOneDoesNot) {
    BuildSlicedCtrl* kept = Building(Office(1), {-40, 0, 0});
    BuildLevelCtrl* level = Level(kept, 0);
    // A destroyed floor is simply absent. Only a floor that is still there but no longer kinematic
    // counts as loose, as the second building shows.
    Destroy(level->floors.front()->gameObject());
    Steps(1);
    level->LevelIntegrityCheck();
    EXPECT_EQ(kept->levels.size(), 1u);

    BuildSlicedCtrl* fallen = Building(Office(1), {40, 0, 0});
    Level(fallen, 0)->floors.back()->rgdBody->SetIsKinematic(false);
    Level(fallen, 0)->LevelIntegrityCheck();
    EXPECT_TRUE(fallen->levels.empty());
    // The only storey has fallen, so the building ends too and every body left under it is
    // released.
    EXPECT_TRUE(fallen->buildDestroyed);
    EXPECT_FALSE(AnyKinematic(*fallen->gameObject()));
}

TEST_F(BuildingTest, StoreyOneOfFourTakesTheStoreysAboveAndPaysNothing) {
    PanelBalance* panel = Panel();
    // Starting from zero, with the stars noted beside it, makes any payment visible.
    SceneGameCtrl::Ins()->SetBalance(0);
    const int stars = panel->miningWeapon()->minedStars;
    BuildSlicedCtrl* b = Building(Office(4));
    BuildLevelCtrl* ground = Level(b, 0);
    // Whether three storeys landing on the ground storey break it depends on how the first
    // step's solve spreads their weight over its walls, which changes with the order the
    // contacts come in; here it takes no harm from them, so that the storeys' rule is watched alone.
    for (const Ref<HealthWallCtrl>& wall : ground->walls) wall->forceModEnvironment = 0.0f;
    for (const Ref<HealthFloorCtrl>& floor : ground->floors) floor->forceModEnvironment = 0.0f;
    // Loosening every wall reaches the storey's limit whatever value the generator gave it.
    for (const Ref<HealthWallCtrl>& wall : Level(b, 1)->walls) Loosen(wall.get());
    Level(b, 1)->LevelIntegrityCheck();
    // Storeys 1, 2 and 3 leave the list in this one check. The assertion stops the test before
    // front() is called on a list that might be empty.
    ASSERT_EQ(b->levels.size(), 1u);
    EXPECT_EQ(b->levels.front().get(), ground);
    EXPECT_FALSE(b->buildDestroyed);
    EXPECT_TRUE(AllKinematic(*ground->gameObject()));
    EXPECT_EQ(SceneGameCtrl::Ins()->balance(), 0);
    EXPECT_EQ(panel->miningWeapon()->minedStars, stars);
    // Glass of the fallen storeys is gone within 1.5 s, that of the standing one stays.
    Steps(80);
    // Eighty steps are about 1.6 s, given that the scanner test below counts 2 s as roughly 100
    // steps, so the 1.5 s for the fallen glass have passed.
    ASSERT_TRUE(Level(b, 0) == ground);
    EXPECT_TRUE(ground->glasses.front());
}

TEST_F(BuildingTest, GroundStoreyBringsAllDownAndTheBuildingEnds) {
    Panel();
    BuildSlicedCtrl* b = Building(Office(3));
    // Kept apart from the controller because the root object outlives it: after the step below b
    // is gone, while root is still inspected.
    GameObject* root = b->gameObject();
    b->explosionPrefab = TemplateRef("ExplosionSmall");
    int actions = 0;
    b->actOnDestroy = [&] { ++actions; };
    Ref<BuildSlicedCtrl> ref(b);
    Level(b, 0)->floors.front()->rgdBody->SetIsKinematic(false);
    Level(b, 0)->LevelIntegrityCheck();
    EXPECT_TRUE(b->buildDestroyed);
    // Each falling storey raised dust at the building's foot.
    const ParticleSystem* dust = LingeringSmoke::Ins->ps.get();
    // At least three particles for each of the three storeys.
    EXPECT_GE(dust->particleCount(), 3 * 3);
    // Checks the emitter, which is left one unit above the root's position.
    EXPECT_LT(std::abs(dust->transform()->position().y - root->transform()->position().y - 1.0f), 0.01f);
    // Three storeys fell, but the callback and the explosion belong to the building's end and come
    // once.
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Explosions(), 1);
    // This has to run before the next step, while the controller behind b still exists.
    b->BuildForceDestroy();  // a gone building ignores everything
    EXPECT_EQ(actions, 1);
    Steps(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(root->components().size(), 1u);  // only the transform is left on the root
    EXPECT_FALSE(AnyKinematic(*root));
}

TEST_F(BuildingTest, PaymentOddsWithASeededRandomSource) {
    PanelBalance* panel = Panel();
    // Puts unlocking out of reach: at 10 stars a draw, both runs of 2000 draws mine at most 40000,
    // far below 1 << 30. The difference in minedStars taken around each draw then isn't disturbed
    // by an unlock.
    for (Enums::Weapon type : Enums::AllWeapons()) GameData::Ins().weaponDataHub.Get(type).starsToUnlock = 1 << 30;
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    BuildSlicedCtrl* b = Building(Office(1));
    // Seeded after the building is generated and directly before the draws, so nothing drawn
    // earlier shifts the sequence.
    Random::InitState(2024);
    constexpr int kDraws = 2000;
    int paid = 0;
    std::map<int, int> coins, stars;
    for (int i = 0; i < kDraws; ++i) {
        const int balance = scene->balance(), mined = panel->miningWeapon()->minedStars;
        b->GiveMoney();
        const int gain = scene->balance() - balance;
        // A draw without coins is left out of the map, so the smallest key is the smallest real
        // payment. Stars are recorded for every draw, and a zero there would show up as a key.
        if (gain != 0) {
            ++paid;
            ++coins[gain];
        }
        ++stars[panel->miningWeapon()->minedStars - mined];
    }
    // The expected count is 400 with a sigma of sqrt(2000 * 0.2 * 0.8), about 17.9, so the margin
    // of 60 is some 3.4 sigma.
    EXPECT_NEAR(paid, kDraws / 5, 60);  // one in five, well within 3 sigma
    // The map is sorted by key, so its first and last entries are the smallest and largest amounts
    // paid.
    EXPECT_EQ(coins.begin()->first, 1);
    EXPECT_EQ(coins.rbegin()->first, 20);
    EXPECT_EQ(stars.begin()->first, 1);
    EXPECT_EQ(stars.rbegin()->first, 10);
    // Ten distinct keys between 1 and 10 mean that each amount came up at least once and that zero
    // never did.
    EXPECT_EQ(stars.size(), 10u);  // every building pays stars
    // The stored balance has kept up with the live one through all the draws.
    EXPECT_EQ(Saves::ReadBalance(), scene->balance());

    // The same seed pays the same again.
    Random::InitState(2024);
    const int before = scene->balance();
    int again = 0;
    for (int i = 0; i < kDraws; ++i) {
        const int balance = scene->balance();
        b->GiveMoney();
        again += scene->balance() != balance ? 1 : 0;
    }
    // Compares how many draws paid coins, not the amounts.
    EXPECT_EQ(again, paid);
    EXPECT_GT(scene->balance(), before);
}

TEST_F(BuildingTest, WithoutABalancePanelNothingIsPaid) {
    SceneGameCtrl::Ins()->SetBalance(7);
    BuildSlicedCtrl* b = Building(Office(1));
    // Panel() is not called here, so nothing listens. At odds of one in five, 50 draws without a
    // payment would have a chance of 0.8 to the power 50, about 1 in 70000, so an unchanged
    // balance is no accident.
    for (int i = 0; i < 50; ++i) b->GiveMoney();
    EXPECT_EQ(SceneGameCtrl::Ins()->balance(), 7);
}

TEST_F(BuildingTest, LinkedGunStructureComesDownWithAnyStorey) {
    Panel();
    for (Enums::Weapon type : Enums::AllWeapons()) GameData::Ins().weaponDataHub.Get(type).starsToUnlock = 1 << 30;
    BuildSlicedCtrl* a = Building(Office(3), {-30, 0, 0});
    BuildSlicedCtrl* gun = Building(Office(2), {30, 0, 0});
    a->airCannon = gun;
    int gunActions = 0;
    gun->actOnDestroy = [&] { ++gunActions; };
    // Only the top storey is loosened, so the building itself keeps standing; the fall of any one
    // storey is enough to end the linked structure.
    for (const Ref<HealthWallCtrl>& wall : Level(a, 2)->walls) Loosen(wall.get());
    Level(a, 2)->LevelIntegrityCheck();
    EXPECT_FALSE(a->buildDestroyed);
    EXPECT_TRUE(gun->buildDestroyed);
    EXPECT_EQ(gunActions, 1);
    EXPECT_FALSE(AnyKinematic(*gun->gameObject()));
}

TEST_F(BuildingTest, RuinsLieCollapsedFromTheFirstFrameAndNeverPay) {
    Panel();
    SceneGameCtrl::Ins()->SetBalance(0);
    BuildingSpec plan = Office(3);
    plan.ruins = true;
    BuildSlicedCtrl* ruin = Building(plan);
    GameObject* root = ruin->gameObject();
    // The prefab and the callback are set so that an ordinary end would be noticed; for a ruin
    // both must stay unused.
    ruin->explosionPrefab = TemplateRef("ExplosionSmall");
    int actions = 0;
    ruin->actOnDestroy = [&] { ++actions; };
    // The storeys are still listed before the first step. The collapse happens within the two
    // steps that follow, not while the building is generated.
    EXPECT_FALSE(ruin->levels.empty());
    Steps(2);
    EXPECT_FALSE(AnyKinematic(*root));
    EXPECT_EQ(root->components().size(), 1u);
    EXPECT_EQ(actions, 0);
    EXPECT_EQ(Explosions(), 0);
    EXPECT_EQ(SceneGameCtrl::Ins()->balance(), 0);
    EXPECT_EQ(LingeringSmoke::Ins->ps->particleCount(), 0) << "a ruin raises no dust";
    // Its pieces settle where they lie: nothing is thrown about.
    std::vector<glm::vec3> at;
    for (Rigidbody* body : Bodies(*root)) at.push_back(body->position());
    Steps(150);
    size_t i = 0;
    // Bodies are paired with their earlier positions by index, which relies on Bodies listing them
    // in the same order both times. Over 150 steps, about 3 s, none may end 0.3 or more from where
    // it lay.
    for (Rigidbody* body : Bodies(*root)) EXPECT_LT(glm::distance(body->position(), at[i++]), 0.3f);
}

TEST_F(BuildingTest, ProxyShowsAllItsBuildingsAtTheFirstTouch) {
    const char* names[] = {"test.proxied.0", "test.proxied.1", "test.proxied.2"};
    for (int i = 0; i < 3; ++i) {
        BuildingSpec plan = Office(1 + i);
        // The factory runs later, when the proxy makes its copies, so the plan and the index are
        // captured by value; the loop's own variables are gone by then.
        Templates::Register(names[i], [plan, i](GameObject& root) {
            GameObject* inner = GameObject::Create("Offset", root.transform());
            inner->transform()->SetLocalPosition({20.0f * static_cast<float>(i), 0, 0});
            BuildBuilding(root, plan);  // the building root is the copy's root
        });
    }
    // The object stays inactive until its prefabs and health are set, so the proxy starts with
    // them in place.
    GameObject* o = world().NewInactiveRoot("Proxy");
    o->AddComponent<BoxCollider>()->SetSize({10, 10, 10});
    auto* proxy = o->AddComponent<BuildCtrl>();
    for (const char* name : names) proxy->buildSlicedPrefab.emplace_back(name);
    proxy->health = 1000.0f;
    o->SetActive(true);
    Steps(1);
    ASSERT_EQ(proxy->buildCount, 3);
    ASSERT_EQ(proxy->buildSliced.size(), 3u);
    // A copy of the list, because the proxy that owns the original is destroyed before the last
    // checks.
    std::vector<Ref<BuildSlicedCtrl>> copies = proxy->buildSliced;
    for (const auto& copy : copies) EXPECT_FALSE(copy->gameObject()->activeSelf());
    proxy->OnCollisionEnter(Collision{});  // contacts do nothing
    EXPECT_TRUE(o->activeSelf());
    Ref<GameObject> ref(o);
    // The blast is tiny beside a health of 1000. The swap doesn't wait for the health to run out:
    // the first blast of any size shows the copies.
    proxy->OnOverlapSphere(1.0f, {0, 0, 0}, 1.0f, 0.01f, false);
    for (const auto& copy : copies) {
        EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
        EXPECT_FALSE(copy->levels.empty());
    }
    Steps(1);
    // The proxy's object goes, but the copies live on without it.
    EXPECT_FALSE(ref);
    EXPECT_EQ(copies[2]->levels.size(), 3u);
}

class ReactorTest : public BuildingTest {
protected:
    void SetUp() override {
        BuildingTest::SetUp();
        BuildingSpec plan;
        plan.kind = BuildingKind::Reactor;
        plan.width = plan.depth = 20;
        plan.storeys = 2;
        // The cast holds because a plan of the Reactor kind yields a reactor controller. Both
        // reactors must exist before they can be linked to each other below.
        a = static_cast<ReactorSlicedCtrl*>(Building(plan, {-30, 0, 0}));
        b = static_cast<ReactorSlicedCtrl*>(Building(plan, {30, 0, 0}));
        a->oppositeReactor = b;
        b->oppositeReactor = a;
        a->explosionPrefab = b->explosionPrefab = TemplateRef("ExplosionSmall");
    }
    static ReactorLevelCtrl* Storey(ReactorSlicedCtrl* r, int i) { return static_cast<ReactorLevelCtrl*>(Level(r, i)); }
    // Loosens walls counted from index 0 each time, then checks once. Break(level, 3) followed by
    // Break(level, 4) therefore leaves four loose walls, not seven.
    static void Break(ReactorLevelCtrl* level, int walls) {
        for (int i = 0; i < walls; ++i) Loosen(level->walls[static_cast<size_t>(i)].get());
        level->LevelIntegrityCheck();
    }
    // Compares exactly, so it holds only where health was set to this very value. It is also true
    // when there are no receivers at all.
    static bool AllAt(ReactorSlicedCtrl* r, float health) {
        for (HealthCtrl* receiver : r->gameObject()->GetComponentsInChildren<HealthCtrl>())
            if (receiver->health != health) return false;
        return true;
    }
    ReactorSlicedCtrl* a = nullptr;
    ReactorSlicedCtrl* b = nullptr;
};

TEST_F(ReactorTest, StoreyCountsOnlyStandingLooseWalls) {
    ReactorLevelCtrl* level = Storey(a, 1);
    ASSERT_EQ(level->maxBrokenSections, 4);
    EXPECT_EQ(level->buildReactor.get(), a);
    // Walls 10 to 15 go, clear of the first four that Break loosens. Six destroyed walls exceed
    // the limit of 4, yet the storey stands: unlike in an ordinary building they don't add to the
    // loose ones.
    for (int i = 0; i < 6; ++i) Destroy(level->walls[static_cast<size_t>(10 + i)]->gameObject());
    // A loose floor, which would bring an ordinary storey down, has no effect here either.
    level->floors.front()->rgdBody->SetIsKinematic(false);
    Steps(1);
    Break(level, 3);
    EXPECT_EQ(a->levels.size(), 2u);
    EXPECT_FALSE(level->levelDestroyed);
    Break(level, 4);
    EXPECT_TRUE(level->levelDestroyed);
    EXPECT_EQ(a->levels.size(), 1u);
}

TEST_F(ReactorTest, StoreyWithMostOfItsWallsBlownAwayComesDown) {
    // A nuclear blast blows a reactor's walls away rather than loosening them: once under a
    // quarter of them stand, the storey falls instead of leaving its floors in the air.
    ReactorLevelCtrl* level = Storey(a, 1);
    const size_t walls = level->walls.size();
    // With 18 walls this gives 21 / 4 = 5, and with 16 it gives 19 / 4 = 4. Removing one more then
    // leaves 4 of 18 or 3 of 16, both under a quarter.
    const size_t keep = (walls + 3) / 4;  // a quarter, rounded up: still enough to stand on
    for (size_t i = keep; i < walls; ++i) Destroy(level->walls[i]->gameObject());
    Steps(1);
    level->LevelIntegrityCheck();
    EXPECT_FALSE(level->levelDestroyed);
    Destroy(level->walls[0]->gameObject());
    Steps(1);
    level->LevelIntegrityCheck();
    EXPECT_TRUE(level->levelDestroyed);
    EXPECT_EQ(a->levels.size(), 1u);
}

TEST_F(ReactorTest, FirstFallenStoreyWeakensBothDisarmsTheOtherAndUnlocks) {
    // Two areas, so that the test shows one being unlocked and the other left as it was.
    city.lockedAreas = {{true, 0, 10, 0, 10}, {true, 20, 30, 20, 30}};
    Break(Storey(a, 1), 4);
    EXPECT_TRUE(AllAt(a, 50.0f));
    EXPECT_TRUE(AllAt(b, 50.0f));
    // The surviving reactor loses its explosion, while the one whose storey fell keeps its own.
    EXPECT_TRUE(b->explosionPrefab.empty());
    EXPECT_FALSE(a->explosionPrefab.empty());
    EXPECT_FALSE(city.lockedAreas[0].isLocked);
    EXPECT_TRUE(city.lockedAreas[1].isLocked);

    // Once the other reactor is gone, a later storey changes nothing more.
    b->BuildForceDestroy();
    ASSERT_TRUE(b->buildDestroyed);
    // Locking the area again and setting health to 80 undoes the first effects, so a second run of
    // them would be noticed.
    city.lockedAreas[0].isLocked = true;
    for (HealthCtrl* receiver : a->gameObject()->GetComponentsInChildren<HealthCtrl>()) receiver->health = 80.0f;
    Break(Storey(a, 0), 4);
    EXPECT_TRUE(a->buildDestroyed);
    EXPECT_TRUE(city.lockedAreas[0].isLocked);
    // Since AllAt is true for an empty set, this also needs receivers still present under the
    // collapsed reactor.
    EXPECT_FALSE(AllAt(a, 50.0f));
}

TEST_F(ReactorTest, PairWithoutALockedAreaCollapsesWithoutFault) {
    city.lockedAreas.clear();
    LogCapture log;
    // Breaking the ground storey ends the whole reactor in one call. The other one is still
    // disarmed although there is no area to unlock.
    Break(Storey(b, 0), 4);
    EXPECT_TRUE(b->buildDestroyed);
    EXPECT_TRUE(a->explosionPrefab.empty());
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(ReactorTest, BlastOnAReactorWallReportsToItsStorey) {
    ReactorLevelCtrl* level = Storey(a, 0);
    for (int i = 0; i < 4; ++i) {
        auto* wall = static_cast<HealthWallReactorCtrl*>(level->walls[static_cast<size_t>(i)].get());
        EXPECT_EQ(wall->levelReactor.get(), level);
        // Nothing here calls LevelIntegrityCheck: the wall reports its own state. Each keeps 40
        // health and isn't used up, yet the fourth blast fells the storey.
        wall->OnOverlapSphere(500.0f, wall->transform()->position() + glm::vec3(0, 0, 2), 5.0f, 2.5f, false);  // 50 of 90 health
    }
    EXPECT_TRUE(level->levelDestroyed);
}

class ScannerTest : public BuildingTest {};

TEST_F(ScannerTest, FirstSolidMarkerLinksTheGunStructure) {
    BuildSlicedCtrl* own = Building(Office(1), {-40, 0, 0});
    BuildSlicedCtrl* gunA = Building(Office(1), {40, 0, 0});
    BuildSlicedCtrl* gunB = Building(Office(1), {80, 0, 0});
    // A marker two levels below a structure: structure → holder → "amdTag".
    auto marker = [](BuildSlicedCtrl* structure, const char* name, bool trigger) {
        GameObject* holder = GameObject::Create("Gun", structure->transform());
        GameObject* tag = GameObject::Create(name, holder->transform());
        auto* box = tag->AddComponent<BoxCollider>();
        box->SetIsTrigger(trigger);
        return static_cast<Collider*>(box);
    };
    GameObject* parent = GameObject::Create("Holder", own->transform());
    // Under an inactive parent the scanner doesn't start until its building has been assigned.
    parent->SetActive(false);
    GameObject* o = GameObject::Create("Scanner", parent->transform());
    auto* scanner = o->AddComponent<ScannerAMD>();
    scanner->build = own;
    parent->SetActive(true);
    EXPECT_EQ(o->transform()->parent(), nullptr);  // detached on creation

    // The two near misses differ from a valid marker in one point each: the first has the right
    // name but is a trigger, the second is solid but has another name.
    scanner->OnTriggerEnter(marker(gunA, "amdTag", true));
    scanner->OnTriggerEnter(marker(gunA, "gunBase", false));
    EXPECT_FALSE(own->airCannon);
    EXPECT_FALSE(scanner->searchDone);
    scanner->OnTriggerEnter(marker(gunA, "amdTag", false));
    EXPECT_EQ(own->airCannon.get(), gunA);
    // The search ended with the first match, so a later valid marker doesn't replace the link.
    scanner->OnTriggerEnter(marker(gunB, "amdTag", false));
    EXPECT_EQ(own->airCannon.get(), gunA);

    Ref<GameObject> ref(o);
    Steps(99);
    EXPECT_TRUE(ref);
    Steps(2);  // gone 2 s after creation
    EXPECT_FALSE(ref);
}

TEST_F(ScannerTest, FindsAMarkerThroughThePhysicsTriggers) {
    BuildSlicedCtrl* own = Building(Office(1), {-40, 0, 0});
    BuildSlicedCtrl* gun = Building(Office(1), {0, 0, 0});
    GameObject* holder = GameObject::Create("Gun", gun->transform());
    GameObject* tag = GameObject::Create("amdTag", holder->transform());
    // This sets a world position, so the marker lies away from its structure, inside the scanner's
    // box: 6 wide around -22 reaches from -25 to -19 for a unit box.
    tag->transform()->SetPosition({-20, 2, 0});
    tag->AddComponent<BoxCollider>();
    GameObject* o = world().NewInactiveRoot("Scanner");
    o->transform()->SetPosition({-22, 2, 0});
    o->AddComponent<BoxCollider>()->SetIsTrigger(true);
    o->transform()->SetLocalScale({6, 2, 2});
    // Trigger contacts need a body on at least one side, and the marker is placed without one of
    // its own.
    o->AddComponent<Rigidbody>()->SetIsKinematic(true);
    o->AddComponent<ScannerAMD>()->build = own;
    o->SetActive(true);
    Steps(3);
    EXPECT_EQ(own->airCannon.get(), gun);
}

TEST_F(BuildingTest, PreloadReportsAMeshColliderWithoutAMeshFilter) {
    GameObject* root = world().NewInactiveRoot("Building");
    GameObject* levelObject = GameObject::Create("Level", root->transform());
    auto* level = levelObject->AddComponent<BuildLevelCtrl>();
    auto* building = root->AddComponent<BuildSlicedCtrl>();
    GameObject* bare = GameObject::Create("Bare", levelObject->transform());
    auto* collider = bare->AddComponent<MeshCollider>();
    LogCapture log;
    // Called by hand, because the root is never activated in this test.
    building->PreloadBuilding();
    EXPECT_TRUE(log.HasError("MeshCollider exist, but MeshFilter is null"));
    // The collider is reported and left without a mesh, and preloading still goes on to link the
    // storey to its building.
    EXPECT_EQ(collider->sharedMesh(), nullptr);
    EXPECT_EQ(level->build.get(), building);
}

}  // namespace
