// PanelBalance: the always-visible coins and star-mining display of the game page. Destroyed
// buildings pay into it; stars go to the weapon being mined until it is unlocked. Each gain
// shows for a moment as a green "+n" that fades out; an unlock is announced on the game
// page's notice.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class Text;
class UiImage;
struct WeaponData;

class PanelBalance : public Component {
public:
    Ref<Text> txtCoins;
    Ref<Text> txtStars;
    Ref<Text> txtAddedCoins;
    Ref<Text> txtAddedStars;
    Ref<UiImage> miningWeaponIcon;

    // Listens to the game scene's balance and rewards.
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool) override { SaveMiningWeapon(); }
    void OnApplicationQuit() override { SaveMiningWeapon(); }
    void OnDestroy() override { SaveMiningWeapon(); }

    void UpdateCoins(int increaseValue);
    void UpdateMinedStars(int increaseValue);
    void AddMinedStars(int minedStars);
    WeaponData* miningWeapon() const { return miningWeapon_; }

private:
    void UpdateMiningWeapon();
    void SaveMiningWeapon();
    // Tells the player on the game page's notice.
    void AnnounceUnlock(const WeaponData& weapon);
    Routine AddTextFade(Ref<Text> label, int value);

    WeaponData* miningWeapon_ = nullptr;
};
