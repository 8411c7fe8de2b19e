// ButtonWeaponCtrl: a weapon's button in the weapon shop. It shows the weapon's icon, its
// charges and the stars that unlock it, covers itself with a lock while the weapon is locked
// and has no charges (the lock says how many of those stars are mined), and is where bought
// or granted charges are added and saved. The free weapon's button never shows a count or a
// lock.
#pragma once

#include <array>

#include "engine/Ref.h"
#include "frame/Enums.h"
#include "widgets/ButtonCtrl.h"

class RectTransform;
class Text;
struct WeaponData;

class ButtonWeaponCtrl : public ButtonCtrl {
public:
    Ref<UiImage> shadow;  // shown while pressed
    Ref<Text> txtStarsToUnlock;       // "350 stars"
    Ref<Text> txtUnlockProgress;      // "120 / 350", the stars mined towards it
    Ref<RectTransform> unlockProgressFill;  // a bar stretched over the mined share
    Ref<GameObject> lockOverlay;
    Ref<ButtonCtrl> btnTryIt;
    WeaponData* data = nullptr;
    int parentPageIndex = 0;  // the shop page that holds the button

    void OnEnable() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // The shop's button of `type`, null while the shop has none.
    static ButtonWeaponCtrl* Of(Enums::Weapon type);

    void Init(int pageIndex);
    // Adds charges, saves them and shows the new count.
    void Add(int increaseValue);
    void UpdateLockState();
    void UpdateAmount();
    void UpdateAmountText();

private:
    static inline std::array<Ref<ButtonWeaponCtrl>, Enums::kWeaponCount> buttons_;

    bool unlimited() const;
    void UpdateUnlockProgress();
};
