// DamageTurbine: an aircraft's engine, and the part of a flying aircraft that air defence aims
// at. A missile that reaches it bursts it: a cloud and sparks every time, and the first time the
// turbine catches fire, the aircraft rolls to the turbine's side and comes down. When the
// aircraft breaks apart the glow sputters out and the missiles are told the target is gone.
#pragma once

#include "damage/DamageFireSection.h"
#include "damage/IAirTarget.h"
#include "engine/Template.h"

namespace Plane1 {
class DamageTurbine : public DamageFireSection, public IAirTarget {
public:
    static constexpr float kGroundImpulse = 2.7f;  // N·s: a burst turbine's contact that puts its fire down

    Enums::AirTrg airTrgType = Enums::AirTrg::Turbine;
    TemplateRef expSparks;
    TemplateRef expCloud;
    Ref<ParticleSystem> psEngineShine;
    Ref<ParticleSystem> psTurbineFireDowned;
    bool IsTurbineExploded = false;
    bool isEngineThrottling = false;
    bool isTryDestroyLoopActive = false;  // kept for the content; nothing uses it

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void DestroySection111() override;

    GameObject* targetObject() const override { return gameObject(); }
    Transform* targetTransform() const override { return transform(); }
    Enums::AirTrg trgType() const override { return airTrgType; }
    MulticastAction& onAirTargetDestroy() override { return onAirTargetDestroy_; }
    void ExplodeAsTarget() override;

private:
    Routine EngineThrottling(ParticleSystem* ps);
    MulticastAction onAirTargetDestroy_;
};
}  // namespace Plane1
