// ParticleLooks: the shared particle materials (additive glow, fire, spark; lit smoke) and
// small helpers for configuring one-shot effects.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/ParticleSystem.h"

class GameObject;
class Transform;

namespace ParticleLooks {
MaterialPtr Glow();   // additive bright spot
MaterialPtr Fire();   // additive puff
MaterialPtr Spark();  // additive streak
MaterialPtr Smoke();  // lit, alpha-blended puff

// A child object carrying a particle system that plays once, in world space, and removes its
// object when its last particle has died.
ParticleSystem* AddOneShot(Transform* parent, const std::string& name, float duration);
// A child object carrying a particle system that loops over cycles of `duration` seconds
// until something stops it; its particles live in `space`.
ParticleSystem* AddLooping(Transform* parent, const std::string& name, float duration,
                           ParticleSystemSimulationSpace space);
// A gradient from `from` to `to` with the alpha going through `alphas` at even times.
Gradient Fade(glm::vec3 from, glm::vec3 to, std::initializer_list<float> alphas);
}  // namespace ParticleLooks
