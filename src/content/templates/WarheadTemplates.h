// The explosion templates that bombs turn into: "ExplosionSmall", "ExplosionMedium" and
// "ExplosionLarge", sized by the explosion tunables of weapons.json.
#pragma once

void RegisterWarheadTemplates();
