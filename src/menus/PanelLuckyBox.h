// PanelLuckyBox: for a price in coins (300 as shipped) the player opens a box holding charges
// of one weapon or a sum of coins. The prize is drawn and credited the moment the opening
// starts; the show only reveals it: the bobbing box drops, four lights come on with rising
// ticks, the lid swings open and the prize rises out spinning and grows while the box shrinks
// away. It opens over the paused weapon shop, so everything here runs on real time.
#pragma once

#include <climits>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frame/BasePanel.h"

class ButtonCtrl;
class GameObject;
class Light;
class ParticleSystem;
class RectTransform;
class Sprite;
class Text;
class UiImage;
struct WeaponData;

namespace SpaceGame {

class PanelLuckyBox : public BasePanel {
public:
    // What a box holds: charges of `weapon`, or coins when `weapon` is null.
    struct Prize {
        WeaponData* weapon = nullptr;
        int amount = 0;
    };

    Ref<Text> txtHeader;
    Ref<Text> txtMessage;
    std::vector<Ref<Text>> txtWeaponAmount;  // every label that shows the prize amount
    std::vector<Ref<UiImage>> weaponIcon;    // every image that shows the prize icon
    Ref<ButtonCtrl> btnOk;
    Ref<ButtonCtrl> btnCancel;
    Ref<ButtonCtrl> btnGetIt;
    Ref<RectTransform> boxTop;       // the lid
    Ref<RectTransform> allBox;       // the whole box
    Ref<RectTransform> rewardBlock;  // the prize display
    bool isOpeningLaunched = false;
    Ref<ParticleSystem> ps;  // the burst when the lid opens
    std::vector<Ref<ParticleSystem>> psBoxFront;
    Ref<Light> lightLocal;
    std::vector<Ref<GameObject>> loadLight;  // the four lights, switched on one by one
    std::shared_ptr<Sprite> imgMoney;        // the icon of a coin prize

    void Start() override;
    void OnBack() override;

    // The largest try-it reward among `weapons`; INT_MIN when there are none.
    static int MaxPossibleReward(const std::vector<WeaponData*>& weapons);
    // Each weapon and the coins have the same chance. Coins: the economy's lucky-box range in its
    // steps (300 to 1000 in steps of 100 as shipped).
    // A weapon with try-it reward t: t to 2t charges, always for the weapon with the largest
    // t, else with a chance of t in the largest t, and t otherwise.
    static Prize DrawPrize(const std::vector<WeaponData*>& weapons);

    void TryToBuy();
    void GiveReward();

private:
    Routine BoxUpDownAnim();
    Routine OpenBox();
    Routine InifinityRtnByYAxis();
    void ShowPrize(const std::string& amount, const std::shared_ptr<Sprite>& icon);
};

}  // namespace SpaceGame
