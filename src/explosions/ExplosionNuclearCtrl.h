// ExplosionNuclearCtrl: the nuclear blast. An explosion sphere that sweeps only the physics-
// object layer and tells receivers it is nuclear, shows itself as a growing, fading shell with
// a flat glow, and cuts its crater once its power first falls below 0.7. It publishes whether
// a nuclear blast is running and how long it still has to live.
#pragma once

#include "damage/NuclearSweep.h"
#include "engine/Ref.h"
#include "explosions/ExplosionBase.h"

class MeshRenderer;
class SpriteRenderer;

class ExplosionNuclearCtrl : public ExplosionBase {
public:
    // The blast's process-wide state (NuclearSweep) under its own names.
    static inline bool& isAlive = NuclearSweep::isAlive;
    static inline float& timeToDestroy = NuclearSweep::timeToDestroy;

    float craterSize = 0.0f;
    float carterAlphaSize = 0.0f;
    int layerGround = 0;
    Ref<Transform> sphereTfm;  // a sphere of unit diameter at scale 1
    Ref<MeshRenderer> sphereMeshRen;
    Ref<SpriteRenderer> spriteRen;
    Ref<Transform> spriteTfm;
    bool isHoleCreated = false;

    void SetUp() override;
    void PhysicsTick() override;
    void AffectedAreaCtrl() override;
    // A blast removed before its end (the scene was left) must not keep the next game from
    // firing nuclear bombs or hide receivers for a stale time.
    void OnDestroy() override;

    void UpdateFx();
    void CreateTerrainHole();

private:
    bool ended_ = false;
};
