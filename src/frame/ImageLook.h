// What an image shows besides its colour: a sprite, or a material of its own (the blur, a
// screen snapshot). One place for both, since every screen sets them.
#pragma once

#include <memory>

class Material;
class Sprite;
class UiImage;

void SetImageSprite(UiImage* image, const std::shared_ptr<Sprite>& sprite);
void SetImageMaterial(UiImage* image, const std::shared_ptr<Material>& material);
// The sprite keeps its shape, as large as fits the rect, centred.
void SetImagePreserveAspect(UiImage* image, bool preserve);
