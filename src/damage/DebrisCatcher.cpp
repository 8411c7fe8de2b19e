/*
 * Removes whatever falls into the trigger, along with the effect and the aircraft controller tied
 * to it.
 */
#include "damage/DebrisCatcher.h"

#include "damage/DamageBaseSection.h"
#include "damage/DamageMain.h"
#include "damage/HealthCtrl.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

void DebrisCatcher::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* object = other->gameObject();
    if (HealthCtrl* receiver = object->GetComponent<HealthCtrl>()) {
        // A section's smoke is a separate object, so destroying the section alone would leave it
        // behind.
        if (ParticleSystem* smoke = receiver->ps.get()) Destroy(smoke->gameObject());
        // A fallen aircraft section takes what is left of its aircraft with it.
        if (auto* section = dynamic_cast<Plane1::DamageBaseSection*>(receiver))
            if (Plane1::DamageMain* aircraft = section->damageMain.get()) Destroy(aircraft->gameObject());
    }
    Destroy(object);
}
