// Saves: the only code that reads or writes the persistent preferences.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "frame/Enums.h"

class Saves {
public:
    // Changes that belong together (coins paid and the charge bought, a box paid and its prize)
    // made while one of these lives reach the disk together or not at all.
    using Batch = Preferences::Batch;

    static int32_t ReadBalance();
    static void WriteBalance(int32_t value);
    static int32_t ReadRateUs();
    static void WriteRateUs(int32_t value);
    // Privacy consent for advertising: -1 until consent is received (and after withdrawal), 0 after.
    static int32_t ReadNpa();
    static void WriteNpa(int32_t value);
    static int32_t ReadBackward();
    static void WriteBackward(int32_t value);
    // Whether the game page shows its frame-rate readout: 1 shown, 0 (the default) hidden.
    static int32_t ReadFpsMonitor();
    static void WriteFpsMonitor(int32_t value);
    static int32_t ReadWeaponAmount(Enums::Weapon weapon);
    static void WriteWeaponAmount(Enums::Weapon weapon, int32_t value);
    static int32_t ReadWeaponMinedStars(Enums::Weapon weapon);
    static void WriteWeaponMinedStars(Enums::Weapon weapon, int32_t value);

    // What the store has to tell the player (a damaged store moved aside, progress that
    // cannot be saved), each once.
    static std::vector<Preferences::Notice> TakeNotices();

    // The keys, built from the weapon's member name on every call.
    static std::string AmountKey(Enums::Weapon weapon);
    static std::string MinedStarsKey(Enums::Weapon weapon);
};
