// ImpulseCtrl: the orbital laser's impulse body, falling onto the target. Everything its
// trigger volume meets on the way down sets off a small explosion with sparks; its first touch
// of the ground sets off the cannon's large explosion on the ground below the cannon, tells
// the cannon the impulse is done and ends the impulse's contacts.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class OrbitCannon;

class ImpulseCtrl : public Component {
public:
    Ref<OrbitCannon> mainScr;     // the cannon this impulse belongs to
    TemplateRef psSparksPrefab;   // a particle system on its root: the sparks of a small explosion
    TemplateRef expLargePrefab;   // the large ground explosion, with its own radius, force and crater
    bool isUsed = false;          // the large explosion has been handled

    void OnTriggerEnter(Collider* other) override;
    // One explosion: the large one on the ground below the cannon, or a small one here.
    // `radius` and `forse` size the small one only.
    void CreateExplosion(bool isGround, float radius, float forse);
};
