// AirDefenceTemplates: the air-defence guns of the three tiers, their homing missile, the loose
// launcher a destroyed gun drops, the gun spawner of a city, and the fire, glow and burst
// effects of aircraft sections.
#pragma once

#include <vector>

#include <glm/glm.hpp>

class GameObject;
class ParticleSystem;
class Transform;

void RegisterAirDefenceTemplates();

namespace AirDefenceContent {
// A gun's plinth is this wide on both sides, and the gun this tall from its base, metres.
constexpr float kGunFootprint = 7.2f;
constexpr float kGunHeight = 8.0f;

// The city's gun spawner with one spot at each of `spots` (world positions, on the ground or on
// a roof).
GameObject* BuildCannonSpawner(const std::vector<glm::vec3>& spots);
// A section's fire, hidden until it starts burning.
ParticleSystem* SectionFire(Transform* section, float size);
// A flying engine's exhaust glow, playing from the start.
ParticleSystem* EngineShine(Transform* turbine);
// The fire of a burst turbine, waiting to be played.
ParticleSystem* TurbineFireDowned(Transform* turbine);
}  // namespace AirDefenceContent
