// The falling bombs (one for each weapon that weapons.json gives a bomb, named after its asset:
// a projectile carrying the warhead of the weapon's explosion) and the bomber that delivers them.
#pragma once

void RegisterBombTemplates();
