// WeaponData: one weapon's tunables and run-time state; WeaponDataHub: all eleven of them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "frame/Enums.h"

class Sprite;
class ButtonWeaponCtrl;

struct WeaponData {
    Enums::Weapon type = Enums::Weapon::BombSmall1x;
    // True: the bomber drops `asset` on the target; false: `asset` is created at the target.
    // The small single bomb always comes by bomber whatever this says.
    bool isPlaneDelivery = true;
    bool isTriple = false;  // the bomber drops three bombs
    std::string name;       // shown in the weapon shop
    int32_t price = 0;      // coins per charge
    int32_t starsToUnlock = 0;
    int32_t tryItReward = 0;  // charges granted by the try-it offer
    std::shared_ptr<Sprite> icon;
    std::shared_ptr<Sprite> aim;
    float aimSize = 1.0f;  // uniform scale of the reticle
    // The entry of weapons.json's explosions that sizes this weapon's blast: the warhead of its
    // bombs or meteors, the orbital laser's ground blast, or the nuclear or antimatter blast
    // that the asset itself is.
    std::string explosion;
    TemplateRef asset;     // the template fired: created at the target, or dropped by the bomber

    // Run time, kept from one scene to the next for the life of the process.
    int32_t amount = 0;
    int32_t minedStars = 0;
    Ref<ButtonWeaponCtrl> btn;
};

struct WeaponDataHub {
    WeaponData bombSmall1x, bombSmall3x, bombMedium1x, bombMedium3x, bombLarge1x, bombLarge3x, orbitCannon,
        bombAntimatter, bombNuclear, bombTsar, MeteorShower;

    // The ten weapons offered for star mining, in unlocking order (the small single bomb is
    // not among them). A new array on every call.
    std::vector<WeaponData*> GetWeaponArray();
    // The data of one weapon.
    WeaponData& Get(Enums::Weapon weapon);
};
