/*
 * Start fixes the geometry once, and Launch then calls LaunchOne at a steady pace until the count
 * is reached. LaunchOne picks a ground point, projects it back onto the spawn plane and sends a
 * meteor along the line between the two, so the paths run parallel to each other.
 */
#include "weapons/MeteorShowerCtrl.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "frame/AudioCtrl.h"
#include "frame/SceneGameCtrl.h"
#include "weapons/ProjectileCtrl.h"

glm::vec3 MeteorShowerCtrl::Plane::ClosestPointOnPlane(glm::vec3 p) const {
    return Math::ClosestPointOnPlane(normal, point, p);
}

void MeteorShowerCtrl::Start() {
    // The turn has to come before the spawner's position is read below, because the spawner is a
    // child and moves with this object.
    if (SceneGameCtrl* scene = SceneGameCtrl::Ins(); scene && scene->cameraMain) {
        const glm::quat camera = scene->cameraMain->transform()->rotation();
        transform()->SetRotation(Math::LookRotation(camera * Math::right));
    }
    centerOnGround = transform()->position();
    const glm::vec3 spawner = spawnerTfm ? spawnerTfm->position() : centerOnGround;
    rtnForSpawnPlane = Math::LookRotation(centerOnGround - spawner);
    // Rotating the unit forward vector gives a unit normal pointing from the spawner to the aim
    // point.
    spawnPlane.normal = rtnForSpawnPlane * Math::forward;
    spawnPlane.point = spawner;
    StartCoroutine(Launch());
}

Routine MeteorShowerCtrl::Launch() {
    while (bombLaunched < bombLimit) {
        LaunchOne();
        // The count is tested before it goes up, so the first meteor has a sound, then every
        // fifth: 0, 5, 10 and so on, six sounds for 30 meteors.
        if (bombLaunched % 5 == 0) AudioCtrl::PlayFX("meteor_0", 0.5f);
        // Counted even if LaunchOne had no template to launch, so the shower still ends, after 30
        // × 0.4 = 12 seconds by default.
        ++bombLaunched;
        co_await WaitForSeconds(0.4f);
    }
    Destroy(gameObject(), 0.2f);
}

void MeteorShowerCtrl::LaunchOne() {
    const float distance = Random::Range(0.0f, radiusMax);
    const int degrees = Random::Range(0, 360);
    const glm::vec3 ground = centerOnGround + Math::Euler(0.0f, static_cast<float>(degrees), 0.0f) * Math::forward * distance;
    // The foot of the perpendicular from the ground point to the plane, which makes the path
    // parallel to the normal.
    const glm::vec3 start = spawnPlane.ClosestPointOnPlane(ground);
    const glm::vec3 path = ground - start;
    // A ground point on the plane itself gives no direction: it falls along the normal.
    forceVector = glm::length(path) > 1e-4f ? glm::normalize(path) : spawnPlane.normal;
    const int speed = Random::Range(20, 50);
    const Template* meteor = meteorAsset.get();
    if (!meteor) return;
    GameObject* launched = Instantiate(*meteor, start, Math::identity);
    Rigidbody* body = nullptr;
    // The projectile's own body reference comes first; the root's rigid body is only the fallback.
    if (auto* projectile = launched->GetComponent<ProjectileCtrl>()) body = projectile->rgd.get();
    if (!body) body = launched->GetComponent<Rigidbody>();
    if (!body) return;
    // With gravity on, the path would curve and miss the chosen ground point.
    body->SetUseGravity(false);
    body->SetVelocity(forceVector * static_cast<float>(speed));
}
