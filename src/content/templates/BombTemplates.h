// The falling bombs (one for each weapon that weapons.json gives a bomb, named after its asset:
// a projectile carrying the warhead of the weapon's explosion), the bomber that delivers them,
// and the same aircraft parked ("ParkedAircraft"), which stands on the ground where it is put.
#pragma once

void RegisterBombTemplates();
