// Light: the sun (a directional light, shining along its transform's +Z) and point lights.
// The sun is RenderSettings::sun when set, else the brightest enabled directional light; it
// throws shadows when its `shadows` asks for them and the quality level allows. Point lights
// (up to four a view, the nearest first) light what is within `range`. A light reaches the
// layers in its cullingMask only. A light inside a UI model (UiModel.h) lights that model's
// renderers only, and nothing of the city.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"

class UiModel;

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

    // Enabled lights on active objects (those of UI models too: see uiModel()).
    static const std::vector<Light*>& allLights();
    // The UI panel this light belongs to, or null for a light of the world.
    UiModel* uiModel() const { return uiModel_; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnTransformParentChanged() override;

private:
    friend class UiModel;
    UiModel* uiModel_ = nullptr;
};
