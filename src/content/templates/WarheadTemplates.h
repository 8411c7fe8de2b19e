// The explosion templates that bombs turn into: "ExplosionSmall", "ExplosionMedium" and
// "ExplosionLarge", and the orbital laser's ground blast "ExplosionImpulse", sized by the
// explosion tunables of weapons.json.
#pragma once

void RegisterWarheadTemplates();
