// PanelAddCoins: an offer paid for by watching a rewarded video ad, in one of two presets:
// coins (from the weapon shop and the lucky box) or free charges of one weapon (the weapon
// button's try-it offer). OK asks for the ad and closes the panel at once; what the reward
// grants arrives later, only if the viewer earns it. Cancel just closes.
#pragma once

#include <memory>
#include <string>

#include "engine/Action.h"
#include "engine/Ref.h"
#include "frame/BasePanel.h"

class ButtonCtrl;
class ButtonWeaponCtrl;
class RectTransform;
class Sprite;
class Text;
class UiImage;

namespace SpaceGame {

class PanelAddCoins : public BasePanel {
public:
    Ref<Text> txtHeader;
    Ref<Text> txtMessage;
    Ref<Text> txtWeaponAmount;  // try-it offer only
    Ref<UiImage> weaponIcon;    // try-it offer only
    Action rewardedAct;
    Ref<ButtonCtrl> btnOk;
    Ref<ButtonCtrl> btnCancel;
    Ref<GameObject> weaponBlock;  // the amount and the icon

    void Awake() override;
    void OnBack() override;

    void LoadPreset_Coins(const std::string& header);
    void LoadPreset_Weapon(int amount, const std::shared_ptr<Sprite>& spriteToSet, ButtonWeaponCtrl* btn);
    void SetButtons();
    // Moves `item` up by `shiftY` canvas units.
    static void Shift(RectTransform* item, float shiftY);

    // The message of the coin offer.
    static std::string CoinsMessage();
};

}  // namespace SpaceGame
