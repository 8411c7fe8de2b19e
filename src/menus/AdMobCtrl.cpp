#include "menus/AdMobCtrl.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/RewardedAds.h"
#include "frame/BaseScene.h"
#include "frame/Saves.h"
#include "menus/PanelMessageBox.h"

namespace {
bool Online() { return Application::internetReachability() != NetworkReachability::NotReachable; }
}  // namespace

AdMobCtrl::AdMobCtrl() = default;
AdMobCtrl::~AdMobCtrl() = default;

void AdMobCtrl::Awake() {
    Ins = this;
    DontDestroyOnLoad(gameObject());
}

void AdMobCtrl::Start() { TryInitializeAdMob(); }

void AdMobCtrl::ConsentReceived() {
    Saves::WriteNpa(0);
    TryInitializeAdMob();
}

void AdMobCtrl::TryInitializeAdMob() {
    if (isInitialized || Saves::ReadNpa() != 0) return;
    isInitialized = true;
    AdService::Start([] {});
    StartRequestLoop(0.0f);
}

void AdMobCtrl::StartRequestLoop(float pause) {
    // One loop at a time: a second start replaces the first.
    StopCoroutine(requestLoop_);
    requestLoop_ = StartCoroutine(LoopForRequestRewarded(pause));
}

Routine AdMobCtrl::LoopForRequestRewarded(float pause) {
    if (pause > 0.0f) co_await WaitForSecondsRealtime(pause);
    while (!Online()) co_await WaitForSecondsRealtime(retrySeconds);
    RequestRewarded();
}

void AdMobCtrl::RequestRewarded() {
    rewardedAd = std::make_unique<RewardedAd>(rewarded_id);
    rewardedAd->onFailedToLoad().AddListener([this](const AdError&) { OnRewardedAdFailedToLoad(); });
    rewardedAd->onRewardEarned().AddListener([this] { OnRewardedAdEarned(); });
    rewardedAd->onClosed().AddListener([this] { OnRewardedAdClosed(); });
    rewardedAd->Load(AdRequest{});
}

// An ad that did not load is asked for again after a pause, so a service without ads to give
// is not asked every frame.
void AdMobCtrl::OnRewardedAdFailedToLoad() { StartRequestLoop(retrySeconds); }

void AdMobCtrl::OnRewardedAdEarned() {
    if (!actRewarded) return;
    Saves::Batch reward;  // whatever the reward changes is saved as one
    actRewarded();
}

void AdMobCtrl::OnRewardedAdClosed() {
    // The action belonged to the ad just closed; a fresh ad is loaded for the next show.
    actRewarded = nullptr;
    StartRequestLoop(0.0f);
}

void AdMobCtrl::ShowRewarded(Action act) {
    if (!Online()) {
        ShowMessage("No Internet Connection", "You must be online to watch ad");
        return;
    }
    if (!rewardedAd || !rewardedAd->IsLoaded()) {
        ShowMessage("The ad is not ready yet", "Please wait");
        return;
    }
    actRewarded = std::move(act);
    rewardedAd->Show();
}

void AdMobCtrl::ShowMessage(const std::string& header, const std::string& message) {
    PanelMessageBox::Show(header, message);
}
