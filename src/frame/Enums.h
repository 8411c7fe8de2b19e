// The game's shared enumerations, with the member names that save keys and data files use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "frame/WeaponList.h"

struct Enums {
    enum class BtnType : int32_t { MainMenu = 0, Panel = 1, Custom = 2 };
    enum class Pointer : int32_t { Down = 0, Up = 1, Click = 2 };
    enum class Quality : int32_t { Low = 0, Medium = 1, High = 2, Ultra = 3 };
    enum class DifficultLevel : int32_t { Sandbox = 0, Easy = 1, Medium = 2, Hard = 3 };
#define RUBBLE_WEAPON_MEMBER(member, field, unlockPlace) member,
    // BombSmall1x 0, BombSmall3x 1, ... MeteorRain 10: the rows of frame/WeaponList.h.
    enum class Weapon : int32_t { RUBBLE_WEAPONS(RUBBLE_WEAPON_MEMBER) };
#undef RUBBLE_WEAPON_MEMBER
    enum class PlaneMode : int32_t { Fly = 0, Idle = 1 };
    enum class AirTrg : int32_t { Turbine = 0, Projectile = 1 };

#define RUBBLE_COUNT_WEAPON(member, field, unlockPlace) +1
    static constexpr int kWeaponCount = 0 RUBBLE_WEAPONS(RUBBLE_COUNT_WEAPON);
#undef RUBBLE_COUNT_WEAPON
    static constexpr int kDifficultyCount = 4;

    // Member names, exactly as spelled above.
    static std::string_view Name(Weapon weapon);
    static std::string_view Name(DifficultLevel level);
    static std::string_view Name(Quality quality);
    static std::optional<Weapon> ParseWeapon(std::string_view name);
    static std::optional<DifficultLevel> ParseDifficultLevel(std::string_view name);
    static const std::array<Weapon, kWeaponCount>& AllWeapons();
};
