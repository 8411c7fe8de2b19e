/*
 * Defines the image setters as empty functions, so calling them leaves the image unchanged.
 */
#include "frame/ImageLook.h"

#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiImage.h"

void SetImageSprite(UiImage*, const std::shared_ptr<Sprite>&) {}
void SetImageMaterial(UiImage*, const std::shared_ptr<Material>&) {}
void SetImagePreserveAspect(UiImage*, bool) {}
