/*
 * Hands each trail over to its own stop action on contact, so it no longer depends on the object
 * that carried it.
 */
#include "content/effects/TrailRelease.h"

#include "engine/GameObject.h"
#include "engine/render/ParticleSystem.h"

void TrailRelease::OnCollisionEnter(const Collision&) {
    for (const Ref<ParticleSystem>& trail : trails) {
        ParticleSystem* ps = trail.get();
        if (!ps) continue;
        // Detached with its world pose kept, so the trail does not jump.
        ps->transform()->SetParent(nullptr, true);
        ps->main.stopAction = ParticleSystemStopAction::Destroy;
        ps->Stop(true, ParticleSystemStopBehavior::StopEmitting);
    }
    // Later contacts then find nothing to release.
    trails.clear();
}
