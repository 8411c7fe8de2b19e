// The game's script commands (select, aim, fire, give-coins, give) and state keys (balance,
// currentWeapon, weapons.*, explosions).
#pragma once

void RegisterGameAutomation();
