// ProjectileCtrl: a falling bomb. It keeps its nose along its path and turns into its warhead
// on the first contact, or when air defence shoots it down.
#pragma once

#include "damage/IAirTarget.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class Rigidbody;

class ProjectileCtrl : public Component, public IAirTarget {
public:
    // Raised when air defence brings a falling bomb down: it goes off in the air, short of
    // its target.
    static inline Event<> shotDown;

    Ref<Rigidbody> rgd;
    TemplateRef warheadAsset;
    Enums::AirTrg airTrgType = Enums::AirTrg::Projectile;
    bool isCollided = false;

    // Bombs that air defence made go off in the air since the program started, for the state
    // dump and its scripts.
    static inline int shotDownCount = 0;

    void Update() override;
    void OnCollisionEnter(const Collision& collision) override;

    GameObject* targetObject() const override { return gameObject(); }
    Transform* targetTransform() const override { return transform(); }
    Enums::AirTrg trgType() const override { return airTrgType; }
    MulticastAction& onAirTargetDestroy() override { return onAirTargetDestroy_; }
    void ExplodeAsTarget() override;

private:
    void OnExplode();
    MulticastAction onAirTargetDestroy_;  // stored for the missiles; a bomb never calls it
};
