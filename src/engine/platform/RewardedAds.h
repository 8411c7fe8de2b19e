// The rewarded-video ad service, as the game's ad controller uses it: start the service, make
// a rewarded ad for an ad unit, load it with a plain request, ask whether it is loaded, show
// it, and hear back through its failed-to-load, reward-earned and closed events. Every event
// and callback arrives on the main thread, at the start of a frame, never inside the call that
// caused it.
//
// This build carries a stand-in for the network service: a load takes loadDelay seconds of
// real time and gets an ad for a fillRate share of the requests (spread evenly: with 0.5
// every second load fills), and fails while the internet is unreachable. Showing an ad covers
// the screen with an overlay that counts down countdownSeconds of real time; its close button,
// btnCloseAd, then earns the reward and closes it. Closed before the countdown ends, it earns
// nothing.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/UiEvent.h"

// A plain ad request: no extras, no keywords.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
};

class AdService {
public:
    // Starts the service; `onStarted` runs on the main thread once it is ready.
    static void Start(std::function<void()> onStarted);
    static bool started() { return started_; }

    // The stand-in's settings (the --ad-fill and --ad-delay flags).
    static void Configure(float fillRate, float loadDelaySeconds);
    static float fillRate() { return fillRate_; }
    static float loadDelay() { return loadDelay_; }
    static inline float countdownSeconds = 3.0f;

    // Whether an ad is on screen; whether any ad made so far is loaded and not yet shown.
    static bool showing();
    static bool anyLoaded();
    // State keys adsReady and adShowing for scripts.
    static void RegisterStateKeys();
    // Forgets the start, the settings and every ad (tests).
    static void Reset();

private:
    friend class RewardedAd;
    static inline bool started_ = false;
    static inline float fillRate_ = 1.0f;
    static inline float loadDelay_ = 0.5f;
};

class RewardedAd {
public:
    explicit RewardedAd(std::string adUnitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string& adUnitId() const;
    // Loading again while loaded or loading does nothing.
    void Load(const AdRequest& request);
    bool IsLoaded() const;
    // Shows a loaded ad (which is then used up); logs an error and does nothing otherwise.
    void Show();

    UiEvent<const AdError&>& onFailedToLoad();
    UiEvent<>& onRewardEarned();
    UiEvent<>& onClosed();

    struct State;

private:
    std::shared_ptr<State> state_;
};
