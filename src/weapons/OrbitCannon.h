// OrbitCannon: the orbital laser's strike. Its beam columns switch on one by one around the
// aim point, spiral in until they meet over it, and then the impulse body is driven down onto
// the target; the impulse's first touch of the ground (ImpulseCtrl) makes the blast and ends
// the strike.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class Rigidbody;

class OrbitCannon : public Component {
public:
    bool impulseDone = false;            // set by the impulse when it has hit the ground
    std::vector<Ref<Transform>> rays;    // the beams: inactive columns below this object, two units tall
    float speed = 0.0f;                  // units per second the beams close in at
    float speedRotate = 0.0f;            // degrees turned in the last frame
    float maxSqrRadius = 0.0f;           // squared distance of the first beam from the centre at the start
    Ref<Rigidbody> impulseObj;           // inactive until the beams have met; carries ImpulseCtrl
    std::vector<Ref<Transform>> raysList;  // beams not yet switched on
    Action act;                          // the per-frame step; empty when idle
    glm::vec3 center3D{0.0f};
    glm::vec2 center2D{0.0f};            // world (x, z) of the aim point
    float anchorTop = 100.0f;            // world height of the top of every beam
    int layerMask = 0;                   // what the beams stand on

    void Start() override;
    void Update() override;

    // Stretches every beam from the ground (or roof) below it up to `anchorTop`; a beam with
    // nothing below it keeps its height.
    void UpdateVisualRays();
    // Squared horizontal distance of the first beam from the centre.
    float GetSqrRadius() const;

private:
    Routine Strike();
    void Converge();
};
