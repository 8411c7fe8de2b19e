/*
 * Decides when a storey gives way and takes it apart. PreloadLevel comes first: it fills the lists
 * of segments and the link to the building that the rest relies on. LevelIntegrityCheck then tests
 * walls and floors, and on a collapse LaunchDestruction frees the bodies and takes the storey out
 * of the building's levels before the building is told. The building may also call
 * LaunchDestruction directly, with no test.
 */
#include "buildings/BuildLevelCtrl.h"

#include <algorithm>

#include "buildings/BuildSlicedCtrl.h"
#include "damage/HealthFloorCtrl.h"
#include "damage/HealthGlassCtrl.h"
#include "damage/HealthWallCtrl.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "frame/LingeringSmoke.h"

namespace {
// A body counts as broken away once game code or a blast has made it dynamic.
bool Free(const Ref<Rigidbody>& body) { return body && !body->isKinematic(); }
}  // namespace

// A wall that no longer exists counts as broken, just like a loose one. With maxBrokenSections 2,
// one missing wall and one loose wall bring the storey down. The limit is tested inside the loop,
// so a storey without walls never falls by this rule.
bool BuildLevelCtrl::IsWallsDestroyed() const {
    int broken = 0;
    for (const Ref<HealthWallCtrl>& wall : walls) {
        if (!wall || Free(wall->rgdBody)) ++broken;
        if (broken >= maxBrokenSections) return true;
    }
    return false;
}

// One loose floor is enough; unlike a wall, a floor that no longer exists does not count.
bool BuildLevelCtrl::IsFloorDestroyed() const {
    return std::any_of(floors.begin(), floors.end(),
                       [](const Ref<HealthFloorCtrl>& floor) { return floor && Free(floor->rgdBody); });
}

void BuildLevelCtrl::LevelIntegrityCheck() {
    if (!IsWallsDestroyed() && !IsFloorDestroyed()) return;
    LaunchDestruction();
    // Told only after LaunchDestruction, because the building takes an empty levels list to mean
    // that nothing is left standing.
    if (BuildSlicedCtrl* owner = build.get()) owner->BuildIntegrityCheck(this);
}

void BuildLevelCtrl::LaunchDestruction() {
    RaiseDust();
    for (const Ref<Rigidbody>& body : allRigidbodies)
        if (body) body->SetIsKinematic(false);
    for (const Ref<HealthGlassCtrl>& glass : glasses)
        if (glass) Destroy(glass->gameObject(), Random::Range(0.5f, 1.5f));  // seconds
    if (BuildSlicedCtrl* owner = build.get()) {
        auto& levels = owner->levels;
        levels.erase(std::remove(levels.begin(), levels.end(), Ref<BuildLevelCtrl>(this)), levels.end());
    }
    Destroy(this);
}

void BuildLevelCtrl::RaiseDust() {
    BuildSlicedCtrl* owner = build.get();
    if (owner && owner->buildDestroyed) return;  // a ruin laid out at the start raises none
    // At the building's foot, as wide as the storey.
    const glm::vec3 foot = owner ? owner->transform()->position() : transform()->position();
    float reach = 0.0f;
    for (const Ref<Rigidbody>& body : allRigidbodies)
        if (body) reach = std::max(reach, glm::length(glm::vec2(body->position().x - foot.x, body->position().z - foot.z)));
    LingeringSmoke::Cloud dust;
    dust.center = foot + glm::vec3(0.0f, 1.0f, 0.0f);
    // The lower limits give a narrow storey a visible cloud: reach 0 yields radius 3, 3 puffs,
    // size 4 and speed 0.3, while reach 10 yields radius 10, 5 puffs, size 7 and speed 1.
    dust.radius = std::max(reach, 3.0f);
    dust.puffs = std::clamp(static_cast<int>(reach * 0.5f), 3, 8);
    dust.size = std::max(reach * 0.7f, 4.0f);
    dust.lifetime = 26.0f;
    dust.speed = 0.1f * dust.radius;
    dust.color = glm::vec4(0.6f, 0.56f, 0.5f, 0.4f);
    LingeringSmoke::Raise(dust);
}

void BuildLevelCtrl::PreloadLevel() {
    GameObject* parent = gameObject()->parentObject();
    // Only the direct parent is searched; a storey nested deeper gets a null build and collapses
    // without telling a building.
    build = parent ? parent->GetComponent<BuildSlicedCtrl>() : nullptr;

    allRigidbodies.clear();
    for (HealthSegmentCtrl* segment : gameObject()->GetComponentsInChildren<HealthSegmentCtrl>(true)) {
        Rigidbody* body = segment->gameObject()->GetComponent<Rigidbody>();
        segment->rgdBody = body;
        if (body && !segment->nonKinematicAtLoad) body->SetIsKinematic(true);
        segment->levelIndex = levelIndex;
        // Stored even when the segment has no body, so users of the list test each entry for null.
        allRigidbodies.emplace_back(body);
    }

    walls.clear();
    for (HealthWallCtrl* wall : gameObject()->GetComponentsInChildren<HealthWallCtrl>(true)) {
        wall->parentLevel = this;
        walls.emplace_back(wall);
    }
    floors.clear();
    for (HealthFloorCtrl* floor : gameObject()->GetComponentsInChildren<HealthFloorCtrl>(true)) {
        floor->parentLevel = this;
        floors.emplace_back(floor);
    }
    glasses.clear();
    for (HealthGlassCtrl* glass : gameObject()->GetComponentsInChildren<HealthGlassCtrl>(true)) glasses.emplace_back(glass);

    for (MeshCollider* collider : gameObject()->GetComponentsInChildren<MeshCollider>(true)) {
        if (auto* filter = collider->gameObject()->GetComponent<MeshFilter>()) {
            collider->SetSharedMesh(filter->mesh);
        } else {
            Debug::LogError("MeshCollider exist, but MeshFilter is null");
        }
    }
}
