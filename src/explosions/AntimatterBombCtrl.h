// AntimatterBombCtrl: the damage side of the antimatter bomb. Its sphere grows like any
// explosion sphere but keeps its full force: every receiver inside is pushed outward, and one
// that is inside the inner sphere (the glowing core its visual timeline grows) is annihilated.
// Every physics step each receiver is told the force, the centre, the core's squared radius
// and how far the blast has got (0 to 1).
#pragma once

#include "explosions/ExplosionBase.h"

class AntimatterBombCtrl : public ExplosionBase {
public:
    float progress = 0.0f;              // timerTime / sphereLifeTime
    float internalSphereRadius = 0.0f;  // the core's radius, world units; kept by the visual timeline
    float curFXSphereRadius = 0.0f;     // internalSphereRadius squared, as the last step saw it

    void PhysicsTick() override;
    void AffectedAreaCtrl() override;
    // Removes the bomb one second from now, once everything has played.
    void DestroyObj();
};
