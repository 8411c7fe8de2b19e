/*
 * Gives an aircraft section its response to contacts, blasts, antimatter and a breaking joint.
 * Awake copies the mode from the controller and subscribes to its callbacks; the flags they set
 * decide, through IsShielded, whether blasts and antimatter get through. A breaking joint is
 * reported up to the controller, whose broken callback comes back down and lifts that shield.
 * Destruction runs once and leaves behind a smoke effect prepared in Awake.
 */
#include "damage/DamageBaseSection.h"

#include <glm/gtx/norm.hpp>

#include "damage/DamageMain.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "frame/Layers.h"
#include "frame/SceneGameCtrl.h"

namespace Plane1 {
void DamageBaseSection::Awake() {
    HealthCtrl::Awake();
    if (DamageMain* main = damageMain.get()) {
        behavior = main->behavior;
        Ref<DamageBaseSection> self(this);
        if (behavior == Enums::PlaneMode::Fly) {
            gameObject()->SetLayer(LayersInt::airCraft);
            // The controller holds these callbacks and may run them after this section is gone, so
            // each one tests self first.
            main->ActPlaneDowned += [self] {
                if (self) self->isPlaneDowned = true;
            };
            main->ActPlaneBreaked += [self] {
                if (!self) return;
                self->isMainScriptBreaked = true;
                self->gameObject()->SetLayer(LayersInt::physicsObj);
            };
        } else {
            main->ActPlaneBreaked += [self] {
                if (self) self->isMainScriptBreaked = true;
            };
        }
    }
    // The section outlives the controller's object, keeping its place in the world.
    transform()->SetParent(nullptr, true);
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (const Template* smoke = scene ? scene->psSmokePrefab.get() : nullptr) {
        // Created without a parent, so destroying the section does not take the smoke with it.
        GameObject* copy = Instantiate(*smoke, transform()->position(), glm::quat(1, 0, 0, 0));
        ps = copy->GetComponent<ParticleSystem>();
        copy->SetActive(false);
    }
}

void DamageBaseSection::OnCollisionEnter(const Collision& collision) { HealthDecrease(glm::length(collision.impulse)); }

void DamageBaseSection::OnJointBreak(float) {
    // The controller's broken callback sets the flag, so joints that break later are not reported
    // again.
    if (!isMainScriptBreaked && damageMain) damageMain->OnPlaneBreaked();
}

bool DamageBaseSection::IsShielded() const { return behavior == Enums::PlaneMode::Fly && !isMainScriptBreaked; }

void DamageBaseSection::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) {
    if (IsShielded()) return;
    if (rgd) rgd->AddExplosionForce(curForce, center, radius, 0.5f, ForceMode::Impulse);
    // A blast of power 2 costs 40 health.
    HealthDecrease(power * 20.0f);
    CountNuclear(nuclear);
}

bool DamageBaseSection::PushByAntimatter(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) {
    if (IsShielded()) return false;
    const glm::vec3 d = transform()->position() - center;
    // A section exactly at the centre has no direction to be pushed in.
    if (rgd && glm::length2(d) > 0.0f) rgd->AddForce(glm::normalize(d) * curForce, ForceMode::Force);
    // Both sides are squares: with a squared radius of 100 the limit is 50, so the section must be
    // closer than about 7.1, and progress must be past 0.2.
    return progress > 0.2f && glm::length2(d) < sqrCurrentRadius * 0.5f;
}

void DamageBaseSection::OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float progress) {
    if (PushByAntimatter(curForce, center, sqrCurrentRadius, progress)) DestroySection111();
}

void DamageBaseSection::DestroySection111() {
    if (isDestroyed111) return;
    isDestroyed111 = true;
    LaunchSmoke();
    Destroy(gameObject());
}

void DamageBaseSection::LaunchSmoke() {
    if (!ps) return;
    // The copy still stands where the section woke up, so it has to be moved before it is shown.
    ps->transform()->SetPosition(transform()->position());
    ps->gameObject()->SetActive(true);
}

void DamageBaseSection::CustomAction() { rgd = gameObject()->GetComponent<Rigidbody>(); }
}  // namespace Plane1
