// AdMobCtrl: the game's one gateway to rewarded video ads, alive for the whole process. It
// starts the ad service only once the player has accepted the privacy policy, keeps one ad
// loaded (waiting for a connection when there is none), and shows it on request, running the
// caller's action when the viewer has earned the reward. When no ad can be shown it tells the
// player why in a message panel.
//
// The reward action: it runs once for each reward the service reports after the show, on the
// main thread, inside the reward handler; an ad closed early runs nothing, and the caller
// hears nothing else. When no ad can be shown the action is dropped unrun.
#pragma once

#include <memory>
#include <string>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class RewardedAd;

class AdMobCtrl : public Component {
public:
    static inline Ref<AdMobCtrl> Ins;
    // Seconds of real time between two looks at the connection, and after a failed load
    // before the next request.
    static constexpr float retrySeconds = 5.0f;

    bool isInitialized = false;  // the ad service has been started by this controller
    std::string rewarded_id;     // the ad unit, from the build settings
    std::unique_ptr<RewardedAd> rewardedAd;  // the ad loaded last, or being loaded
    Action actRewarded;

    AdMobCtrl();
    ~AdMobCtrl() override;

    void Awake() override;
    void Start() override;

    void ShowRewarded(Action act);
    // Saves the consent and starts the service.
    void ConsentReceived();
    void TryInitializeAdMob();
    void RequestRewarded();

private:
    // Waits `pause` seconds of real time, then for a connection, then asks for a new ad.
    Routine LoopForRequestRewarded(float pause);
    void StartRequestLoop(float pause);
    void OnRewardedAdFailedToLoad();
    void OnRewardedAdEarned();
    void OnRewardedAdClosed();
    void ShowMessage(const std::string& header, const std::string& message);

    Coroutine requestLoop_;
};
