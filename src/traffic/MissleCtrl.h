// MissleCtrl: a homing missile. It flies straight at its air target at constant speed, aiming
// again every frame; a falling bomb it touches explodes, a turbine bursts once the missile is
// within 1 unit of it, and anything else sets off the missile's own warhead. When the target
// is gone it falls under gravity until it hits something or its lifetime ends.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class IAirTarget;
class ParticleSystem;
class Rigidbody;

class MissleCtrl : public Component {
public:
    // Air targets that missiles have reached since the process started (a figure for the
    // state dump; nothing in play reads it).
    static inline int targetsReached = 0;

    Ref<Rigidbody> rgb;
    TemplateRef warheadAsset;
    Ref<ParticleSystem> psTail;

    Ref<GameObject> _trgObj;
    Ref<Transform> _trgTfm;
    IAirTarget* _trgScr = nullptr;  // read only while _trgComp is alive
    glm::vec3 dir{0.0f};
    bool isHitted = false;
    float _velocity = 0.0f;  // units per second

    // Within 1 unit of the target's position.
    bool IsAtTrgZone() const;
    // The target has not reported its end and its object still exists.
    bool IsTrgObjAlive() const;

    void Set(IAirTarget* trgScr, float velocity, float lifeTime);

    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerStay(Collider* other) override;

private:
    void OnTargetHitted(bool useScriptAction);
    Ref<Component> _trgComp;  // the component that implements _trgScr
};
