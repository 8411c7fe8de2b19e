/*
 * Keeps a game scene's balance in step with the store and its listeners. Awake must load the saved
 * balance before anything pays or spends, because SetBalance overwrites the stored value. Rewards
 * go through SetBalance as well, so they are stored, saved and announced in that order.
 */
#include "frame/SceneGameCtrl.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "frame/BaseScene.h"
#include "frame/GameData.h"
#include "frame/GraphicCtrl.h"
#include "frame/Saves.h"
#include "frame/Settings.h"

SceneGameCtrl* SceneGameCtrl::Ins() {
    // The tag search runs only while the reference is empty, for instance when a caller comes
    // before Awake.
    if (!_locIns) {
        if (GameObject* field = GameObject::FindWithTag("GameField")) _locIns = field->GetComponent<SceneGameCtrl>();
    }
    return _locIns.get();
}

void SceneGameCtrl::SetBalance(int32_t value) {
    _balance = value;
    Saves::WriteBalance(value);
    onBalanceChanged.Invoke(value);
}

void SceneGameCtrl::PayReward(int coins, int stars) {
    // The coins and the stars (which may unlock a weapon) are saved together.
    Saves::Batch payment;
    // A reward without coins skips the save and the balance event, but its stars are still
    // announced.
    if (coins != 0) SetBalance(Math::AddCount(_balance, coins));
    // Listeners must run while the batch is alive, or the stars they save would not be joined to
    // the coins.
    onRewardPaid.Invoke(coins, stars);
}

void SceneGameCtrl::Awake() {
    _locIns = this;
    GraphicCtrl::SetGlobalQuality(Enums::Quality::Low);
    // The flag is static, so only the first game scene draws a heading and later ones reuse it.
    if (!isRandomRtnSetted) {
        isRandomRtnSetted = true;
        CameraAxisRandomRtnY = static_cast<float>(Random::Range(0, 360));
    }
    if (dirLightTfm) dirLightTfm->SetRotation(Math::Euler(40.0f, CameraAxisRandomRtnY, 0.0f));
    if (cameraMain && cameraMain->transform()->parent())
        cameraMain->transform()->parent()->SetRotation(Math::Euler(0.0f, CameraAxisRandomRtnY, 0.0f));
    _balance = Saves::ReadBalance();
    Saves::WriteBalance(_balance);
    isRateUsDialogShowed = Saves::ReadRateUs() == 1;
    if (activeCity)
        for (CityData::Area& area : activeCity->lockedAreas) area.isLocked = true;
}

void SceneGameCtrl::RateUsHandle(float averageFpsDuringExplosion) {
    // A slow explosion leaves the flag unset, so a later one at 30 frames per second or more can
    // still ask.
    if (!Settings::askForRating || averageFpsDuringExplosion < 30.0f || isRateUsDialogShowed) return;
    isRateUsDialogShowed = true;
    Saves::WriteRateUs(1);
    if (BaseScene* scene = BaseScene::Ins.get(); scene && scene->prefabsShared)
        scene->LoadPanel(scene->prefabsShared->panelRateUs);
}
