/*
 * Recomputes the light's intensity on every update from the fire's colour settings, so lowering
 * the alpha keys is what dims it.
 */
#include "content/effects/FireGlow.h"

#include <algorithm>

#include "engine/GameObject.h"

#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

void FireGlow::Update() {
    Light* glow = light.get();
    ParticleSystem* source = fire.get();
    if (!glow) return;
    // Stays zero if the fire is gone or inactive, so the light goes dark instead of holding its
    // last value.
    float strength = 0.0f;
    if (source && source->gameObject()->activeInHierarchy()) {
        const MinMaxGradient& color = source->colorOverLifetime.color;
        if (color.mode == GradientMode::Gradient) {
            for (const GradientAlphaKey& key : color.gradient.alphaKeys) strength = std::max(strength, key.alpha);
        } else {
            strength = color.color.a;
        }
    }
    glow->intensity = intensity * strength;
}
