// The rewarded-ad stand-in: events in order, on the main thread, for ads that fill and ads
// that do not, and the overlay a player closes.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/RewardedAds.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/RectTransform.h"

namespace {

// Drives the ad service through a World frame by frame and checks what a game and a player get
// back. Tests set the fill and the load delay, start the service, take an ad from NewAd and let
// Run advance the frames in which results arrive. The listeners write to one journal, so a single
// comparison checks both which events came and in what order. The service and the network state
// are static, so the fixture resets them around each test.
class RewardedAds : public ::testing::Test {
protected:
    void SetUp() override {
        AdService::Reset();
        Display::Resized(1280, 720);
    }
    void TearDown() override {
        AdService::Reset();
        // A test that went offline would otherwise leave the next one without a network, as
        // reachability outlives the fixture.
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }

    // The listeners capture the fixture, so the ad must not outlive it. The tests hold the ad in a
    // local, which is destroyed first.
    std::unique_ptr<RewardedAd> NewAd() {
        auto ad = std::make_unique<RewardedAd>("test-unit");
        ad->onFailedToLoad().AddListener([this](const AdError& e) { journal.push_back("failed: " + e.message); });
        ad->onRewardEarned().AddListener([this] { journal.push_back("reward"); });
        ad->onClosed().AddListener([this] { journal.push_back("closed"); });
        return ad;
    }
    void Run(float seconds) {
        // Rounding keeps the frame count right when the float quotient lands just under a whole
        // number: 0.4 / 0.02 is 20 frames even if it comes out as 19.999.
        for (int i = 0; i < std::lround(seconds / 0.02f); ++i) world.Step(0.02f);
    }
    // A finger tap on the overlay's close button, as a player would.
    void TapClose() {
        const RectTransform* close = UiAutomation::FindControl("btnCloseAd");
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_NE(close, nullptr);
        Input::QueueTouch(1, PointerAction::Down, UiAutomation::ScreenCentre(*close));
        Input::QueueTouch(1, PointerAction::Up, UiAutomation::ScreenCentre(*close));
        Run(0.04f);
    }

    World world;
    std::vector<std::string> journal;
};

TEST_F(RewardedAds, AFilledAdLoadsAfterTheDelayAndPaysWhenClosedAfterTheCountdown) {
    AdService::Configure(1.0f, 0.5f);
    bool started = false;
    AdService::Start([&] { started = true; });
    EXPECT_FALSE(started) << "callbacks come on a later frame, never inside the call";
    Run(0.02f);
    EXPECT_TRUE(started);

    auto ad = NewAd();
    ad->Load(AdRequest{});
    // 0.4 s falls short of the 0.5 s delay; the next 0.2 s passes it.
    Run(0.4f);
    EXPECT_FALSE(ad->IsLoaded());
    Run(0.2f);
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_TRUE(AdService::anyLoaded());

    ad->Show();
    EXPECT_TRUE(AdService::showing());
    EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";
    Run(AdService::countdownSeconds + 0.1f);
    // The end of the countdown alone raises no event: the reward comes with the close, just ahead
    // of the closed event.
    EXPECT_TRUE(journal.empty());
    TapClose();
    EXPECT_EQ(journal, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_FALSE(AdService::showing());
    EXPECT_EQ(UiAutomation::FindControl("btnCloseAd"), nullptr);
}

TEST_F(RewardedAds, ClosingBeforeTheCountdownEndsEarnsNothing) {
    AdService::Configure(1.0f, 0.0f);
    AdService::Start(nullptr);
    auto ad = NewAd();
    ad->Load(AdRequest{});
    Run(0.04f);
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    Time::SetTimeScale(0.0f);  // the shop under the ad is paused; the ad runs on real time
    Run(1.0f);
    TapClose();
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"closed"}));
}

TEST_F(RewardedAds, LoadsFailWithoutFillWithoutNetworkAndWithoutAStart) {
    struct Case {
        const char* name;
        bool start;
        float fill;
        bool online;
        std::vector<std::string> expected;  // the first two loads, one after the other
        std::vector<bool> loaded;
    };
    // With half fill the first load must fail and the second succeed on each run, so the outcome
    // has to be repeatable after a Reset.
    const Case cases[] = {
        {"no fill", true, 0.0f, true, {"failed: No ad to show", "failed: No ad to show"}, {false, false}},
        {"half fill", true, 0.5f, true, {"failed: No ad to show"}, {false, true}},
        {"offline", true, 1.0f, false, {"failed: No network connection", "failed: No network connection"}, {false, false}},
        {"not started", false, 1.0f, true, {"failed: The ad service has not been started",
                                            "failed: The ad service has not been started"}, {false, false}},
    };
    for (const Case& c : cases) {
        // Earlier rows start the service, so without this the "not started" row would find it
        // running.
        AdService::Reset();
        journal.clear();
        AdService::Configure(c.fill, 0.2f);
        if (c.start) AdService::Start(nullptr);
        Application::SetInternetReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                      : NetworkReachability::NotReachable);
        auto ad = NewAd();
        std::vector<bool> loaded;
        for (int attempt = 0; attempt < 2; ++attempt) {
            ad->Load(AdRequest{});
            // Before the first load the journal is empty, and before the second it holds at most
            // the first load's failure, so a longer one means Load raised an event itself.
            EXPECT_TRUE(journal.size() <= static_cast<size_t>(attempt)) << c.name << ": no event inside Load";
            Run(0.3f);
            loaded.push_back(ad->IsLoaded());
        }
        EXPECT_EQ(journal, c.expected) << c.name;
        EXPECT_EQ(loaded, c.loaded) << c.name;
    }
    LogCapture log;
    auto ad = NewAd();
    ad->Show();  // not loaded
    EXPECT_FALSE(AdService::showing());
    EXPECT_TRUE(log.HasError("not loaded"));
}

}  // namespace
