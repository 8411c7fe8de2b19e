// A game page with the process's ad controller made as a scene makes it, over the ad-service
// stand-in (ads load in 0.1 s and pay after a 0.2 s countdown), and a viewer who watches an ad
// to its end or closes it early.
#pragma once

#include <string>

#include "engine/platform/Application.h"
#include "engine/platform/RewardedAds.h"
#include "frame/PrefabMake.h"
#include "frame/Saves.h"
#include "menus/AdMobCtrl.h"
#include "support/GameUiFixture.h"

class AdsFixture : public GameUiFixture {
protected:
    void SetUp() override {
        AdService::Reset();
        AdService::Configure(1.0f, 0.1f);
        AdService::countdownSeconds = 0.2f;
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        GameUiFixture::SetUp();
    }
    void TearDown() override {
        GameUiFixture::TearDown();
        AdService::Reset();
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    // The controller, with the consent saved as `npa` first; its first frame has run. It
    // replaces the one the scene made before the consent was saved.
    AdMobCtrl* MakeController(int npa) {
        Saves::WriteNpa(npa);
        if (GameObject* made = BaseScene::adMobCtrl.get()) DestroyImmediate(made);
        ads = PrefabMake::LoadInWorld<AdMobCtrl>(GameData::Ins().sharedPrefabs.adMobCtrl);
        Steps(1);
        return ads;
    }
    // Consent given and an ad loaded.
    void ReadyAd() {
        MakeController(0);
        Steps(10);
        ASSERT_TRUE(ads->rewardedAd && ads->rewardedAd->IsLoaded());
    }
    // The ad on screen is watched through its countdown (earned) or closed at once.
    void FinishAd(bool earned) {
        ASSERT_TRUE(AdService::showing());
        if (earned) Steps(15);
        Tap("btnCloseAd");
        Steps(1);
    }
    std::string FocusedName() {
        BasePanel* p = BaseScene::Ins->focusedPanel();
        return p ? p->gameObject()->name() : std::string();
    }
    AdMobCtrl* ads = nullptr;
};
