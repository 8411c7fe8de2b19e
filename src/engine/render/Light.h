// Light: the sun (a directional light, shining along its transform's +Z) and point lights.
// The sun is RenderSettings::sun when set, else the brightest enabled directional light; it
// throws shadows when its `shadows` asks for them and the quality level allows. Point lights
// (up to four a view, the nearest first) light what is within `range`. A light reaches the
// layers in its cullingMask only, so a light inside a UI panel leaves the city alone.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light final : public BuiltinComponent {
public:
    LightType type = LightType::Directional;
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;  // world units, point lights
    LightShadows shadows = LightShadows::None;
    float shadowStrength = 1.0f;  // 0..1: how dark full shadow is
    int cullingMask = -1;

    // Enabled lights on active objects.
    static const std::vector<Light*>& allLights();

    void OnEnable() override;
    void OnDisable() override;
};
