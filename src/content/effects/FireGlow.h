// FireGlow: a point light that burns as brightly as a fire looks: its intensity follows the
// highest alpha key of the fire's colour gradient, so that a fireball lights the smoke and the
// streets around it and dims as the fire dies.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class Light;
class ParticleSystem;

class FireGlow : public Component {
public:
    Ref<ParticleSystem> fire;
    Ref<Light> light;
    float intensity = 1.0f;  // at full fire

    void Update() override;
};
