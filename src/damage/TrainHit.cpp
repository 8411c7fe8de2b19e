/*
 * Holds stateless helpers that work on whatever vehicle, body or joint the caller passes in.
 * Measuring a contact and pushing a body tolerate a null body, and dropping the scripts leaves the
 * calling receiver in place.
 */
#include "damage/TrainHit.h"

#include <glm/gtx/norm.hpp>

#include "damage/DamageTrain.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace TrainHit {

float ContactSpeedChange(const Collision& collision, const Rigidbody* body) {
    // A massless body would divide by zero below. Otherwise an impulse of 6000 N·s on 2000 kg
    // gives 3 m/s.
    if (!body || body->mass() <= 0.0f) return 0.0f;
    if (collision.gameObject && collision.gameObject->CompareTag(DamageTrain::kRailTag)) return 0.0f;
    return glm::length(collision.impulse) / body->mass();
}

float Push(const Component& vehicle, Rigidbody* body, float force, glm::vec3 center) {
    const glm::vec3 d = vehicle.transform()->position() - center;
    // A vehicle exactly at the centre has no direction to be pushed in.
    if (body && glm::length2(d) > 0.0f) body->AddForce(glm::normalize(d) * force, ForceMode::Force);
    // Returned even when nothing was pushed, so the caller can still judge how near the vehicle
    // is.
    return glm::length2(d);
}

void DropScripts(Component& receiver, Ref<Joint>& joint) {
    for (const auto& component : receiver.gameObject()->components())
        if (component.get() != &receiver && component->IsScript()) Destroy(component.get());
    if (Joint* coupling = joint.get()) Destroy(coupling);
    // Clears the caller's own reference, since joint is passed by reference.
    joint = nullptr;
}

}  // namespace TrainHit
