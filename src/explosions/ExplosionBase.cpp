/*
 * Supplies the clock and the linear growth that the explosion types share: Start records the
 * explosion and calls SetUp, while PhysicsTick only advances timerTime, leaving the sweep and the
 * ending to overrides.
 */
#include "explosions/ExplosionBase.h"

#include <sstream>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "frame/Layers.h"

void ExplosionBase::Start() {
    ++setOffCount;
    lastSetOffAt = transform()->position();
    SetUp();
}

void ExplosionBase::SetUp() {
    if (radius == 0.0f || startForce == 0.0f || sphereLifeTime == 0.0f) {
        std::ostringstream message;
        message << "Detected zero-values! radius=" << radius << " startForce=" << startForce
                << " sphereLifeTime=" << sphereLifeTime;
        Debug::LogError(message.str());
    }
    layerPhysic = LayersBitshift::physicObj;
    center = transform()->position();
}

void ExplosionBase::PhysicsTick() { timerTime += Time::fixedDeltaTime(); }

void ExplosionBase::AffectedAreaCtrl() {
    if (hasZeroValues()) return;  // the formulas divide by both
    // With radius 10, force 100 and life 2, at 0.5 s the radius is 2.5, the force 75 and the power
    // 0.75.
    curRadius = radius / sphereLifeTime * timerTime;
    curForce = startForce * (radius - curRadius) / radius;
    curPower = curForce / startForce;
}
