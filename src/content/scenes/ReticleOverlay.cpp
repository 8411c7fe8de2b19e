/*
 * Copies the reticle's sprite and enabled state to the overlay, if both renderers exist.
 */
#include "content/scenes/ReticleOverlay.h"

#include "engine/render/SpriteRenderer.h"

void ReticleOverlay::LateUpdate() {
    SpriteRenderer* source = reticle.get();
    SpriteRenderer* copy = overlay.get();
    if (!source || !copy) return;
    copy->sprite = source->sprite;
    copy->SetEnabled(source->enabled());
}
