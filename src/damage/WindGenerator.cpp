/*
 * Gives turbines a shared heading and takes them apart once. The first Awake draws the heading
 * into static state, which later ones reuse; BreakAllWings removes the blade hinges, then the
 * rotor's.
 */
#include "damage/WindGenerator.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"

bool WindGenerator::isGlobalRtnGenerated = false;
glm::quat WindGenerator::rtnGlobal{1.0f, 0.0f, 0.0f, 0.0f};

void WindGenerator::Awake() {
    if (!isGlobalRtnGenerated) {
        const int degrees = Random::Range(0, 360);
        rtnGlobal = glm::angleAxis(glm::radians(static_cast<float>(degrees)), glm::vec3(0.0f, 1.0f, 0.0f));
        isGlobalRtnGenerated = true;
    }
    transform()->SetRotation(rtnGlobal);
}

void WindGenerator::BreakAllWings() {
    // Every blade can report a break, so calls after the first must do nothing.
    if (isWingsBreaked) return;
    isWingsBreaked = true;
    for (const Ref<HingeJoint>& wing : wingsJoint)
        if (HingeJoint* j = wing.get()) Destroy(j);
    if (HingeJoint* j = rotorJoint.get()) {
        // The collider comes on before the hinge goes, so the freed rotor can hit things as it
        // falls.
        if (BoxCollider* c = rotorCollider.get()) c->SetEnabled(true);
        Destroy(j);
    }
}
