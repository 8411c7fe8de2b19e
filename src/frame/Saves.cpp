/*
 * Ties each saved value to a preference key and to the default returned when that key is absent.
 * Single values use fixed keys, while weapon values build theirs from the weapon's name. The key
 * strings are therefore part of the save format: changing one, or renaming a weapon, makes values
 * already saved under the old key read as the default.
 */
#include "frame/Saves.h"

#include "engine/Preferences.h"

std::string Saves::AmountKey(Enums::Weapon weapon) { return std::string(Enums::Name(weapon)); }
// The suffix keeps the two values of a weapon apart: BombTsar stores its charges under "BombTsar"
// and its stars under "BombTsar_mine".
std::string Saves::MinedStarsKey(Enums::Weapon weapon) { return std::string(Enums::Name(weapon)) + "_mine"; }

std::vector<Preferences::Notice> Saves::TakeNotices() { return Preferences::TakeNotices(); }

int32_t Saves::ReadBalance() { return Preferences::GetInt("Balance", 0); }
void Saves::WriteBalance(int32_t value) { Preferences::SetInt("Balance", value); }
int32_t Saves::ReadRateUs() { return Preferences::GetInt("RateUs", 0); }
void Saves::WriteRateUs(int32_t value) { Preferences::SetInt("RateUs", value); }
// The default is -1 because 0 is itself a stored answer.
int32_t Saves::ReadNpa() { return Preferences::GetInt("npa", -1); }
void Saves::WriteNpa(int32_t value) { Preferences::SetInt("npa", value); }
int32_t Saves::ReadBackward() { return Preferences::GetInt("Backward", 0); }
void Saves::WriteBackward(int32_t value) { Preferences::SetInt("Backward", value); }
int32_t Saves::ReadFpsMonitor() { return Preferences::GetInt("FpsMonitor", 0); }
void Saves::WriteFpsMonitor(int32_t value) { Preferences::SetInt("FpsMonitor", value); }

int32_t Saves::ReadWeaponAmount(Enums::Weapon weapon) { return Preferences::GetInt(AmountKey(weapon), 0); }
void Saves::WriteWeaponAmount(Enums::Weapon weapon, int32_t value) { Preferences::SetInt(AmountKey(weapon), value); }
int32_t Saves::ReadWeaponMinedStars(Enums::Weapon weapon) { return Preferences::GetInt(MinedStarsKey(weapon), 0); }
void Saves::WriteWeaponMinedStars(Enums::Weapon weapon, int32_t value) {
    Preferences::SetInt(MinedStarsKey(weapon), value);
}
