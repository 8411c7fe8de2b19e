/*
 * Fills a weapon's shop button from its data and keeps the saved charge count, data->amount and
 * the label in step. Init files the button under its weapon's type, so code that knows only the
 * type, such as the lucky box, can find it with Of and credit charges through Add. Add leaves the
 * lock as it is, so a caller follows it with UpdateLockState, because charges count towards the
 * lock too. OnEnable re-reads the save first and judges the lock second, for the same reason.
 */
#include "menus/ButtonWeaponCtrl.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BaseScene.h"
#include "frame/Saves.h"
#include "frame/WeaponData.h"
#include "menus/PanelAddCoins.h"
#include "menus/PanelWeapon.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/WeaponCtrl.h"

// A button without data counts as unlimited as well, so a method that returns early on this test
// can use data afterwards without a null check.
bool ButtonWeaponCtrl::unlimited() const { return !data || data->isFree(); }

ButtonWeaponCtrl* ButtonWeaponCtrl::Of(Enums::Weapon type) { return buttons_[static_cast<size_t>(type)].get(); }

void ButtonWeaponCtrl::Init(int pageIndex) {
    parentPageIndex = pageIndex;
    // Without data there is no type to register under, and the button gets no click handlers.
    if (!data) return;
    buttons_[static_cast<size_t>(data->type)] = this;
    Click = [this](ButtonCtrl*) {
        if (SpaceGame::PanelWeapon* shop = SpaceGame::PanelWeapon::Ins.get()) shop->OnWeaponSelect(this);
    };
    UpdateAmount();
    if (btnTryIt)
        btnTryIt->Click = [this](ButtonCtrl*) {
            BaseScene* scene = BaseScene::Ins.get();
            SpaceGame::PageGameCtrl* page = SpaceGame::PageGameCtrl::Ins.get();
            // Checked at the click, not in Init, because the scene and the page are looked up
            // afresh each time.
            if (!scene || !page || !page->prefabsLocal || !data) return;
            if (auto* offer = scene->LoadPanel<SpaceGame::PanelAddCoins>(page->prefabsLocal->panelAddCoins))
                offer->LoadPreset_Weapon(data->tryItReward, data->icon, this);
        };
    if (!unlimited() && txtStarsToUnlock) txtStarsToUnlock->text = std::to_string(data->starsToUnlock) + " stars";
    if (imgIcon) imgIcon->sprite = data->icon;
}

void ButtonWeaponCtrl::UpdateAmount() {
    if (unlimited()) return;
    data->amount = Saves::ReadWeaponAmount(data->type);
    UpdateAmountText();
}

void ButtonWeaponCtrl::UpdateAmountText() {
    if (!unlimited() && label) label->text = std::to_string(data->amount);
}

void ButtonWeaponCtrl::OnEnable() {
    UpdateAmount();
    UpdateLockState();
}

void ButtonWeaponCtrl::UpdateLockState() {
    if (unlimited()) return;
    // A locked weapon that holds charges (a reward) stays usable.
    const bool locked = WeaponCtrl::IsLocked(*data) && data->amount == 0;
    if (lockOverlay) lockOverlay->SetActive(locked);
    if (imgBody) imgBody->raycastTarget = !locked;
    if (label) label->gameObject()->SetActive(!locked);
    if (locked) UpdateUnlockProgress();
}

void ButtonWeaponCtrl::UpdateUnlockProgress() {
    const int needed = data->starsToUnlock;
    const int mined = std::clamp(data->minedStars, 0, needed);
    if (txtUnlockProgress) txtUnlockProgress->text = std::to_string(mined) + " / " + std::to_string(needed);
    // With 120 of 350 stars the bar's right anchor lands at about 0.34. A weapon that needs no
    // stars shows a full bar, which also avoids dividing by zero.
    const float share = needed > 0 ? static_cast<float>(mined) / static_cast<float>(needed) : 1.0f;
    if (RectTransform* fill = unlockProgressFill.get()) fill->SetAnchorMax({share, 1.0f});
}

void ButtonWeaponCtrl::Add(int increaseValue) {
    if (unlimited()) return;
    data->amount = Math::AddCount(data->amount, increaseValue);
    Saves::WriteWeaponAmount(data->type, data->amount);
    UpdateAmountText();
}

void ButtonWeaponCtrl::OnPointerDown(PointerEventData& eventData) {
    ButtonCtrl::OnPointerDown(eventData);
    if (shadow) shadow->SetEnabled(true);
}

void ButtonWeaponCtrl::OnPointerUp(PointerEventData& eventData) {
    ButtonCtrl::OnPointerUp(eventData);
    if (shadow) shadow->SetEnabled(false);
}
