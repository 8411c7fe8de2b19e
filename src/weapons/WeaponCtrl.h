// WeaponCtrl: owns the current weapon and fires it. While enabled it shows the aiming reticle
// where the camera looks at the ground; Fire spends and saves a charge (the free weapon costs
// none), refuses a second nuclear bomb while one explodes, creates the weapon's effect at the
// target or sends the bomber, then blocks firing for 0.8 s. It also answers which weapons are
// locked and which one is being mined.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Template.h"
#include "frame/WeaponData.h"

class SpriteRenderer;

class WeaponCtrl : public Component {
public:
    std::vector<WeaponData*> allWeapon;
    WeaponDataHub* weaponDataHub = nullptr;
    Ref<SpriteRenderer> aimSPR;
    Ref<Transform> aimTRS;
    Ref<Transform> camTr;
    TemplateRef planeAsset;  // the bomber
    int planeHeight = 35;
    bool allowFire = false;
    int layerMask = 0;

    static inline Ref<WeaponCtrl> Ins;
    // The selected weapon; kept from one scene to the next.
    static inline WeaponData* currentWeapon = nullptr;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void Fire(Transform* camTf);
    void SwitchWeapon(WeaponData* weaponToSet);
    WeaponData* GetMiningWeapon();
    static bool IsLocked(const WeaponData& weapon) { return weapon.minedStars < weapon.starsToUnlock; }

private:
    void SetAim();
    void SetAimScale();
    void SetAimPos();
    void LoadMinedStarsFromSaves(const std::vector<WeaponData*>& weapons);
    Routine Reload();
};
