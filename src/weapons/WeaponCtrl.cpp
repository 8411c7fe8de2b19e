/*
 * Aims at the ground under the camera's line of sight and fires the selected weapon there. Awake
 * picks the weapon, and Start leaves the component disabled until something enables it, which
 * shows the reticle and keeps it on the aim point each frame. Fire depends on allowFire rather
 * than on being enabled, and Reload holds allowFire down between shots.
 */
#include "weapons/WeaponCtrl.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "explosions/ExplosionNuclearCtrl.h"
#include "frame/Layers.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/PlaneSpawner.h"

void WeaponCtrl::Awake() {
    Ins = this;
    layerMask = LayersBitshift::ground;
    if (SceneGameCtrl* scene = SceneGameCtrl::Ins(); scene && scene->cameraMain) camTr = scene->cameraMain->transform();
    if (Saves::ReadBackward() <= 0) Saves::WriteBackward(1);
    if (!weaponDataHub) return;
    allWeapon = weaponDataHub->GetWeaponArray();
    LoadMinedStarsFromSaves(allWeapon);
    // currentWeapon is static, so a choice from an earlier scene survives unless its charges ran
    // out. When it is kept, its sprite must still be put on this scene's reticle.
    if (!currentWeapon || currentWeapon->amount == 0) {
        SwitchWeapon(&weaponDataHub->bombSmall1x);
    } else {
        SetAim();
    }
}

void WeaponCtrl::Start() {
    SetEnabled(false);
    allowFire = true;
}

void WeaponCtrl::OnEnable() {
    // Placed and sized before the sprite is shown, so the reticle does not appear at its old spot.
    SetAimPos();
    SetAimScale();
    if (aimSPR) aimSPR->SetEnabled(true);
}

void WeaponCtrl::Update() { SetAimPos(); }

void WeaponCtrl::OnDisable() {
    if (aimSPR) aimSPR->SetEnabled(false);
}

void WeaponCtrl::SwitchWeapon(WeaponData* weaponToSet) {
    currentWeapon = weaponToSet;
    SetAim();
}

void WeaponCtrl::SetAim() {
    if (aimSPR && currentWeapon) aimSPR->sprite = currentWeapon->aim;
}

void WeaponCtrl::SetAimScale() {
    if (aimTRS && currentWeapon) aimTRS->SetLocalScale(glm::vec3(1.0f) * currentWeapon->aimSize);
}

void WeaponCtrl::SetAimPos() {
    if (!aimTRS || !camTr) return;
    RaycastHit hit;
    Physics::Raycast(camTr->position(), camTr->forward(), hit, Physics::Infinity, layerMask);
    // No ground under the aim (or the hit left at the origin): out of sight.
    if (hit.point == glm::vec3(0.0f)) {
        aimTRS->SetPosition({0.0f, 1000.0f, 0.0f});
    } else {
        // Lifted one unit so that the reticle does not lie in the ground surface.
        aimTRS->SetPosition({hit.point.x, hit.point.y + 1.0f, hit.point.z});
    }
}

void WeaponCtrl::Fire(Transform* camTf) {
    // Every check that can refuse the shot comes before the charge is taken: reload, no ground
    // hit, a nuclear blast in progress, a missing template, no charges left.
    if (!allowFire || !camTf || !currentWeapon) return;
    RaycastHit hit;
    if (!Physics::Raycast(camTf->position(), camTf->forward(), hit, Physics::Infinity, layerMask)) return;
    if (ExplosionNuclearCtrl::isAlive && currentWeapon->type == Enums::Weapon::BombNuclear) return;
    // A weapon whose effect the content does not provide would take a charge for nothing.
    if (!currentWeapon->asset) {
        Debug::LogError("Weapon " + std::string(Enums::Name(currentWeapon->type)) + " has no template '" +
                        currentWeapon->asset.name() + "'; the shot is refused");
        return;
    }

    if (!currentWeapon->isFree()) {
        if (currentWeapon->amount < 1) {
            if (SpaceGame::PageGameCtrl* page = SpaceGame::PageGameCtrl::Ins.get()) {
                if (page->imgWarning) page->imgWarning->SetActive(true);
                if (page->txtWarning) page->txtWarning->SetActive(true);
            }
            return;
        }
        // The last charge still fires: 1 becomes 0, is saved and shown on the panel, and the next
        // call ends in the warning above.
        --currentWeapon->amount;
        Saves::WriteWeaponAmount(currentWeapon->type, currentWeapon->amount);
        if (SpaceGame::PageGameCtrl* page = SpaceGame::PageGameCtrl::Ins.get())
            page->UpdateWeaponPanelAmount(currentWeapon->amount);
        if (!currentWeapon->isPlaneDelivery) {
            Instantiate(*currentWeapon->asset.get(), hit.point, Math::identity);
            StartCoroutine(Reload());
            return;
        }
    }
    // Reached by weapons delivered by plane and by any free weapon, since isPlaneDelivery is
    // tested only inside the paid branch. The spawner is needed just for this call.
    if (const Template* plane = planeAsset.get()) {
        PlaneSpawner spawner;
        spawner.Spawn(*plane, hit.point, *currentWeapon, planeHeight);
    }
    StartCoroutine(Reload());
}

Routine WeaponCtrl::Reload() {
    allowFire = false;
    co_await WaitForSeconds(0.8f);
    allowFire = true;
}

void WeaponCtrl::LoadMinedStarsFromSaves(const std::vector<WeaponData*>& weapons) {
    for (WeaponData* w : weapons) w->minedStars = Saves::ReadWeaponMinedStars(w->type);
}

// Rereads the stars first, because the saves may have changed since Awake. A weapon already begun
// wins over an untouched one: if each needs 3 stars, counts of 3, 0, 1 give the third weapon,
// while 3, 0, 0 give the second. Within each pass the array order decides, and null means neither
// kind exists.
WeaponData* WeaponCtrl::GetMiningWeapon() {
    LoadMinedStarsFromSaves(allWeapon);
    for (WeaponData* w : allWeapon)
        if (w->minedStars > 0 && w->minedStars < w->starsToUnlock) return w;
    for (WeaponData* w : allWeapon)
        if (w->minedStars == 0) return w;
    return nullptr;
}
