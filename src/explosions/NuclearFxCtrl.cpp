/*
 * Plays the mushroom cloud as a chain of phases. ActionChain waits for the opening shine, then
 * stores each phase in act, enables the component and waits until act is empty. A phase advances
 * by the frame time and calls EndPhase once its own condition holds. The cloud rises, the fire
 * fades, lingering smoke takes over and the old smoke fades, after which the object is destroyed.
 */
#include "explosions/NuclearFxCtrl.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "frame/AudioCtrl.h"
#include "frame/Layers.h"
#include "frame/LingeringSmoke.h"
#include "frame/SceneGameCtrl.h"

void NuclearFxCtrl::Start() {
    // Detached with its world placement kept, so that removing the former parent does not take the
    // effect with it.
    transform()->SetParent(nullptr, true);
    if (mushroom) mushroom->SetActive(false);
    rayStart = transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    StartCoroutine(ActionChain());
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (scene && !scene->isRateUsDialogShowed) {
        // Testing for equality starts the benchmark at the third counted explosion and not again
        // as the count goes on.
        if (++explosionsCount == 3) scene->StartCoroutine(Benchmark(this));
    }
    AudioCtrl::PlayFX("explosionNuclear", 1.0f);
    SetEnabled(false);
}

Routine NuclearFxCtrl::ActionChain() {
    RaycastHit hit;
    // The distance is measured from one unit up, so the ground effects show for a blast up to 14
    // units above the ground. The effect is then moved down onto the hit point.
    showAll = Physics::Raycast(rayStart, glm::vec3(0, -1, 0), hit, 500.0f, LayersBitshift::ground) && hit.distance <= 15.0f;
    if (showAll) transform()->SetPosition(hit.point);
    if (psStartShine) psStartShine->renderer.sortingOrder = 0;
    if (cloud) {
        glm::vec3 p = cloud->localPosition();
        p.y = 7.5f;
        cloud->SetLocalPosition(p);
    }
    co_await WaitUntil([this] { return !psStartShine || psStartShine->time() > 1.0f; });

    SetMainMushroom(showAll);
    SetEnabled(true);
    cloudSpeed = 10.0f;
    act = [this] { Rise(); };
    co_await WaitUntil([this] { return !act; });

    SetEnabled(true);
    act = [this] { FireFade(); };
    co_await WaitUntil([this] { return !act; });

    // Must come before SmokeFade, because the lingering clouds are placed and sized from the puffs
    // that are still showing.
    HandOverSmoke();
    SetEnabled(true);
    act = [this] { SmokeFade(); };
    co_await WaitUntil([this] { return !act; });

    isFxDone = true;
    Destroy(gameObject());
}

// Systems from index 2 up play in either case. Indices 0 and 1 belong to a blast near the ground:
// 0 starts here, 1 is left for Rise, and both are switched off when enableAll is false.
void NuclearFxCtrl::SetMainMushroom(bool enableAll) {
    if (mushroom) mushroom->SetActive(true);
    if (psStartShine && cloud) psStartShine->transform()->SetParent(cloud.get(), true);
    auto advanceAndPlay = [](const Ref<ParticleSystem>& ps, float seconds) {
        if (!ps) return;
        ps->Simulate(seconds);
        ps->Play();
    };
    for (size_t k = 2; k < psSmoke.size(); ++k) {
        advanceAndPlay(psSmoke[k], 5.0f);
        if (k < psFire.size()) advanceAndPlay(psFire[k], 5.0f);
    }
    if (enableAll) {
        if (psGroundFire) psGroundFire->gameObject()->SetActive(true);
        if (psGroundSmoke) psGroundSmoke->gameObject()->SetActive(true);
        if (!psSmoke.empty()) advanceAndPlay(psSmoke[0], 2.0f);
        if (!psFire.empty()) advanceAndPlay(psFire[0], 2.0f);
    } else {
        for (size_t k = 0; k < 2; ++k) {
            if (k < psSmoke.size() && psSmoke[k]) psSmoke[k]->gameObject()->SetActive(false);
            if (k < psFire.size() && psFire[k]) psFire[k]->gameObject()->SetActive(false);
        }
    }
    for (const Ref<ParticleSystem>& ps : psSmoke) {
        if (!ps) continue;
        // The module has to be on for the colour to take effect. Rise later raises only the alpha
        // of this transparent black.
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color = MinMaxGradient(glm::vec4(0.0f));  // the smoke fades in as the cap rises
    }
}

void NuclearFxCtrl::EndPhase() {
    // An empty act is the signal ActionChain waits for before it goes on to the next phase.
    act = nullptr;
    SetEnabled(false);
}

// Starting at 7.5 with speed 10 and losing 1.31 per second, the cloud passes 44 after about 6 s.
// The smoke reaches full alpha in about 5 s, before the phase ends.
void NuclearFxCtrl::Rise() {
    const float dt = Time::deltaTime();
    glm::vec3 p = cloud ? cloud->localPosition() : glm::vec3(0.0f);
    p.y += cloudSpeed * dt;
    if (cloud) cloud->SetLocalPosition(p);
    if (cloudSpeed > 2.0f) cloudSpeed -= 1.31f * dt;
    // The activeSelf test makes this a single switch-on, once the cloud is above 18.
    if (p.y > 18.0f && showAll && psFire.size() > 1 && psFire[1] && !psFire[1]->gameObject()->activeSelf()) {
        psFire[1]->gameObject()->SetActive(true);
        if (psSmoke.size() > 1 && psSmoke[1]) psSmoke[1]->gameObject()->SetActive(true);
    }
    for (const Ref<ParticleSystem>& ps : psSmoke) {
        if (!ps) continue;
        float& alpha = ps->colorOverLifetime.color.color.a;
        if (alpha < 1.0f) alpha += 0.2f * dt;
    }
    if (p.y > 44.0f) EndPhase();
}

// Takes 0.6 alpha per second from every key, so a key at 1 needs about 1.7 s. The phase ends in
// the first frame where no key exceeds the step; the ground fire fades alongside but is not waited
// for.
void NuclearFxCtrl::FireFade() {
    const float step = 0.6f * Time::deltaTime();
    bool anyAbove = false;
    for (const Ref<ParticleSystem>& ps : psFire) {
        if (!ps) continue;
        for (GradientAlphaKey& key : ps->colorOverLifetime.color.gradient.alphaKeys) {
            if (key.alpha > step) {
                key.alpha -= step;
                anyAbove = true;
            } else {
                key.alpha = 0.0f;
            }
        }
    }
    ChangeGradient(psGroundFire.get(), 0.6f);
    if (!anyAbove) EndPhase();
}

void NuclearFxCtrl::SmokeFade() {
    const float dt = Time::deltaTime();
    for (const Ref<ParticleSystem>& ps : psSmoke) {
        if (!ps) continue;
        glm::vec4& color = ps->colorOverLifetime.color.color;
        if (color.a > 0.01f) {
            color.a -= dt;
        } else {
            // Subtracting dt can leave a small remainder or a value below 0. Writing exact zeros
            // here is what lets the equality test at the end succeed.
            color = glm::vec4(0.0f);
        }
    }
    ChangeGradient(psGroundSmoke.get(), 1.0f);
    // Only the system at index 3 decides the end; if it is absent, the phase ends at once.
    if (psSmoke.size() < 4 || !psSmoke[3] || psSmoke[3]->colorOverLifetime.color.color.a == 0.0f) EndPhase();
}

void NuclearFxCtrl::HandOverSmoke() {
    // Each smoke system that is showing leaves a cloud where its puffs are: the cap and the
    // stem a dark pall that hangs for most of a minute, the ground smoke a paler dust.
    auto leave = [](ParticleSystem* ps, float lifetime, glm::vec4 color) {
        if (!ps || !ps->gameObject()->activeInHierarchy() || ps->particleCount() == 0) return;
        const Bounds& where = ps->bounds();
        // Half the wider horizontal side. A value of 20 gives a cloud of radius 12, puff size 9
        // and speed 0.8.
        const float across = std::max(where.extents.x, where.extents.z);
        LingeringSmoke::Cloud cloud;
        cloud.center = where.center - glm::vec3(0.0f, where.extents.y * 0.3f, 0.0f);
        cloud.radius = across * 0.6f;
        // One puff for every three particles, held between 6 and 40: 90 particles give 30, 300
        // give 40.
        cloud.puffs = std::clamp(ps->particleCount() / 3, 6, 40);
        cloud.size = std::max(across * 0.45f, 4.0f);
        cloud.lifetime = lifetime;
        cloud.speed = across * 0.04f;
        cloud.color = color;
        LingeringSmoke::Raise(cloud);
    };
    const glm::vec4 soot(0.2f, 0.18f, 0.17f, 0.85f);
    for (size_t k = 0; k < psSmoke.size(); ++k) leave(psSmoke[k].get(), k >= 2 ? 45.0f : 35.0f, soot);
    leave(psGroundSmoke.get(), 30.0f, glm::vec4(0.5f, 0.46f, 0.41f, 0.6f));
}

// Lowers every alpha key by changeValue per second and stops at 0. The antimatter bomb's ground
// wind fades through this too, and tests for that exact 0.
void NuclearFxCtrl::ChangeGradient(ParticleSystem* ps, float changeValue) {
    if (!ps) return;
    const float step = changeValue * Time::deltaTime();
    for (GradientAlphaKey& key : ps->colorOverLifetime.color.gradient.alphaKeys)
        key.alpha = std::max(0.0f, key.alpha - step);
}

// Runs on the scene, so it can outlive the effect; the reference is therefore tested again each
// frame. The result is the average frame rate: 300 frames in 10 s report 30.
Routine NuclearFxCtrl::Benchmark(Ref<NuclearFxCtrl> fx) {
    int frames = 0;
    float runningTime = 0.0f;
    while (fx && !fx->isFxDone) {
        ++frames;
        runningTime += Time::deltaTime();
        co_await NextFrame();
    }
    // A paused game does not count; an effect that never ran a frame of time gives no figure.
    if (runningTime > 0.0f)
        if (SceneGameCtrl* scene = SceneGameCtrl::Ins()) scene->RateUsHandle(static_cast<float>(frames) / runningTime);
}
