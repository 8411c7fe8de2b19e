#include "weapons/OrbitCannon.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "frame/AudioCtrl.h"
#include "frame/Layers.h"

namespace {
constexpr float kRotateEndSpeed = 175.0f;  // degrees per second once the beams have met
constexpr float kAcceleration = 0.099f;    // units per second, added once per beam per frame
constexpr float kImpulse = 150.0f;         // N·s, straight down
constexpr float kImpulseLife = 5.0f;       // seconds the impulse body may fall
}  // namespace

void OrbitCannon::Start() {
    layerMask = LayersBitshift::Everything;
    center3D = transform()->position();
    center2D = {center3D.x, center3D.z};
    speed = 0.0f;
    maxSqrRadius = GetSqrRadius();
    raysList = rays;
    // Disabled before the strike starts: with no beams to arm it turns the convergence on at once.
    SetEnabled(false);
    UpdateVisualRays();
    StartCoroutine(Strike());
}

void OrbitCannon::Update() {
    if (act) act();
}

float OrbitCannon::GetSqrRadius() const {
    if (rays.empty() || !rays.front()) return 0.0f;
    const glm::vec3 p = rays.front()->position();
    const glm::vec2 d = glm::vec2(p.x, p.z) - center2D;
    return glm::dot(d, d);
}

void OrbitCannon::UpdateVisualRays() {
    for (const Ref<Transform>& ray : rays) {
        if (!ray) continue;
        const glm::vec3 p = ray->position();
        RaycastHit hit;
        if (!Physics::Raycast({p.x, anchorTop, p.z}, {0, -1, 0}, hit, 1000.0f, layerMask,
                              QueryTriggerInteraction::Ignore))
            continue;
        const float h = hit.point.y;
        ray->SetPosition({p.x, (anchorTop + h) * 0.5f, p.z});
        glm::vec3 scale = ray->localScale();
        scale.y = (anchorTop - h) * 0.5f;  // the column model is two units tall
        ray->SetLocalScale(scale);
    }
}

Routine OrbitCannon::Strike() {
    AudioCtrl::PlayFX("laser1", 1.0f);
    while (!raysList.empty()) {
        co_await WaitForSeconds(Random::Range(0.0f, 0.5f));
        const int index = Random::Range(0, static_cast<int>(raysList.size()));
        if (Transform* ray = raysList[static_cast<size_t>(index)].get()) ray->gameObject()->SetActive(true);
        raysList.erase(raysList.begin() + index);
    }
    act = [this] { Converge(); };
    SetEnabled(true);
    co_await WaitUntil([this] { return !act; });

    if (Rigidbody* body = impulseObj.get()) {
        body->gameObject()->SetActive(true);
        body->AddForce({0.0f, -kImpulse, 0.0f}, ForceMode::Impulse);
        Destroy(body->gameObject(), kImpulseLife);
    }
    // An impulse that is gone without reaching the ground (it fell off the terrain, or there
    // was none) ends the strike as well: the cannon must not stay behind for good.
    co_await WaitUntil([this] { return impulseDone || !impulseObj; });
    Destroy(gameObject(), 0.2f);
}

void OrbitCannon::Converge() {
    const float dt = Time::deltaTime();
    const float sqrRadius = GetSqrRadius();
    if (sqrRadius <= 1.0f) {
        act = nullptr;
        SetEnabled(false);
        return;
    }
    for (const Ref<Transform>& ray : rays) {
        if (!ray) continue;
        const glm::vec3 p = ray->position();
        const glm::vec2 moved = Math::MoveTowards(glm::vec2(p.x, p.z), center2D, speed * dt);
        ray->SetPosition({moved.x, 0.0f, moved.y});
        speed += kAcceleration * dt;
        UpdateVisualRays();
    }
    speedRotate = dt * kRotateEndSpeed * (1.0f - sqrRadius / maxSqrRadius);
    transform()->Rotate(Math::up, speedRotate, Space::Self);
}
