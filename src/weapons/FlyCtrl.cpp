#include "weapons/FlyCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "frame/AudioCtrl.h"
#include "frame/Layers.h"
#include "frame/WeaponData.h"

void FlyCtrl::Update() {
    if (ejectPoint3D) {
        if (_act) _act();
    } else {
        Destroy(this);  // the bomb bay is gone: nothing more to drop
    }
}

void FlyCtrl::LaunchPlane(glm::vec3 dir) {
    gameObject()->SetLayer(LayersInt::airCraft);
    // Bombs fall from the bay, which hangs below the aircraft's centre: timing the release from
    // the centre's height would drop every bomb short by the speed times the difference in fall
    // time (3.5 units from 35 up).
    height = ejectPoint3D ? ejectPoint3D->position().y : transform()->position().y;
    _flyDir2D = glm::vec2(dir.x, dir.z);
    for (const Ref<Rigidbody>& body : rgdAll)
        if (body) body->SetVelocity(velocity * dir);
}

float FlyCtrl::CalcEjectDist(float trgPosY) const {
    // A target at or above the bay has no fall to allow for: release over it rather than
    // computing the root of a negative height.
    return velocity * std::sqrt(std::max(0.0f, 2.0f * (height - trgPosY) / 9.81f));
}

void FlyCtrl::SetBombLaunch(glm::vec3 target, const WeaponData& bombData) {
    _ejectDist = CalcEjectDist(target.y);
    height = height - target.y;
    _distBetweenLaunch = 20.0f;
    _projectileAsset = bombData.asset;
    _launchPos = glm::vec2(target.x, target.z);
    if (bombData.isTriple) {
        _launchPos -= 20.0f * _flyDir2D;
        _act = [this] { TripleBombLaunch(); };
    } else {
        _act = [this] { SingleBombLaunch(); };
    }
}

float FlyCtrl::GetDistToTarget() const {
    const glm::vec3 bay = ejectPoint3D->position();
    return glm::length(glm::vec2(bay.x, bay.z) - _launchPos);
}

void FlyCtrl::SingleBombLaunch() {
    if (GetDistToTarget() >= _ejectDist) return;
    LaunchBomb();
    _act = nullptr;
    Destroy(this);
}

void FlyCtrl::TripleBombLaunch() {
    if (GetDistToTarget() >= _ejectDist) return;
    LaunchBomb();
    _launchPos += _distBetweenLaunch * _flyDir2D;
    if (++_bombLaunchCount >= 3) {
        _act = nullptr;
        Destroy(this);
    }
}

void FlyCtrl::LaunchBomb() {
    const Template* asset = _projectileAsset.get();
    if (!asset) return;
    GameObject* bomb = Instantiate(*asset, ejectPoint3D->position(), Math::identity);
    if (Rigidbody* body = bomb->GetComponent<Rigidbody>(); body && !rgdAll.empty() && rgdAll.front())
        body->SetVelocity(rgdAll.front()->velocity());
    AudioCtrl::PlayFX("fallingBomb", 0.1f);
}
