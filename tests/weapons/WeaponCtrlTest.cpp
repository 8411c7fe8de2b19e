// Firing: charges and their saves, the free small bomb by bomber, the reload, the nuclear gate,
// star mining, and the heading shared by the scenes of one process.
#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/scenes/GameSceneFrame.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "explosions/ExplosionNuclearCtrl.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "support/SceneFixture.h"
#include "weapons/FlyCtrl.h"
#include "weapons/WeaponCtrl.h"

namespace {

// Fires weapons through the scene's WeaponCtrl and reads the outcome from charges, saved values
// and objects in the world. A shot that comes by bomber is counted by its FlyCtrl; tests of direct
// weapons swap the asset for a template that carries a Marker, so a shot can be counted without
// its real effect. The fixture resets the static weapon and nuclear flag before the scene is set
// up, because statics outlive a test. Time passes only through Steps, at 0.02 s a frame, so two
// calls to Fire without a step between them meet the same reload state.
struct Marker : Component {};

class WeaponTest : public SceneFixture {
protected:
    void SetUp() override {
        // Cleared before the base SetUp, so that the weapon found afterwards was picked by the new
        // scene and not left by an earlier test.
        WeaponCtrl::currentWeapon = nullptr;
        ExplosionNuclearCtrl::isAlive = false;
        SceneFixture::SetUp();
        // A function static outlives the fixture, which gtest creates anew for each test, so the
        // template is registered once per process.
        static bool registered = false;
        if (!registered) {
            Templates::Register("test.marker", [](GameObject& root) { root.AddComponent<Marker>(); });
            registered = true;
        }
        hub = &GameData::Ins().weaponDataHub;
        weapons = frame.weapons;
    }
    Transform* camera() { return frame.mainCamera->transform(); }
    // Scans the world on each call and keeps no tally, so objects left by earlier shots are
    // counted too.
    int Count(auto predicate) {
        int n = 0;
        for (const auto& o : world().objects()) n += predicate(*o) ? 1 : 0;
        return n;
    }
    int Bombers() {
        return Count([](const GameObject& o) { return o.GetComponent<FlyCtrl>() != nullptr; });
    }
    int Markers() {
        return Count([](const GameObject& o) { return o.GetComponent<Marker>() != nullptr; });
    }
    WeaponDataHub* hub = nullptr;
    WeaponCtrl* weapons = nullptr;
};

TEST_F(WeaponTest, CreationWritesBackwardAndPicksTheSmallBomb) {
    EXPECT_EQ(Saves::ReadBackward(), 1);
    EXPECT_EQ(WeaponCtrl::currentWeapon, &hub->bombSmall1x);
    EXPECT_FALSE(weapons->enabled());
    EXPECT_TRUE(weapons->allowFire);
    EXPECT_EQ(weapons->allWeapon.size(), static_cast<size_t>(Enums::kWeaponCount - 1));  // all but the small bomb
}

TEST_F(WeaponTest, SmallBombIsFreeAndAlwaysComesByBomber) {
    hub->bombSmall1x.isPlaneDelivery = false;  // ignored for this weapon
    weapons->Fire(camera());
    EXPECT_EQ(Bombers(), 1);
    // The charge is 0 before the shot and stays 0: a free weapon neither goes negative nor writes
    // a save entry.
    EXPECT_FALSE(Preferences::HasKey("BombSmall1x"));
    EXPECT_EQ(hub->bombSmall1x.amount, 0);
    // The hub is reached through GameData::Ins(), not owned by the fixture, so the flag is put
    // back by hand. The EXPECT checks above don't end the test, so this runs even when one fails.
    hub->bombSmall1x.isPlaneDelivery = true;
}

TEST_F(WeaponTest, DirectWeaponSpendsAndSavesItsLastChargeThenRefuses) {
    WeaponData& laser = hub->orbitCannon;
    laser.asset = TemplateRef("test.marker");
    laser.amount = 1;
    weapons->SwitchWeapon(&laser);
    weapons->Fire(camera());
    EXPECT_EQ(laser.amount, 0);
    EXPECT_EQ(Saves::ReadWeaponAmount(Enums::Weapon::OrbitCannon), 0);
    // The key shows that the zero was really written, which the value read back doesn't prove by
    // itself.
    EXPECT_TRUE(Preferences::HasKey("OrbitCannon"));
    EXPECT_EQ(Markers(), 1);
    // 50 frames are 1 s, longer than the 0.8 s reload, so the refusal below comes from the empty
    // charge and not from the reload.
    Steps(50);  // reload over
    weapons->Fire(camera());  // out of charges: nothing, and no reload
    EXPECT_EQ(Markers(), 1);
    EXPECT_TRUE(weapons->allowFire);
    EXPECT_EQ(Bombers(), 0);
}

TEST_F(WeaponTest, ReloadTakesPointEightSecondsOfScaledTime) {
    struct Case {
        int framesBetween;  // 0.02 s each
        float timeScale;
        int shots;
    };
    // 25 frames are 0.5 s, so the second shot is refused; 40 frames are 0.8 s, just enough for it.
    // 60 frames at scale 0 add no scaled time, so the reload stands still and one shot is counted.
    const Case cases[] = {{25, 1.0f, 1}, {40, 1.0f, 2}, {60, 0.0f, 1}};
    for (const Case& c : cases) {
        // Bombers of the previous case may still be flying, so the case counts the difference.
        const int before = Bombers();
        weapons->Fire(camera());
        Time::SetTimeScale(c.timeScale);
        Steps(c.framesBetween);
        Time::SetTimeScale(1.0f);
        weapons->Fire(camera());
        EXPECT_EQ(Bombers() - before, c.shots) << c.framesBetween << " frames at scale " << c.timeScale;
        // 0.9 s at normal scale finishes whatever reload the case left running, so the next case
        // starts ready to fire.
        Steps(45);
    }
}

TEST_F(WeaponTest, NuclearGateHoldsBackOnlyTheNuclearBomb) {
    hub->bombNuclear.asset = hub->bombTsar.asset = TemplateRef("test.marker");
    hub->bombNuclear.amount = hub->bombTsar.amount = 2;
    ExplosionNuclearCtrl::isAlive = true;
    weapons->SwitchWeapon(&hub->bombNuclear);
    weapons->Fire(camera());
    EXPECT_EQ(hub->bombNuclear.amount, 2);
    EXPECT_EQ(Markers(), 0);
    // No frame passes between the two shots, so this one also shows that the refused nuclear bomb
    // started no reload.
    weapons->SwitchWeapon(&hub->bombTsar);
    weapons->Fire(camera());
    EXPECT_EQ(hub->bombTsar.amount, 1);
    EXPECT_EQ(Markers(), 1);
}

TEST_F(WeaponTest, WeaponWithoutItsEffectKeepsItsCharges) {
    WeaponData& meteors = hub->MeteorShower;
    meteors.asset = TemplateRef("no such effect");
    meteors.amount = 2;
    weapons->SwitchWeapon(&meteors);
    LogCapture log;
    weapons->Fire(camera());
    // The error names the weapon by its save key, MeteorRain, not by the hub's field name
    // MeteorShower.
    EXPECT_TRUE(log.HasError("MeteorRain"));
    EXPECT_EQ(meteors.amount, 2);
    EXPECT_FALSE(Preferences::HasKey("MeteorRain"));
    EXPECT_TRUE(weapons->allowFire);
}

TEST_F(WeaponTest, NoGroundUnderTheAimDropsTheShot) {
    camera()->SetRotation(Math::Euler(-60.0f, 0.0f, 0.0f));  // looking at the sky
    weapons->Fire(camera());
    EXPECT_EQ(Bombers(), 0);
    EXPECT_TRUE(weapons->allowFire);
}

TEST_F(WeaponTest, MiningPicksTheStartedWeaponThenTheFirstUntouched) {
    std::vector<WeaponData*> order = hub->GetWeaponArray();
    EXPECT_EQ(weapons->GetMiningWeapon(), order[0]);
    Saves::WriteWeaponMinedStars(order[0]->type, order[0]->starsToUnlock);  // unlocked
    Saves::WriteWeaponMinedStars(order[3]->type, 3);                         // started
    // A started weapon beats an untouched one earlier in the order: order[1] has no stars yet, but
    // order[3] is chosen.
    EXPECT_EQ(weapons->GetMiningWeapon(), order[3]);
    EXPECT_FALSE(WeaponCtrl::IsLocked(*order[0]));
    EXPECT_TRUE(WeaponCtrl::IsLocked(*order[3]));
    for (WeaponData* w : order) Saves::WriteWeaponMinedStars(w->type, w->starsToUnlock);
    EXPECT_EQ(weapons->GetMiningWeapon(), nullptr);
}

TEST_F(WeaponTest, SunAndRigShareOneHeadingAcrossScenesOfTheProcess) {
    const float heading = SceneGameCtrl::CameraAxisRandomRtnY;
    EXPECT_TRUE(SceneGameCtrl::isRandomRtnSetted);
    EXPECT_NEAR(frame.rig->eulerAngles().y, heading, 0.01f);
    EXPECT_NEAR(frame.sun->transform()->eulerAngles().x, 40.0f, 0.01f);
    // The first scene is destroyed and a frame stepped before the second is built, so what carries
    // over is the static heading and not a live object.
    for (GameObject* root : world().RootObjects()) Destroy(root);
    Steps(1);
    GameSceneFrame second = BuildGameSceneFrame(city, TerrainSpec{}, {10, 0, 10}, 30.0f);
    // Compared exactly: the second scene must reuse the stored value, while the angles read back
    // from rotations need a tolerance.
    EXPECT_EQ(SceneGameCtrl::CameraAxisRandomRtnY, heading);
    EXPECT_NEAR(second.rig->eulerAngles().y, heading, 0.01f);
    EXPECT_NEAR(second.sun->transform()->eulerAngles().y, heading, 0.01f);
}

TEST_F(WeaponTest, BalanceIsSavedOnEveryChangeAndExistsAfterTheFirstScene) {
    EXPECT_TRUE(Preferences::HasKey("Balance"));
    EXPECT_EQ(Saves::ReadBalance(), 0);
    // Read back without a step, so the save has to happen inside SetBalance.
    frame.scene->SetBalance(25);
    EXPECT_EQ(Saves::ReadBalance(), 25);
}

}  // namespace
