#include "damage/DebrisCatcher.h"

#include "damage/HealthCtrl.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"

void DebrisCatcher::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* object = other->gameObject();
    if (HealthCtrl* receiver = object->GetComponent<HealthCtrl>())
        if (ParticleSystem* smoke = receiver->ps.get()) Destroy(smoke->gameObject());
    Destroy(object);
}
