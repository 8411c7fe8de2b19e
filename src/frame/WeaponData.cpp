#include "frame/WeaponData.h"

std::vector<WeaponData*> WeaponDataHub::GetWeaponArray() {
    return {&bombMedium1x, &bombLarge1x, &bombSmall3x,    &bombMedium3x, &bombLarge3x,
            &orbitCannon,  &bombAntimatter, &bombNuclear, &bombTsar,     &MeteorShower};
}

WeaponData& WeaponDataHub::Get(Enums::Weapon weapon) {
    using W = Enums::Weapon;
    switch (weapon) {
        case W::BombSmall1x: return bombSmall1x;
        case W::BombSmall3x: return bombSmall3x;
        case W::BombMedium1x: return bombMedium1x;
        case W::BombMedium3x: return bombMedium3x;
        case W::BombLarge1x: return bombLarge1x;
        case W::BombLarge3x: return bombLarge3x;
        case W::OrbitCannon: return orbitCannon;
        case W::BombAntimatter: return bombAntimatter;
        case W::BombNuclear: return bombNuclear;
        case W::BombTsar: return bombTsar;
        case W::MeteorRain: return MeteorShower;
    }
    return bombSmall1x;
}
