/*
 * Turns contacts and blast spheres into health loss, freed bodies and storey checks. Awake
 * prepares a hidden smoke copy, which DestroySection111 later moves to the segment's position and
 * shows. Whenever a segment gives way, its body turns dynamic before the storey is asked, so the
 * check runs with the segment already loose.
 */
#include "damage/HealthSegmentCtrl.h"

#include <glm/gtx/norm.hpp>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "frame/SceneGameCtrl.h"

void HealthSegmentCtrl::Awake() {
    HealthCtrl::Awake();
    tfmCahed = transform();
    forceModEnvironment = 0.25f;
    forceModExplosion = 10.0f;
    // The smoke copy is made now, so that breaking a building later creates no objects.
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    const Template* smoke = scene ? scene->psSmokePrefab.get() : nullptr;
    if (!smoke) return;
    GameObject* copy = Instantiate(*smoke, transform()->position(), glm::quat(1, 0, 0, 0));
    ps = copy->GetComponent<ParticleSystem>();
    psTfm = copy->transform();
    psObj = copy;
    copy->SetActive(false);
}

void HealthSegmentCtrl::AskLevel() {
    if (IBuildLevel* level = parentLevel.get()) level->LevelIntegrityCheck();
}

void HealthSegmentCtrl::ComeLoose() {
    if (Rigidbody* body = rgdBody.get()) body->SetIsKinematic(false);
    AskLevel();
}

void HealthSegmentCtrl::OnCollisionEnter(const Collision& collision) {
    HealthDecrease(glm::length(collision.impulse) * forceModEnvironment);
    if (health < kLooseHealth) ComeLoose();
}

// With health 100, power 2 leaves 60 and the segment holds; a second such hit leaves 20 and it
// comes loose. The body turns dynamic before the push because forces do not move a kinematic body.
void HealthSegmentCtrl::OnOverlapSphere(float curForce, glm::vec3 center, float radius, float power, bool nuclear) {
    if (health <= 0.0f) return;
    HealthDecrease(power * 20.0f);
    if (health < kLooseHealth) {
        if (Rigidbody* body = rgdBody.get()) {
            body->SetIsKinematic(false);
            body->AddExplosionForce(curForce, center, radius, 0.0f, ForceMode::Impulse);
        }
        AskLevel();
    }
    CountNuclear(nuclear);
}

void HealthSegmentCtrl::OnOverlapSphereAMB(float curForce, glm::vec3 center, float sqrCurrentRadius, float) {
    if (health <= 0.0f) return;
    const glm::vec3 d = transform()->position() - center;
    if (Rigidbody* body = rgdBody.get()) {
        body->SetIsKinematic(false);
        // A segment exactly at the centre has no direction to be pushed in.
        if (glm::length2(d) > 0.0f) body->AddForce(glm::normalize(d) * curForce, ForceMode::Force);
    }
    AskLevel();
    // Distance alone decides here and health is untouched: a radius of 30 gives 900 / 1.5 = 600,
    // so segments closer than about 24.5 are destroyed.
    if (glm::length2(d) < sqrCurrentRadius / 1.5f) DestroySection111();
}

void HealthSegmentCtrl::DestroySection111() {
    if (isDestroyed111) return;
    isDestroyed111 = true;
    // The contact and blast handlers lower health before they free the body, so a segment with a
    // kinematic body taken from 100 to 0 in one hit is not announced.
    if (health <= 0.0f && rgdBody && !rgdBody->isKinematic()) looseSegmentWornOut.Invoke(*this);
    if (psTfm && tfmCahed) psTfm->SetPosition(tfmCahed->position());
    if (psObj) psObj->SetActive(true);
    Destroy(gameObject());
}
