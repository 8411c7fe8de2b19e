// The game's script commands (select, aim, aim-building, fire, give-coins, give, ask-rate-us)
// and state keys (balance, currentWeapon, weapons.*, explosions).
#pragma once

void RegisterGameAutomation();
