// The weapons' templates follow weapons.json: every weapon fires a template that exists, and a
// falling bomb is shaped, weighed and armed as its weapon's entry says.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "frame/GameData.h"
#include "support/ContentFixture.h"
#include "weapons/ProjectileCtrl.h"

namespace {

using WeaponTemplatesTest = ContentFixture;

TEST_F(WeaponTemplatesTest, EveryWeaponFiresATemplateThatExists) {
    WeaponDataHub& hub = GameData::Ins().weaponDataHub;
    for (Enums::Weapon type : Enums::AllWeapons()) EXPECT_TRUE(hub.Get(type).asset) << Enums::Name(type);
}

TEST_F(WeaponTemplatesTest, ABombIsShapedWeighedAndArmedAsItsWeaponSays) {
    WeaponData& weapon = GameData::Ins().weaponDataHub.bombMedium1x;
    ASSERT_TRUE(weapon.bomb);
    weapon.explosion = "large";
    weapon.bomb->mass = 333.0f;
    weapon.bomb->length = 2.5f;
    GameObject* bomb = Instantiate(*weapon.asset.get(), {0, 50, 0}, Math::identity);
    EXPECT_EQ(bomb->GetComponent<ProjectileCtrl>()->warheadAsset.name(), "ExplosionLarge");
    EXPECT_EQ(bomb->GetComponent<Rigidbody>()->mass(), 333.0f);
    EXPECT_EQ(bomb->GetComponent<CapsuleCollider>()->height(), 2.5f);
}

}  // namespace
