// PanelWeapon: the weapon shop. It is part of the game page, shown and hidden rather than
// created, and pauses the game while it is open. Weapon buttons lie on pages turned with the
// arrows; a highlight frame marks the chosen weapon with its name and price; the buy button
// buys one charge of it with coins.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "frame/BasePanel.h"

class ButtonCtrl;
class ButtonWeaponCtrl;
class Material;
class Text;
class WeaponCtrl;

namespace SpaceGame {

class PageGameCtrl;
class PanelAddCoins;

class PanelWeapon : public BasePanel {
public:
    static inline Ref<PanelWeapon> Ins;
    Ref<ButtonCtrl> btnAddCoins;
    Ref<ButtonCtrl> btnLuckyBox;  // its icon's material follows the panel's focus
    Ref<ButtonCtrl> btnBuy;
    Ref<ButtonCtrl> btnOk;
    Ref<ButtonCtrl> btnNextPage;
    Ref<ButtonCtrl> btnPrevPage;
    Ref<Text> txtWeaponName;
    Ref<Text> txtBallance;
    Ref<Text> txtWeaponPrice;
    Ref<Transform> highlightTfm;
    std::vector<Ref<GameObject>> pages;  // each holds weapon buttons
    std::shared_ptr<Material> luckyHot, luckyCold;
    Ref<PageGameCtrl> pageGame;
    Ref<WeaponCtrl> weaponCtrl;
    int activePageIndex = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnBack() override;

    // The button of the current weapon, or null.
    ButtonWeaponCtrl* GetCurrentWeaponButton() const;
    void UpdateBalanceText();
    void OnWeaponSelect(ButtonWeaponCtrl* button);
    void HighlightItem(ButtonWeaponCtrl* button);
    void TryToBuy();
    void SwitchPage();
    void PreparePages();

    void Open();
    void Close();
    // Opens the offer of coins for an ad, under `header`.
    PanelAddCoins* OpenAddCoins(const std::string& header);
};

}  // namespace SpaceGame
