/*
 * Runs an aircraft engine as a missile target, from its glow to its burst and burnout. Awake puts
 * a flying turbine on the target layer and ties it to the controller's callbacks. ExplodeAsTarget
 * marks the burst and brings the aircraft down through the controller. When the aircraft breaks,
 * the glow is throttled in a coroutine and the target listeners are told.
 */
#include "damage/DamageTurbine.h"

#include "damage/Burnout.h"
#include "damage/DamageMain.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "frame/AudioCtrl.h"
#include "frame/Layers.h"

namespace Plane1 {
void DamageTurbine::Awake() {
    DamageBaseSection::Awake();
    if (behavior == Enums::PlaneMode::Idle) {
        // A parked engine neither glows nor burns as a burst one.
        if (psEngineShine) Destroy(psEngineShine->gameObject());
        if (psTurbineFireDowned) Destroy(psTurbineFireDowned->gameObject());
        return;
    }
    DamageMain* main = damageMain.get();
    if (!main) return;
    // Has to follow the base Awake, which puts the section on the aircraft layer.
    gameObject()->SetLayer(LayersInt::airTarget);
    Ref<DamageTurbine> self(this);
    // A downed aircraft's turbine is no longer a target.
    main->ActPlaneDowned += [self] {
        if (self) self->gameObject()->SetLayer(LayersInt::airCraft);
    };
    main->ActPlaneBreaked += [self] {
        if (!self) return;
        self->StartCoroutine(self->EngineThrottling(self->psEngineShine.get()));
        if (!self->onAirTargetDestroy_.empty()) {
            // Copied and cleared before the call, so a listener may change the list while it runs
            // and none is told twice.
            const MulticastAction callbacks = self->onAirTargetDestroy_;
            self->onAirTargetDestroy_.Clear();
            callbacks.Invoke();
        }
    };
}

void DamageTurbine::ExplodeAsTarget() {
    if (behavior == Enums::PlaneMode::Idle) return;
    const glm::vec3 at = transform()->position();
    if (const Template* cloud = expCloud.get()) Instantiate(*cloud, at, Math::identity, transform());
    if (const Template* sparks = expSparks.get()) Instantiate(*sparks, at, Math::identity, transform());
    AudioCtrl::PlayFX("bang_0", 1.0f);
    // The effects above play for each hit; the steps below belong to the first burst of an
    // unbroken aircraft.
    if (IsTurbineExploded || isMainScriptBreaked) return;
    // Set before OnPlaneDowned, so planeDowned listeners already get true from AnyTurbineBurst.
    IsTurbineExploded = true;
    if (psTurbineFireDowned) {
        psTurbineFireDowned->gameObject()->SetActive(true);
        psTurbineFireDowned->Play();
    }
    if (damageMain) damageMain->AddDownedRotation(isLeft ? 1 : 0);
    if (psEngineShine) Destroy(psEngineShine->gameObject());
    // An aircraft already down, by a touch or by its other engine, is not counted again.
    if (damageMain && !damageMain->isDowned) {
        ++DamageMain::shotDownCount;
        damageMain->OnPlaneDowned();
    }
}

void DamageTurbine::OnCollisionEnter(const Collision& collision) {
    // Costs health only: unlike a wing or fuselage, a touching turbine does not down the aircraft.
    DamageBaseSection::OnCollisionEnter(collision);
    if (behavior == Enums::PlaneMode::Fly && IsTurbineExploded && psTurbineFireDowned &&
        glm::length(collision.impulse) > kGroundImpulse)
        Burnout::ReleaseWorldParticles(psTurbineFireDowned.get(), false);  // it hit the ground: burns out there
}

void DamageTurbine::DestroySection111() {
    // The fire is released while the section still exists, before the base destroys its object.
    if (psTurbineFireDowned) Burnout::ReleaseWorldParticles(psTurbineFireDowned.get(), true);
    DamageBaseSection::DestroySection111();
}

Routine DamageTurbine::EngineThrottling(ParticleSystem* target) {
    if (isEngineThrottling) co_return;
    isEngineThrottling = true;
    // Held as a Ref because the effect may be destroyed while the coroutine waits.
    Ref<ParticleSystem> ps = target;
    if (!ps) co_return;
    // Without this a looping glow would never stop playing, and the loop below would not end.
    ps->main.loop = false;
    const float defaultRate = ps->emission.rateOverTime.constant();
    Burnout::ExpandDuration(ps.get(), 1.1f);
    int counter = 0;
    // The glow sputters until its last cycle ends.
    while (ps && ps->isPlaying()) {
        // With a rate of 50 the steps give 50, 0, 50, 0, each held for 0.04 to 0.1 seconds.
        ps->emission.rateOverTime.SetConstant(counter % 2 == 0 ? defaultRate : 0.0f);
        ++counter;
        co_await WaitForSeconds(Random::Range(0.04f, 0.1f));
    }
}
}  // namespace Plane1
