// TrainHit: what the locomotive's and the carriages' damage receivers share: how hard a
// contact hits a train vehicle, the antimatter's push, and taking a hit vehicle out of the
// train logic.
#pragma once

#include <glm/glm.hpp>

#include "engine/Ref.h"

class Component;
class Joint;
class Rigidbody;
struct Collision;

namespace TrainHit {
// The change of speed (m/s) a contact gives the vehicle: its impulse over the body's mass;
// 0 for a contact with the rails ("rail") or without a body to measure.
float ContactSpeedChange(const Collision& collision, const Rigidbody* body);
// Pushes `body` away from `center` with `force` (N, over the next step); returns the squared
// distance from `center` to the vehicle.
float Push(const Component& vehicle, Rigidbody* body, float force, glm::vec3 center);
// Destroys every other game-logic component of the vehicle (its train and engine components:
// bodies, colliders, renderers and effects stay), then its coupling joint.
void DropScripts(Component& receiver, Ref<Joint>& joint);
}  // namespace TrainHit
