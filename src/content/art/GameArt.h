// GameArt: the game's generated pictures (aiming reticles, particle textures), drawn once per
// process by the painter and kept.
#pragma once

#include <memory>

#include "frame/Enums.h"

class Sprite;
class Texture;

namespace GameArt {
// The ground reticle of a weapon, one world unit across at scale 1 (the weapon's aimSize
// scales it).
std::shared_ptr<Sprite> Aim(Enums::Weapon weapon);
// Particle textures: a soft round puff (smoke, fire), a bright flash glow and a thin spark.
std::shared_ptr<Texture> PuffTexture();
std::shared_ptr<Texture> GlowTexture();
std::shared_ptr<Texture> SparkTexture();
// Tileable ground textures for the terrain's paint layers.
std::shared_ptr<Texture> GrassTexture();
std::shared_ptr<Texture> ScorchTexture();  // the crater paint
std::shared_ptr<Texture> AsphaltTexture();
std::shared_ptr<Texture> SandTexture();
}  // namespace GameArt
