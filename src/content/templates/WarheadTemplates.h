// The plain explosion templates that bombs, meteors and missiles turn into: one for every entry
// of weapons.json's explosions, named "Explosion" and the entry's name with a capital
// ("small" is "ExplosionSmall", the orbital laser's ground blast "impulse" is "ExplosionImpulse"),
// and sized by that entry.
#pragma once

#include <string>

void RegisterWarheadTemplates();

// The template name of the plain explosion sized by the entry `explosion`.
std::string WarheadTemplateName(const std::string& explosion);
