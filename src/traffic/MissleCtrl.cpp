/*
 * Set hands over the target and starts the lifetime; Update then steers and keeps dir, the offset
 * to the target, which the trigger handlers use to judge how close the missile is. Both handlers
 * end in OnTargetHitted, where isHitted makes sure that only the first hit counts, since further
 * contacts can arrive before the destroyed object is gone.
 */
#include "traffic/MissleCtrl.h"

#include <glm/gtx/norm.hpp>

#include "damage/Burnout.h"
#include "damage/IAirTarget.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

bool MissleCtrl::IsAtTrgZone() const { return glm::length2(dir) < 1.0f; }

bool MissleCtrl::IsTrgObjAlive() const { return _trgScr && _trgComp && _trgObj; }

void MissleCtrl::Set(IAirTarget* trgScr, float velocity, float lifeTime) {
    if (trgScr) {
        _trgObj = trgScr->targetObject();
        _trgTfm = trgScr->targetTransform();
        _trgScr = trgScr;
        // _trgScr is a bare pointer that can't tell when its object dies; this reference to the
        // same object can, so IsTrgObjAlive tests both.
        _trgComp = dynamic_cast<Component*>(trgScr);
        // The missile may be gone before its target, so the handler holds a reference it can test
        // rather than a bare this.
        Ref<MissleCtrl> self(this);
        trgScr->onAirTargetDestroy() += [self] {
            if (!self) return;
            self->_trgTfm = nullptr;
            self->_trgScr = nullptr;
        };
    }
    _velocity = velocity;
    Destroy(gameObject(), lifeTime);
}

void MissleCtrl::Update() {
    Rigidbody* body = rgb.get();
    if (!body) return;
    if (Transform* target = _trgTfm.get()) {
        dir = target->position() - body->position();
        // A zero offset has no direction, and normalizing it would give an invalid velocity.
        if (glm::length2(dir) > 0.0f) {
            body->SetVelocity(glm::normalize(dir) * _velocity);
            body->SetRotation(Math::LookRotation(dir));
        }
    } else {
        // The missile keeps its last velocity and falls in an arc, its nose following the path.
        body->SetUseGravity(true);
        if (glm::length2(body->velocity()) > 0.0f) body->SetRotation(Math::LookRotation(body->velocity()));
    }
}

void MissleCtrl::OnTriggerEnter(Collider* other) {
    // Trigger colliders, such as a gun's radar sphere, don't set the missile off.
    if (isHitted || !other || other->isTrigger()) return;
    if (IsTrgObjAlive() && other->gameObject() == _trgObj.get()) {
        // A bomb goes off at the first touch; a turbine only when the missile reaches its heart.
        if (_trgScr->trgType() == Enums::AirTrg::Projectile) OnTargetHitted(true);
        return;
    }
    OnTargetHitted(false);
}

void MissleCtrl::OnTriggerStay(Collider* other) {
    if (isHitted || !other || other->isTrigger()) return;
    // Contact with any solid collider brings this check about; the distance to the target decides.
    if (IsTrgObjAlive() && IsAtTrgZone()) OnTargetHitted(true);
}

void MissleCtrl::OnTargetHitted(bool useScriptAction) {
    if (useScriptAction) {
        if (IsTrgObjAlive()) {
            ++targetsReached;
            _trgScr->ExplodeAsTarget();
        }
    } else if (const Template* warhead = warheadAsset.get()) {
        Instantiate(*warhead, transform()->position(), Math::identity);
    }
    // The trail stays behind in the sky and fades out by itself.
    Burnout::ReleaseWorldParticles(psTail.get(), true);
    isHitted = true;
    Destroy(gameObject());
}
