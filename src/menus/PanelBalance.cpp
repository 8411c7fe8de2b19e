/*
 * Shows the coin balance and passes earned stars to the weapon being mined. Awake subscribes to
 * the scene's balance and reward events, and Start picks the weapon and fills the labels. Star
 * gains pile up in the weapon's data and are saved here only at an unlock or when the component is
 * paused, quit or destroyed.
 */
#include "menus/PanelBalance.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "frame/WeaponData.h"
#include "weapons/PageGameCtrl.h"
#include "weapons/WeaponCtrl.h"
#include "widgets/GameNotice.h"

void PanelBalance::Awake() {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    if (!scene) return;
    // Passing 0 redraws the total without a "+n", so a purchase shows no gain; coins paid as a
    // reward do.
    scene->onBalanceChanged.Subscribe(this, [this](int32_t) { UpdateCoins(0); });
    scene->onRewardPaid.Subscribe(this, [this](int coins, int stars) {
        if (coins != 0) UpdateCoins(coins);
        AddMinedStars(stars);
    });
}

void PanelBalance::Start() {
    UpdateMiningWeapon();
    UpdateCoins(0);
    UpdateMinedStars(0);
}

void PanelBalance::UpdateMiningWeapon() {
    WeaponCtrl* weapons = WeaponCtrl::Ins.get();
    miningWeapon_ = weapons ? weapons->GetMiningWeapon() : nullptr;
    if (!miningWeapon_) {
        for (Component* c : {static_cast<Component*>(txtStars.get()), static_cast<Component*>(txtAddedStars.get()),
                             static_cast<Component*>(miningWeaponIcon.get())})
            if (c) c->gameObject()->SetActive(false);
        return;
    }
    // The save overwrites the count in memory, so unsaved stars of this weapon would be lost here.
    miningWeapon_->minedStars = Saves::ReadWeaponMinedStars(miningWeapon_->type);
    if (miningWeaponIcon) miningWeaponIcon->sprite = miningWeapon_->icon;
}

void PanelBalance::SaveMiningWeapon() {
    if (miningWeapon_) Saves::WriteWeaponMinedStars(miningWeapon_->type, miningWeapon_->minedStars);
}

void PanelBalance::UpdateCoins(int increaseValue) {
    if (txtCoins)
        if (SceneGameCtrl* scene = SceneGameCtrl::Ins()) txtCoins->text = std::to_string(scene->balance());
    if (increaseValue != 0) StartCoroutine(AddTextFade(txtAddedCoins, increaseValue));
}

void PanelBalance::UpdateMinedStars(int increaseValue) {
    if (!miningWeapon_) return;
    if (txtStars)
        txtStars->text = std::to_string(miningWeapon_->minedStars) + " / " + std::to_string(miningWeapon_->starsToUnlock);
    if (increaseValue != 0) StartCoroutine(AddTextFade(txtAddedStars, increaseValue));
}

void PanelBalance::AddMinedStars(int minedStars) {
    if (!miningWeapon_) return;
    miningWeapon_->minedStars = Math::AddCount(miningWeapon_->minedStars, minedStars);
    // With 340 of 350 stars mined, a gain of 20 is cut to 350. The save has to come before
    // UpdateMiningWeapon, which may point miningWeapon_ at another weapon or at null.
    if (miningWeapon_->minedStars >= miningWeapon_->starsToUnlock) {
        miningWeapon_->minedStars = miningWeapon_->starsToUnlock;  // the surplus is lost
        SaveMiningWeapon();
        AnnounceUnlock(*miningWeapon_);
        UpdateMiningWeapon();
    }
    // After an unlock this shows the next weapon's count, or returns at once when none is left.
    UpdateMinedStars(minedStars);
}

void PanelBalance::AnnounceUnlock(const WeaponData& weapon) {
    const SpaceGame::PageGameCtrl* page = SpaceGame::PageGameCtrl::Ins.get();
    if (GameNotice* board = page ? page->notice.get() : nullptr) board->Show(weapon.name + " unlocked!");
}

Routine PanelBalance::AddTextFade(Ref<Text> label, int value) {
    if (!label) co_return;
    label->text = "+" + std::to_string(value);
    label->color = glm::vec4(0.0f, 1.0f, 0.0f, 1.0f);
    // Alpha falls by 1.3 per second, so the text is gone after about 0.77 seconds. The label is
    // tested again after each wait because it may be destroyed in between.
    while (label && label->color.a > 0.0f) {
        label->color.a -= 1.3f * Time::deltaTime();
        co_await NextFrame();
    }
    if (label) label->color = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
}
