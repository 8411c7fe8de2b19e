// FlyCtrl: the bomber's flight and bomb release. The aircraft flies on by momentum; each frame
// the armed check releases a bomb when the bomb bay is the ballistic distance before the aim
// point, once for a single drop, three times 20 units apart for a triple.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class Rigidbody;
struct WeaponData;

class FlyCtrl : public Component {
public:
    float velocity = 40.0f;  // units per second
    std::vector<Ref<Rigidbody>> rgdAll;
    Ref<Transform> ejectPoint3D;

    glm::vec2 _launchPos{0.0f};
    int _bombLaunchCount = 0;
    float _ejectDist = 0.0f;
    float _distBetweenLaunch = 0.0f;
    float height = 0.0f;  // the bomb bay's world height, then (once armed) its height above the target
    TemplateRef _projectileAsset;
    std::function<void()> _act;
    glm::vec2 _flyDir2D{0.0f};

    void Update() override;

    void LaunchPlane(glm::vec3 dir);
    void SetBombLaunch(glm::vec3 target, const WeaponData& bombData);
    // Horizontal distance a bomb released at the aircraft's speed covers falling to the target.
    float CalcEjectDist(float trgPosY) const;
    float GetDistToTarget() const;

private:
    void SingleBombLaunch();
    void TripleBombLaunch();
    void LaunchBomb();
};
