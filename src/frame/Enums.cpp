/*
 * Converts between enum members and their names by position in a table: Name indexes with the
 * member's value, and the parsers return the index of an exact, case-sensitive match or nullopt.
 * The weapon table expands the same list as the enum, so the two cannot drift apart; the other
 * tables are written by hand and must follow the order of their enums.
 */
#include "frame/Enums.h"

namespace {
#define RUBBLE_WEAPON_NAME(member, field, unlockPlace) #member,
constexpr std::array<std::string_view, Enums::kWeaponCount> kWeaponNames = {RUBBLE_WEAPONS(RUBBLE_WEAPON_NAME)};
#undef RUBBLE_WEAPON_NAME
constexpr std::array<std::string_view, Enums::kDifficultyCount> kDifficultyNames = {"Sandbox", "Easy", "Medium",
                                                                                    "Hard"};
constexpr std::array<std::string_view, 4> kQualityNames = {"Low", "Medium", "High", "Ultra"};
}  // namespace

// A value cast from outside the enum makes at() throw std::out_of_range instead of reading past
// the table.
std::string_view Enums::Name(Weapon weapon) { return kWeaponNames.at(static_cast<size_t>(weapon)); }
std::string_view Enums::Name(DifficultLevel level) { return kDifficultyNames.at(static_cast<size_t>(level)); }
std::string_view Enums::Name(Quality quality) { return kQualityNames.at(static_cast<size_t>(quality)); }

std::optional<Enums::Weapon> Enums::ParseWeapon(std::string_view name) {
    for (size_t i = 0; i < kWeaponNames.size(); ++i)
        if (kWeaponNames[i] == name) return static_cast<Weapon>(i);
    return std::nullopt;
}

std::optional<Enums::DifficultLevel> Enums::ParseDifficultLevel(std::string_view name) {
    for (size_t i = 0; i < kDifficultyNames.size(); ++i)
        if (kDifficultyNames[i] == name) return static_cast<DifficultLevel>(i);
    return std::nullopt;
}

const std::array<Enums::Weapon, Enums::kWeaponCount>& Enums::AllWeapons() {
    static const std::array<Weapon, kWeaponCount> all = [] {
        std::array<Weapon, kWeaponCount> weapons{};
        for (int i = 0; i < kWeaponCount; ++i) weapons[static_cast<size_t>(i)] = static_cast<Weapon>(i);
        return weapons;
    }();
    return all;
}
