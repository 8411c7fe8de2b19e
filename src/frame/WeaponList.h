// The list of the weapons, one row each: what adding a weapon starts from. The rows make the
// Enums::Weapon members (numbered by their place here; saves and data files use the names),
// their names, WeaponDataHub's fields and its lookup, and the order stars unlock them in.
//
//   X(member, WeaponDataHub field, place in the unlocking order)
//
// Place 0 is the weapon that is always there (kFreeWeapon, never mined or bought); the others
// are mined one after the other in the order of their places, 1, 2, 3 ... Everything else
// about a weapon is data (data/weapons.json, read by frame/GameData.cpp); its reticle and shop
// icon are drawn in content/art, where the compiler stops at a weapon without them.
#pragma once

#define RUBBLE_WEAPONS(X)                \
    X(BombSmall1x, bombSmall1x, 0)       \
    X(BombSmall3x, bombSmall3x, 3)       \
    X(BombMedium1x, bombMedium1x, 1)     \
    X(BombMedium3x, bombMedium3x, 4)     \
    X(BombLarge1x, bombLarge1x, 2)       \
    X(BombLarge3x, bombLarge3x, 5)       \
    X(OrbitCannon, orbitCannon, 6)       \
    X(BombAntimatter, bombAntimatter, 7) \
    X(BombNuclear, bombNuclear, 8)       \
    X(BombTsar, bombTsar, 9)             \
    X(MeteorRain, MeteorShower, 10)
