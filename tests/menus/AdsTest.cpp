// The ad controller: the consent gates the service, one ad is kept loaded (retrying on real
// time), the reward action runs once and only when earned, and the player learns why no ad
// could be shown.
#include <gtest/gtest.h>

#include <thread>

#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "menus/AdsFixture.h"
#include "menus/PanelMessageBox.h"

namespace {

class AdsTest : public AdsFixture {};

TEST_F(AdsTest, OnlyAnAcceptedPolicyStartsTheServiceAndOnlyOnce) {
    MakeController(-1);
    Steps(30);
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_FALSE(AdService::started());
    EXPECT_EQ(ads->rewardedAd, nullptr) << "no ad is asked for without consent";

    ads->ConsentReceived();
    EXPECT_EQ(Saves::ReadNpa(), 0);
    EXPECT_TRUE(ads->isInitialized);
    EXPECT_TRUE(AdService::started());
    Steps(10);
    ASSERT_NE(ads->rewardedAd, nullptr);
    EXPECT_TRUE(ads->rewardedAd->IsLoaded());
    EXPECT_EQ(ads->rewardedAd->adUnitId(), GameData::Ins().settings.rewardedAdUnitId);

    // The address of the loaded ad serves as its identity: a second request would put another
    // object in its place.
    const RewardedAd* loaded = ads->rewardedAd.get();
    ads->ConsentReceived();
    Steps(10);
    EXPECT_EQ(ads->rewardedAd.get(), loaded) << "a second acceptance asks for nothing more";
}

TEST_F(AdsTest, SavedConsentStartsTheServiceOnTheFirstFrame) {
    MakeController(0);
    EXPECT_TRUE(ads->isInitialized);
    Steps(10);
    EXPECT_TRUE(AdService::anyLoaded());
}

TEST_F(AdsTest, TheRewardRunsOnceOnTheMainThreadOnlyWhenEarned) {
    ReadyAd();
    int runs = 0;
    bool onMainThread = true;
    const std::thread::id main = std::this_thread::get_id();
    auto act = [&] {
        ++runs;
        // Once false this stays false, so a single call on another thread is enough to fail the
        // check.
        onMainThread = onMainThread && std::this_thread::get_id() == main;
    };

    // Closed before the countdown ends: nothing, and a fresh ad loads.
    const RewardedAd* first = ads->rewardedAd.get();
    ads->ShowRewarded(act);
    FinishAd(false);
    EXPECT_EQ(runs, 0);
    Steps(10);
    ASSERT_NE(ads->rewardedAd.get(), first);
    EXPECT_TRUE(ads->rewardedAd->IsLoaded());

    ads->ShowRewarded(act);
    EXPECT_EQ(runs, 0) << "nothing before the viewer has watched";
    // The 15 frames before the close are 0.3 s, past the 0.2 s countdown, so the reward is earned.
    FinishAd(true);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onMainThread);

    // The next ad's early close does not run the earlier action again.
    Steps(10);
    // Adding 100 tells the two actions apart: a wrong total of 2 would mean the earlier action ran
    // again, 101 that the new one ran unearned.
    ads->ShowRewarded([&] { runs += 100; });
    FinishAd(false);
    Steps(30);
    EXPECT_EQ(runs, 1);
}

TEST_F(AdsTest, WithoutAnAdThePlayerIsToldWhyAndNothingIsGranted) {
    struct Case {
        const char* name;
        bool consent;
        bool online;
        const char* header;
        const char* message;
    };
    const Case cases[] = {
        {"online, no consent", false, true, "The ad is not ready yet", "Please wait"},
        {"online, still loading", true, true, "The ad is not ready yet", "Please wait"},
        {"offline", true, false, "No Internet Connection", "You must be online to watch ad"},
    };
    for (const Case& c : cases) {
        // On the first round there is no controller from this test yet, so the pointer is still
        // null.
        if (ads) Destroy(ads->gameObject());
        MakeController(c.consent ? 0 : -1);
        // The controller has run one frame, 0.02 s, so no ad can be loaded in any case. The last
        // two cases differ just in the connection, which therefore decides the message.
        Application::SetInternetReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                      : NetworkReachability::NotReachable);
        bool ran = false;
        ads->ShowRewarded([&] { ran = true; });
        Steps(1);
        auto* box = dynamic_cast<PanelMessageBox*>(BaseScene::Ins->focusedPanel());
        ASSERT_NE(box, nullptr) << c.name;
        EXPECT_EQ(box->txtHeader->text, c.header) << c.name;
        EXPECT_EQ(box->txtMessage->text, c.message) << c.name;
        EXPECT_FALSE(AdService::showing()) << c.name;
        Tap("btnOk");
        EXPECT_EQ(BaseScene::Ins->focusedPanel(), nullptr) << c.name << ": OK closes the message";
        // Long enough for the pending ad to load in the second case: a refused action must not be
        // kept and run later.
        Steps(20);
        EXPECT_FALSE(ran) << c.name;
        // The next round's controller has to start online.
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
}

TEST_F(AdsTest, OfflineTheLoopLooksForAConnectionEveryFiveSecondsOfRealTime) {
    // Set before the controller is made, so that its first look already finds no connection.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    MakeController(0);
    Time::SetTimeScale(0.0f);  // a paused game does not stop the loop
    Steps(100);
    EXPECT_EQ(ads->rewardedAd, nullptr) << "nothing is asked for offline";
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Steps(140);  // 4.8 s
    EXPECT_EQ(ads->rewardedAd, nullptr) << "the next look is 5 s after the last";
    // Now about 5.2 s after the start: the look at 5 s has asked for an ad and its 0.1 s load is
    // over.
    Steps(20);
    ASSERT_NE(ads->rewardedAd, nullptr);
    EXPECT_TRUE(ads->rewardedAd->IsLoaded());
}

TEST_F(AdsTest, AFailedLoadIsRetriedAfterAPauseNotEveryFrame) {
    AdService::Configure(0.0f, 0.0f);  // the service has no ads to give, and says so at once
    MakeController(0);
    // Starts at one because the controller's first frame has already made the request at 0 s.
    int requests = 1;
    const RewardedAd* last = ads->rewardedAd.get();
    // Twelve seconds take in the retries at 5 and 10 s but stop short of one at 15 s. A retry on
    // each frame would count hundreds.
    for (int i = 0; i < 600; ++i) {  // 12 s
        Steps(1);
        if (ads->rewardedAd.get() != last) {
            ++requests;
            last = ads->rewardedAd.get();
        }
    }
    EXPECT_EQ(requests, 3) << "at 0, 5 and 10 s";
}

}  // namespace
