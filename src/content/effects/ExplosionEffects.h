// ExplosionEffects: the look of an explosion: a flash, a fireball, a column of smoke and
// sparks, each a particle system that plays once and removes itself.
#pragma once

#include <vector>

#include "engine/Ref.h"

class GameObject;
class ParticleSystem;

namespace ExplosionEffects {
// Adds the effects under `root`, sized for an explosion of this radius (world units).
std::vector<Ref<ParticleSystem>> Build(GameObject& root, float radius);
}
