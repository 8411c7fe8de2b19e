// AirCraftGun_0: an air-defence gun. Its radar sphere (a trigger collider on the gun object)
// wakes it when something enters; it then picks the nearest air target at or above its own
// height, swings its launcher bridge towards it at a limited rate and, once on aim and
// reloaded, fires a homing missile from its left and right launchers in turn. It fires at most
// once a second. When the structure it stands on is destroyed its launchers fall off.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"

class BuildSlicedCtrl;
class HealthCtrl;
class Rigidbody;

class AirCraftGun_0 : public Component {
public:
    static constexpr float kTurnRate = 200.0f;      // degrees per second
    static constexpr float kAimTolerance = 1.0f;    // degrees
    static constexpr float kMissileSpeed = 40.0f;   // units per second
    static constexpr float kMissileLife = 30.0f;    // seconds

    TemplateRef launcherPrefab;
    int32_t layerMask = 0;
    TemplateRef missleAsset;
    Ref<HealthCtrl> bridgeHealth;
    Ref<Rigidbody> bridge;
    Ref<Rigidbody> axis;
    Ref<Transform> launcherLeft, launcherRight;
    Ref<BuildSlicedCtrl> slicedCtrl;
    int32_t launcherSwitcher = 0;
    bool isReload = false;
    float curRadius = 0.0f;
    float timeReload = 0.0f;  // seconds
    float timeTick = 0.0f;    // seconds into the current reload

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerStay(Collider* other) override;

    // The nearest collider on the radar's layers at or above the gun, or none.
    Transform* UpdateRadarForEnemySearch() const;
    void RotateCannon(Transform* enemy);
    void Fire(Transform* enemyTfm);

private:
    void OnStructureDestroyed();
};
