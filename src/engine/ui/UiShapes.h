// Sprites the engine draws itself, for the few screens it shows on its own (the ad stand-in's
// overlay): rounded frames, discs and a cross, filled by signed distance so that their edges
// are smooth. The game's own art comes from the content.
#pragma once

#include <glm/glm.hpp>

#include "engine/render/Sprite.h"

namespace UiShapes {
// A square of `size` pixels with corners of `radius`, filled with `fill` inside an outline
// `outline` pixels wide, with nine-slice borders just past the corners (a frame for Sliced
// images).
SpritePtr RoundedRect(int size, float radius, float outline, glm::vec4 fill, glm::vec4 outlineColor);
// A disc `size` pixels across, the same way.
SpritePtr Disc(int size, float outline, glm::vec4 fill, glm::vec4 outlineColor);
// Two strokes `thickness` pixels wide corner to corner, with round ends, `size` pixels square.
SpritePtr Cross(int size, float thickness, glm::vec4 color);
}  // namespace UiShapes
