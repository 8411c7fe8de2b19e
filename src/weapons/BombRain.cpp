/*
 * Runs the bombardment as one coroutine that waits, counts and drops, and ends itself at the
 * limit.
 */
#include "weapons/BombRain.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"

void BombRain::Start() { StartCoroutine(Rain()); }

Routine BombRain::Rain() {
    // The limit is tested after the drop, so a limit of 0 still drops one bomb. The count rises
    // even without a bomb template, so the loop ends either way.
    do {
        co_await WaitForSeconds(0.5f);
        ++bombLaunched;
        const int x = Random::Range(-250, 250);
        const int z = Random::Range(-250, 250);
        if (const Template* dropped = bomb.get()) {
            GameObject* o = Instantiate(*dropped, {static_cast<float>(x), 50.0f, static_cast<float>(z)}, Math::identity);
            if (auto* body = o->GetComponent<Rigidbody>()) body->SetVelocity({0.0f, -3.0f, 0.0f});  // units per second
        }
    } while (bombLaunched < bombLimit);
}
