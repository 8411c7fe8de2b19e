// RenderSettings: the scene-wide look: ambient light (a sky, horizon and ground colour
// blended by the surface's facing), fog, the sky drawn behind everything by cameras that
// clear to the sky, and which light is the sun. Scenes set these when they are built.
#pragma once

#include <glm/glm.hpp>

#include "engine/Ref.h"
#include "engine/render/Light.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };

class RenderSettings {
public:
    static inline glm::vec4 ambientSkyColor{0.46f, 0.52f, 0.62f, 1.0f};
    static inline glm::vec4 ambientEquatorColor{0.34f, 0.36f, 0.38f, 1.0f};
    static inline glm::vec4 ambientGroundColor{0.22f, 0.20f, 0.18f, 1.0f};
    static inline float ambientIntensity = 1.0f;

    static inline bool fog = false;
    static inline glm::vec4 fogColor{0.62f, 0.70f, 0.80f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.004f;
    static inline float fogStartDistance = 0.0f;  // world units, linear fog
    static inline float fogEndDistance = 300.0f;

    // The sky gradient: straight up, at the horizon, and below it.
    static inline glm::vec4 skyTopColor{0.25f, 0.45f, 0.75f, 1.0f};
    static inline glm::vec4 skyHorizonColor{0.68f, 0.78f, 0.88f, 1.0f};
    static inline glm::vec4 skyBottomColor{0.45f, 0.47f, 0.50f, 1.0f};

    static inline Ref<Light> sun;

    // The light used as the sun of the world this frame (see Light.h), or null.
    static Light* CurrentSun(int layerMask = -1);
};
