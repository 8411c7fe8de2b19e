// PlaneSpawner: sends a bomber over the target. It creates the bomber 275 units ahead of the
// camera, facing back towards the player, at the requested height (raised when buildings
// stand in the corridor, and always well above the target), and arms its bomb release.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Template.h"

struct WeaponData;

class PlaneSpawner {
public:
    // The least the flight keeps above the aim point: a target at or above the asked height
    // (a hilltop, say) would leave the bomb no height to fall and the release no distance.
    static constexpr int kTargetClearance = 15;

    int heightDefault = 35;
    glm::vec2 _flyDir2D{0.0f};  // not used
    glm::vec3 direction{0.0f};
    glm::vec3 spawnPos{0.0f};

    void Spawn(const Template& planeAsset, glm::vec3 target, WeaponData& bombData, int height);

private:
    float SetHeight(const glm::quat& rotation);
    bool CastRay(glm::vec3 origin) const;
};
