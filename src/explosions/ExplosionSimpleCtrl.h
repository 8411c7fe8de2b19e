// ExplosionSimpleCtrl: the ordinary explosion of bombs, missiles, meteors and impulses. On
// its first frame it leaves its particle effects in the world, cuts a crater and bangs; then
// every physics step it notifies each receiver inside its sphere.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "explosions/ExplosionBase.h"

class ParticleSystem;

class ExplosionSimpleCtrl : public ExplosionBase {
public:
    float craterSize = 0.0f;       // diameter of the crater sphere; 0 = no crater
    float carterAlphaSize = 0.0f;  // diameter of the repainted ground
    std::vector<Ref<ParticleSystem>> ps;

    void SetUp() override;
    void PhysicsTick() override;
    void AffectedAreaCtrl() override;
    // The crater step: a ray straight down finds the ground under the explosion.
    void CreateHole(int layerMask);
};
