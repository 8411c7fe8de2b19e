// Air defence: guns placed by difficulty, the radar's pick, aiming and reloading, the launchers
// taking turns, missiles against bombs, turbines and buildings, and a gun whose structure falls.
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "buildings/BuildSlicedCtrl.h"
#include "damage/DamageMain.h"
#include "damage/DamageTurbine.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "explosions/ExplosionSimpleCtrl.h"
#include "frame/Layers.h"
#include "frame/Settings.h"
#include "support/SceneFixture.h"
#include "traffic/AirCraftGun_0.h"
#include "traffic/CannonCtrl.h"
#include "traffic/MissleCtrl.h"
#include "weapons/FlyCtrl.h"
#include "weapons/ProjectileCtrl.h"

namespace {

// An air target that never goes: a kinematic box on the target layer.
class Beacon : public Component, public IAirTarget {
public:
    // Hits are merely counted, so the beacon stays in place as a target however often it is told
    // to explode.
    int explodes = 0;
    GameObject* targetObject() const override { return gameObject(); }
    Transform* targetTransform() const override { return transform(); }
    Enums::AirTrg trgType() const override { return Enums::AirTrg::Projectile; }
    // Returns the member itself by reference, so callbacks added by a missile or a gun stay with
    // this beacon.
    MulticastAction& onAirTargetDestroy() override { return callbacks; }
    void ExplodeAsTarget() override { ++explodes; }
    MulticastAction callbacks;
};

class AirDefenceTest : public SceneFixture {
protected:
    void TearDown() override {
        // The difficulty is static; without this, a test that ends on Hard would hand it to the
        // next one.
        Settings::difficulLevel = Enums::DifficultLevel::Sandbox;
        SceneFixture::TearDown();
    }
    AirCraftGun_0* Gun(glm::vec3 at) {
        return Instantiate(*Templates::Find("AirDefenceGunEasy"), at, Math::identity)->GetComponent<AirCraftGun_0>();
    }
    // A small bomb hanging in the air (no gravity), or falling when `falls`.
    ProjectileCtrl* Bomb(glm::vec3 at, bool falls = false) {
        GameObject* bomb = Instantiate(*Templates::Find("BombSmall1x"), at, Math::identity);
        // Without gravity the bomb stays where it was put while the world is stepped, so distances
        // in a test remain exact.
        bomb->GetComponent<Rigidbody>()->SetUseGravity(falls);
        return bomb->GetComponent<ProjectileCtrl>();
    }
    Beacon* MakeBeacon(glm::vec3 at) {
        GameObject* o = GameObject::Create("Beacon");
        // Built while inactive, so that layer, collider, body and beacon are all in place when the
        // object comes alive.
        o->SetActive(false);
        o->SetLayer(LayersInt::airTarget);
        o->transform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        auto* body = o->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        auto* beacon = o->AddComponent<Beacon>();
        o->SetActive(true);
        return beacon;
    }
    MissleCtrl* Missile(glm::vec3 at, IAirTarget* target) {
        GameObject* o = Instantiate(*Templates::Find("Missile"), at, Math::identity);
        auto* missile = o->GetComponent<MissleCtrl>();
        // The target is given before the next step, so the missile never flies a frame without
        // one.
        missile->Set(target, 40.0f, 30.0f);
        return missile;
    }
};

TEST_F(AirDefenceTest, EachDifficultyAddsItsTierOnFreeSpots) {
    struct Case {
        Enums::DifficultLevel level;
        int spots;
        size_t guns;
    };
    // Each tier adds five guns to those of the tiers below: 0, 5, 10, then 15. With 7 spots, Hard
    // fills all 7 and drops the other 8.
    const Case cases[] = {{Enums::DifficultLevel::Sandbox, 20, 0},
                          {Enums::DifficultLevel::Easy, 20, 5},
                          {Enums::DifficultLevel::Medium, 20, 10},
                          {Enums::DifficultLevel::Hard, 20, 15},
                          {Enums::DifficultLevel::Hard, 7, 7}};  // placing stops when the spots run out
    for (const Case& c : cases) {
        // Guns of the previous row are removed, and one step is run, before anything is counted
        // again.
        for (AirCraftGun_0* gun : All<AirCraftGun_0>()) Destroy(gun->gameObject());
        Steps(1);
        Settings::difficulLevel = c.level;
        GameObject* root = GameObject::Create("Spawner");
        root->SetActive(false);
        root->transform()->SetPosition({-100, 0, 100});
        // Counts from 1 because the spawner's own position is a spot too: 20 spots are the root
        // and 19 children, 10 units apart.
        for (int i = 1; i < c.spots; ++i)
            GameObject::Create("Spot", root->transform())->transform()->SetPosition({-100.0f + 10.0f * i, 0, 100});
        auto* spawner = root->AddComponent<CannonCtrl>();  // every count left at 0
        spawner->amdEasyAsset = TemplateRef("AirDefenceGunEasy");
        spawner->amdMediumAsset = TemplateRef("AirDefenceGunMedium");
        spawner->amdHardAsset = TemplateRef("AirDefenceGunHard");
        spawner->CustomAction();
        ASSERT_EQ(spawner->spawnPos.size(), static_cast<size_t>(c.spots));
        // A Ref turns empty when its object is destroyed, which is how the check below sees that
        // the spawner removes itself on Sandbox and stays on the other levels.
        Ref<GameObject> spawnerObject = root;
        root->SetActive(true);
        Steps(1);
        const std::vector<AirCraftGun_0*> guns = All<AirCraftGun_0>();
        EXPECT_EQ(guns.size(), c.guns) << static_cast<int>(c.level);
        // Two guns sharing a spot would be at distance 0, while neighbouring spots are 10 apart.
        for (size_t i = 0; i < guns.size(); ++i)
            for (size_t j = i + 1; j < guns.size(); ++j)
                EXPECT_GT(glm::distance(guns[i]->transform()->position(), guns[j]->transform()->position()), 1.0f);
        EXPECT_EQ(!spawnerObject, c.level == Enums::DifficultLevel::Sandbox);
        if (spawnerObject) Destroy(spawnerObject.get());
    }
}

TEST_F(AirDefenceTest, RadarTakesTheNearestTargetAtOrAboveTheGun) {
    const glm::vec3 site(0, 20, 0);  // up on a mast, clear of the ground
    AirCraftGun_0* gun = Gun(site);
    struct Case {
        glm::vec3 at;  // from the gun
        bool seen;
    };
    // A target level with the gun is seen and one 0.05 lower is not; 40 up and 20 aside is in
    // range, 200 away is beyond it.
    const Case cases[] = {{{0, 0, 30}, true}, {{0, -0.05f, 30}, false}, {{20, 40, 0}, true}, {{0, 5, 200}, false}};
    for (const Case& c : cases) {
        ProjectileCtrl* bomb = Bomb(site + c.at);
        Steps(1);
        EXPECT_EQ(gun->UpdateRadarForEnemySearch() == bomb->transform(), c.seen) << c.at.x << " " << c.at.y << " " << c.at.z;
        // Removed before the next row, so each search has a single candidate.
        Destroy(bomb->gameObject());
        Steps(1);
    }
    ProjectileCtrl* far = Bomb(site + glm::vec3(0, 50, 40));
    // About 31.6 units away against 64 for the other bomb. The farther one is created first, so
    // picking the first found would fail.
    ProjectileCtrl* near = Bomb(site + glm::vec3(30, 10, 0));
    Steps(1);
    EXPECT_EQ(gun->UpdateRadarForEnemySearch(), near->transform());
    (void)far;
}

TEST_F(AirDefenceTest, LaunchersTakeTurnsLeftFirst) {
    AirCraftGun_0* gun = Gun({0, 0, 0});
    Beacon* beacon = MakeBeacon({0, 80, 0});
    Steps(1);
    for (int shot = 0; shot < 5; ++shot) {
        // Even shots are expected from the left launcher and odd ones from the right. The position
        // is read before firing, to compare with where the missile appears.
        const glm::vec3 expected = (shot % 2 == 0 ? gun->launcherLeft : gun->launcherRight)->position();
        gun->Fire(beacon->transform());
        std::vector<MissleCtrl*> missiles = All<MissleCtrl>();
        // No step runs between the shots, so the earlier missiles are still there and the newest
        // is the last in the list.
        ASSERT_EQ(missiles.size(), static_cast<size_t>(shot + 1));
        EXPECT_LT(glm::distance(missiles.back()->transform()->position(), expected), 1e-3f) << shot;
        EXPECT_EQ(missiles.back()->gameObject()->layer(), 0);
    }
    // Something without the air-target interface is aimed at, never fired at.
    GameObject* crate = GameObject::Create("Crate");
    gun->Fire(crate->transform());
    // Still 5 after the five real shots: the refused target did not use up a launcher's turn.
    EXPECT_EQ(gun->launcherSwitcher, 5);
}

TEST_F(AirDefenceTest, GunAimsThenFiresAtMostOnceASecondAndIdlesWithNothingInView) {
    AirCraftGun_0* gun = Gun({0, 0, 0});
    Steps(60);  // its first second's count runs out with nothing to shoot
    // With nothing in view the gun switches itself off; the beacon placed next has to bring it
    // back to work.
    EXPECT_FALSE(gun->enabled());
    EXPECT_FALSE(gun->isReload);
    MakeBeacon({30, 50, 0});  // inside the radar
    std::vector<float> shots;
    // 175 steps of 0.02 s make a window of 3.5 s, in which three shots are expected.
    for (int step = 1; step <= 175; ++step) {
        const int before = gun->launcherSwitcher;
        Steps(1);
        // A change of the launcher counter marks a shot, timed to the step in which it happened.
        if (gun->launcherSwitcher != before) shots.push_back(0.02f * static_cast<float>(step));
    }
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_GT(shots[0], 0.1f);  // it swings round from facing +z first
    for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 1.0f - 1e-3f);
    const glm::vec3 aim = gun->bridge->transform()->forward();
    // The direction is measured from 6.4 above the gun's base. A dot product over 0.99 means the
    // barrel points within about 8 degrees of the beacon.
    EXPECT_GT(glm::dot(aim, glm::normalize(glm::vec3(30, 50.0f - 6.4f, 0))), 0.99f);
}

TEST_F(AirDefenceTest, MissileMeetsBombsAndBuildingsDifferently) {
    struct Case {
        const char* what;
        bool wall;         // a building face between the missile and the bomb
        bool bombExplodes;
    };
    const Case cases[] = {{"open sky", false, true}, {"building in the way", true, false}};
    float x = -80.0f;
    for (const Case& c : cases) {
        ProjectileCtrl* bomb = Bomb({x, 50, 0});
        Ref<ProjectileCtrl> bombRef = bomb;
        if (c.wall) {
            GameObject* wall = GameObject::Create("Wall");
            wall->SetLayer(LayersInt::physicsObj);
            wall->transform()->SetPosition({x, 35, 0});
            // The slab is 1 thick around y = 35, between the missile at 20 and the bomb at 50, so
            // a climbing missile meets it first.
            wall->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
        }
        MissleCtrl* missile = Missile({x, 20, 0}, bomb);
        Ref<MissleCtrl> missileRef = missile;
        std::vector<glm::vec3> blasts;
        // Stops at the first step that shows a blast, or after 100 steps (2 s), so a missile that
        // never goes off fails the count below.
        for (int step = 0; step < 100 && blasts.empty(); ++step) {
            Steps(1);
            for (ExplosionSimpleCtrl* e : All<ExplosionSimpleCtrl>()) blasts.push_back(e->transform()->position());
        }
        ASSERT_EQ(blasts.size(), 1u) << c.what;  // one warhead: the bomb's or the missile's
        EXPECT_FALSE(missileRef) << c.what;
        EXPECT_EQ(!bombRef, c.bombExplodes) << c.what;
        // The height tells which object was hit: about 50 for the bomb, about 35 for the building.
        EXPECT_NEAR(blasts[0].y, c.bombExplodes ? 50.0f : 35.0f, 1.5f) << c.what;
        for (ExplosionSimpleCtrl* e : All<ExplosionSimpleCtrl>()) Destroy(e->gameObject());
        // The next case is set 80 units aside, clear of what this one leaves behind.
        x += 80.0f;
        Steps(1);
    }
}

TEST_F(AirDefenceTest, MissileWhoseBombHasGoneFallsAndItsTrailStaysBehind) {
    ProjectileCtrl* bomb = Bomb({0, 60, 0});
    MissleCtrl* missile = Missile({0, 20, 80}, bomb);
    Ref<MissleCtrl> missileRef = missile;
    // A few frames of normal pursuit first, so the target is lost in flight and not at launch.
    Steps(5);
    Destroy(bomb->gameObject());  // as if it had hit the ground: no callbacks
    Steps(2);
    EXPECT_TRUE(missile->rgb->useGravity());
    EXPECT_FALSE(missile->IsTrgObjAlive());
    // Taken while the missile still exists, because its psTail cannot be reached through it
    // afterwards.
    Ref<ParticleSystem> tail = missile->psTail;
    for (int step = 0; step < 300 && missileRef; ++step) Steps(1);
    ASSERT_FALSE(missileRef);  // came down on the ground and went off there
    ASSERT_TRUE(tail);
    // The trail has been detached from the missile, and with looping off it ends by itself instead
    // of smoking on.
    EXPECT_EQ(tail->transform()->parent(), nullptr);
    EXPECT_FALSE(tail->main.loop);
}

TEST_F(AirDefenceTest, MissileBurstsAnOncomingBombersEngineAndDownsIt) {
    // The counter is static and carries over between tests, so the difference is checked and not
    // the value.
    const int reachedBefore = MissleCtrl::targetsReached;
    GameObject* plane = Instantiate(*Templates::Find("Bomber"), {0, 60, -150}, Math::identity);
    // The plane flies along +z, towards the missile that is placed 120 ahead of its engine.
    plane->GetComponent<FlyCtrl>()->LaunchPlane({0, 0, 1});
    Ref<Plane1::DamageMain> main = plane->GetComponent<Plane1::DamageMain>();
    Plane1::DamageTurbine* turbine = nullptr;
    for (const auto& s : main->allSections)
        if (s->gameObject()->name() == "TurbineL") turbine = dynamic_cast<Plane1::DamageTurbine*>(s.get());
    ASSERT_TRUE(turbine);
    Steps(1);
    int told = 0;
    // Straight ahead of the engine, so the two meet head on.
    Missile(turbine->transform()->position() + glm::vec3(0, 0, 120), turbine);
    turbine->onAirTargetDestroy() += [&] { ++told; };
    for (int step = 0; step < 150 && !turbine->IsTurbineExploded; ++step) Steps(1);
    EXPECT_TRUE(turbine->IsTurbineExploded);
    EXPECT_TRUE(main->isDowned);
    EXPECT_EQ(MissleCtrl::targetsReached, reachedBefore + 1);
    EXPECT_TRUE(All<MissleCtrl>().empty());
    EXPECT_EQ(All<ExplosionSimpleCtrl>().size(), 0u);  // a missile that reaches an engine has no warhead of its own
    // Breaking the plane after the hit must not tell the listeners again: the count stays 1 over
    // both events.
    main->OnPlaneBreaked();
    EXPECT_EQ(told, 1);
}

TEST_F(AirDefenceTest, GunWhoseStructureFallsDropsItsLaunchers) {
    GameObject* structure = GameObject::Create("Structure");
    auto* sliced = structure->AddComponent<BuildSlicedCtrl>();
    GameObject* holder = GameObject::Create("Holder");
    // The holder is inactive while the gun is made, so slicedCtrl is set before the gun wakes and
    // hooks itself to the structure's actOnDestroy.
    holder->SetActive(false);
    AirCraftGun_0* gun = Instantiate(*Templates::Find("AirDefenceGunMedium"), holder->transform())->GetComponent<AirCraftGun_0>();
    gun->slicedCtrl = sliced;
    holder->SetActive(true);
    Steps(1);
    ASSERT_TRUE(sliced->actOnDestroy);
    // Copied now, because the launcher it is read from is gone after the fall.
    const auto material = gun->launcherLeft->gameObject()->GetComponent<MeshRenderer>()->sharedMaterials();
    // The callback is run by hand; the structure object itself stays.
    sliced->actOnDestroy();
    Steps(1);
    EXPECT_FALSE(gun->bridge);
    EXPECT_FALSE(gun->launcherLeft);
    EXPECT_FALSE(gun->launcherRight);
    int loose = 0;
    for (const auto& o : world().objects())
        if (o->name().find("LooseLauncher") != std::string::npos) {
            ++loose;
            EXPECT_EQ(o->GetComponent<MeshRenderer>()->sharedMaterials(), material);
        }
    // One loose piece for each launcher, wearing the same materials as the launcher it replaces.
    EXPECT_EQ(loose, 2);
    MakeBeacon({0, 60, 0});
    Steps(10);  // nothing left to aim or fire with
    // The gun lives on without its bridge and launchers, and a beacon overhead must not make it
    // fire or crash.
    EXPECT_EQ(gun->launcherSwitcher, 0);
}

}  // namespace
