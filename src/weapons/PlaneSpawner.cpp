/*
 * Works out where a bomber enters, creates it and hands it its course and bomb target. Spawn fixes
 * heightDefault, then direction, then the x and z of spawnPos. SetHeight reads all of these to
 * choose the final y, so that order must stay.
 */
#include "weapons/PlaneSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "frame/Layers.h"
#include "frame/SceneGameCtrl.h"
#include "weapons/FlyCtrl.h"

void PlaneSpawner::Spawn(const Template& planeAsset, glm::vec3 target, WeaponData& bombData, int height) {
    // With height 35 and target.y 30.2 this gives max(35, 31 + 15) = 46; over flat ground at 0 the
    // asked 35 stands.
    heightDefault = std::max(height, static_cast<int>(std::ceil(target.y)) + kTargetClearance);
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (!scene || !scene->cameraMain) return;
    Transform* camera = scene->cameraMain->transform();
    glm::vec3 flat = camera->forward();
    flat.y = 0.0f;
    if (glm::length(flat) < 1e-6f) flat = Math::forward;  // looking straight down
    direction = -glm::normalize(flat);
    const glm::quat rotation = Math::LookRotation(direction);
    spawnPos = camera->position() - direction * 275.0f;
    spawnPos.y = SetHeight(rotation);

    GameObject* plane = Instantiate(planeAsset, spawnPos, rotation);
    if (FlyCtrl* fly = plane->GetComponent<FlyCtrl>()) {
        fly->LaunchPlane(direction);
        fly->SetBombLaunch(target, bombData);
    }
}

float PlaneSpawner::SetHeight(const glm::quat& rotation) {
    const glm::vec3 left = rotation * Math::left, right = rotation * Math::right;
    const glm::vec3 offsets[] = {glm::vec3(0.0f), left * 13.0f, right * 13.0f, left * 9.0f,
                                 right * 9.0f,    left * 4.0f,  right * 4.0f};
    bool blocked = false;
    for (const glm::vec3& s : offsets) {
        // Each ray starts 991 units down the flight path and looks back 1000, past the spawn
        // point, at the centre and 4, 9 and 13 units to either side. The y is heightDefault
        // because spawnPos.y still holds the camera's height here.
        const glm::vec3 origin(spawnPos.x + s.x + 991.0f * direction.x, static_cast<float>(heightDefault),
                               spawnPos.z + s.z + 991.0f * direction.z);
        if (CastRay(origin)) blocked = true;
    }
    return static_cast<float>(blocked ? heightDefault + 7 : heightDefault);
}

bool PlaneSpawner::CastRay(glm::vec3 origin) const {
    return Physics::Raycast(origin, -direction, 1000.0f, LayersBitshift::physicObj, QueryTriggerInteraction::Ignore);
}
