// WeaponData: one weapon's tunables and run-time state; WeaponDataHub: one for each weapon of
// frame/WeaponList.h.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Template.h"
#include "frame/Enums.h"
#include "frame/WeaponList.h"

class Sprite;

// Each weapon's place in the unlocking order, by enumeration value (the rows of
// frame/WeaponList.h).
#define RUBBLE_UNLOCK_PLACE(member, field, unlockPlace) unlockPlace,
inline constexpr std::array<int, Enums::kWeaponCount> kWeaponUnlockPlaces = {RUBBLE_WEAPONS(RUBBLE_UNLOCK_PLACE)};
#undef RUBBLE_UNLOCK_PLACE

// The weapon that is always there, place 0 of the order: it is never mined or bought, its
// charges never run out, and the bomber always brings it.
inline constexpr Enums::Weapon kFreeWeapon = [] {
    for (size_t i = 0; i < kWeaponUnlockPlaces.size(); ++i)
        if (kWeaponUnlockPlaces[i] == 0) return static_cast<Enums::Weapon>(i);
    return Enums::Weapon{};
}();

struct WeaponData {
    // The falling bomb of a weapon whose asset is one: a template named after the asset is
    // made from it.
    struct Bomb {
        float radius = 0.0f;  // metres
        float length = 0.0f;  // metres, nose to fins
        float mass = 0.0f;    // kg
    };

    Enums::Weapon type = kFreeWeapon;  // its key in weapons.json is the member's name
    // True: the bomber drops `asset` on the target; false: `asset` is created at the target.
    // The free weapon always comes by bomber whatever this says.
    bool isPlaneDelivery = true;
    bool isTriple = false;  // the bomber drops three bombs
    std::string name;       // shown in the weapon shop
    int32_t price = 0;      // coins per charge
    int32_t starsToUnlock = 0;  // stars mined towards it that unlock it
    int32_t tryItReward = 0;  // charges granted by the try-it offer
    std::shared_ptr<Sprite> icon;  // drawn by the content, not read from the data
    std::shared_ptr<Sprite> aim;
    float aimSize = 1.0f;  // uniform scale of the reticle
    // The entry of weapons.json's explosions that sizes this weapon's blast: the warhead of its
    // bombs or meteors, the orbital laser's ground blast, or the nuclear or antimatter blast
    // that the asset itself is.
    std::string explosion;
    TemplateRef asset;     // the template fired: created at the target, or dropped by the bomber
    std::optional<Bomb> bomb;  // set when the asset is a falling bomb

    // Run time, kept from one scene to the next for the life of the process.
    int32_t amount = 0;
    int32_t minedStars = 0;

    bool isFree() const { return type == kFreeWeapon; }
};

struct WeaponDataHub {
    // One field per row of frame/WeaponList.h: bombSmall1x, bombSmall3x, ... MeteorShower.
#define RUBBLE_HUB_FIELD(member, field, unlockPlace) WeaponData field;
    RUBBLE_WEAPONS(RUBBLE_HUB_FIELD)
#undef RUBBLE_HUB_FIELD

    // The weapons offered for star mining, in unlocking order (the free weapon is not among
    // them). A new array on every call.
    std::vector<WeaponData*> GetWeaponArray();
    // The data of one weapon.
    WeaponData& Get(Enums::Weapon weapon);
};
