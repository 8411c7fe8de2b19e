// MeteorShowerCtrl: the meteor shower's asset, created at the aim point. It turns to the
// camera's right so that its spawner, a child off to one side, stays on the same side of the
// player's view; then it launches its meteors one every 0.4 s from a plane through the
// spawner that faces the aim point. Each meteor flies straight, without gravity, along the
// plane's normal towards a random ground point within radiusMax of the aim point, and explodes
// on contact as any projectile does. The asset removes itself once the last has gone.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class MeteorShowerCtrl : public Component {
public:
    // A plane through `point` with the unit normal `normal`.
    struct Plane {
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec3 point{0.0f};
        glm::vec3 ClosestPointOnPlane(glm::vec3 p) const;
    };

    float radiusMax = 0.0f;     // world units around the aim point where meteors land
    Ref<Transform> spawnerTfm;  // fixes where the meteors start
    TemplateRef meteorAsset;    // a projectile (ProjectileCtrl) with its own warhead
    int bombLimit = 30;         // meteors per shower
    int bombLaunched = 0;
    glm::quat rtnForSpawnPlane{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 forceVector{0.0f};  // unit flight direction of the last meteor
    glm::vec3 centerOnGround{0.0f};
    Plane spawnPlane;

    void Start() override;

private:
    Routine Launch();
    void LaunchOne();
};
