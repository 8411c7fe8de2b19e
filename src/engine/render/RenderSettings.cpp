/*
 * Picks the sun for a layer mask: the assigned light if it is active and suitable, otherwise the
 * brightest directional light that matches.
 */
#include "engine/render/RenderSettings.h"

Light* RenderSettings::CurrentSun(int layerMask) {
    if (Light* chosen = sun.get())
        if (chosen->isActiveAndEnabled() && !chosen->uiModel() && chosen->type == LightType::Directional &&
            (chosen->cullingMask & layerMask))
            return chosen;
    Light* best = nullptr;
    for (Light* light : Light::allLights()) {
        if (light->type != LightType::Directional || light->uiModel() || !(light->cullingMask & layerMask)) continue;
        // On equal intensity the light met first stays.
        if (!best || light->intensity > best->intensity) best = light;
    }
    return best;
}
