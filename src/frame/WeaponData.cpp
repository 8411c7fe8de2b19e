/*
 * Turns the weapon list into a lookup by enumeration value and an array in unlocking order. A
 * compile-time check on the places guarantees that the array has no empty or doubly filled slot.
 */
#include "frame/WeaponData.h"

namespace {
// One weapon has place 0 and the others 1, 2 ... each once.
constexpr bool PlacesAreAnOrder() {
    std::array<int, Enums::kWeaponCount> used{};
    for (int place : kWeaponUnlockPlaces) {
        // The range test must come before the index. With as many places as weapons, no repeats
        // also means no gaps.
        if (place < 0 || place >= Enums::kWeaponCount || used[static_cast<size_t>(place)]) return false;
        used[static_cast<size_t>(place)] = 1;
    }
    return true;
}
static_assert(PlacesAreAnOrder(), "frame/WeaponList.h: the unlocking places must be 0, 1, 2 ..., each used once");
}  // namespace

std::vector<WeaponData*> WeaponDataHub::GetWeaponArray() {
    // Place 0 is left out, so place p lands at index p - 1: BombMedium1x, place 1, comes first.
    // The pointers refer to this hub's own fields and must not outlive it.
    std::vector<WeaponData*> order(Enums::kWeaponCount - 1);
    for (Enums::Weapon weapon : Enums::AllWeapons())
        if (const int place = kWeaponUnlockPlaces[static_cast<size_t>(weapon)]; place > 0)
            order[static_cast<size_t>(place - 1)] = &Get(weapon);
    return order;
}

WeaponData& WeaponDataHub::Get(Enums::Weapon weapon) {
    switch (weapon) {
#define RUBBLE_HUB_CASE(member, field, unlockPlace) \
    case Enums::Weapon::member:                     \
        return field;
        RUBBLE_WEAPONS(RUBBLE_HUB_CASE)
#undef RUBBLE_HUB_CASE
    }
    // Reached only by a value that matches no row of the list.
    return bombSmall1x;
}
