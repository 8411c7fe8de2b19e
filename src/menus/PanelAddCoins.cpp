#include "menus/PanelAddCoins.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BaseScene.h"
#include "frame/GameData.h"
#include "frame/SceneGameCtrl.h"
#include "menus/AdMobCtrl.h"
#include "menus/ButtonWeaponCtrl.h"
#include "menus/PanelWeapon.h"
#include "widgets/ButtonCtrl.h"

namespace SpaceGame {

namespace {
// The panel opens over the paused weapon shop, which stays paused once the ad is over; a game
// whose shop has closed meanwhile runs on rather than freezing with no panel to resume it.
void KeepShopPaused() {
    const PanelWeapon* shop = PanelWeapon::Ins.get();
    if (shop && shop->gameObject()->activeSelf()) Time::SetTimeScale(0.0f);
}
}  // namespace

void PanelAddCoins::Awake() {
    if (weaponBlock) weaponBlock->SetActive(false);
}

void PanelAddCoins::OnBack() {
    if (btnCancel) btnCancel->Tap();
}

std::string PanelAddCoins::CoinsMessage() {
    return "Watch a video ad to get " + std::to_string(GameData::Ins().economy.rewardBuyCoins) + " coins";
}

void PanelAddCoins::LoadPreset_Coins(const std::string& header) {
    if (txtHeader) txtHeader->text = header;
    if (txtMessage) txtMessage->text = CoinsMessage();
    rewardedAct = [] {
        KeepShopPaused();
        if (SceneGameCtrl* scene = SceneGameCtrl::Ins())
            scene->SetBalance(Math::AddCount(scene->balance(), GameData::Ins().economy.rewardBuyCoins));
        if (PanelWeapon* shop = PanelWeapon::Ins.get()) shop->UpdateBalanceText();
    };
    SetButtons();
}

void PanelAddCoins::LoadPreset_Weapon(int amount, const std::shared_ptr<Sprite>& spriteToSet, ButtonWeaponCtrl* btn) {
    if (txtHeader) txtHeader->text = "Try It!";
    if (txtMessage) txtMessage->text = "Watch a video ad to get";
    if (weaponBlock) weaponBlock->SetActive(true);
    if (txtWeaponAmount) txtWeaponAmount->text = std::to_string(amount) + "x";
    if (weaponIcon) weaponIcon->sprite = spriteToSet;
    // Room for the weapon line under the message.
    for (Component* item : {static_cast<Component*>(txtMessage.get()), static_cast<Component*>(txtWeaponAmount.get()),
                            static_cast<Component*>(weaponIcon.get())})
        if (item) Shift(RectTransform::Of(item->gameObject()), 50.0f);
    Ref<ButtonWeaponCtrl> button = btn;
    rewardedAct = [button, amount] {
        KeepShopPaused();
        ButtonWeaponCtrl* b = button.get();
        if (!b) return;
        b->Add(amount);
        b->UpdateLockState();
        if (PanelWeapon* shop = PanelWeapon::Ins.get()) shop->OnWeaponSelect(b);
    };
    SetButtons();
}

void PanelAddCoins::SetButtons() {
    if (btnOk)
        btnOk->Click = [this](ButtonCtrl*) {
            // The ad (or the message saying why there is none) comes over the shop; this offer
            // is done either way.
            if (AdMobCtrl* ads = AdMobCtrl::Ins.get()) ads->ShowRewarded(rewardedAct);
            if (BaseScene* scene = BaseScene::Ins.get()) scene->ClosePanel(this);
        };
    if (btnCancel)
        btnCancel->Click = [this](ButtonCtrl*) {
            if (BaseScene* scene = BaseScene::Ins.get()) scene->ClosePanel(this);
        };
}

void PanelAddCoins::Shift(RectTransform* item, float shiftY) {
    if (!item) return;
    glm::vec2 at = item->anchoredPosition();
    at.y += shiftY;
    item->SetAnchoredPosition(at);
}

}  // namespace SpaceGame
