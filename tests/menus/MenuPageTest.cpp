// The main menu: the privacy panel on a first run, the rate-us button, start through the map
// panel, and the about message.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/RewardedAds.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BaseScene.h"
#include "frame/FadeEffect.h"
#include "frame/Saves.h"
#include "frame/Settings.h"
#include "menus/AdMobCtrl.h"
#include "menus/PageMenuCtrl.h"
#include "menus/PanelPolicy.h"
#include "menus/PanelMap.h"
#include "menus/PanelMessageBox.h"
#include "support/SceneFixture.h"
#include "support/UiDriver.h"
#include "widgets/ButtonCtrl.h"

namespace {
using Level = Enums::DifficultLevel;

// Opens the real menu scene and works it by taps, checking which panel has the focus, what is
// saved and what the application was asked to do. The saved consent decides the start: without it
// the policy panel takes the focus, so tests about other buttons save it before OpenMenu.
// Difficulty, map page, ad service, platform and quit request outlive a scene, so SetUp and
// TearDown reset or restore them around each test.
class MenuTest : public ContentFixture {
protected:
    void SetUp() override {
        AdService::Reset();
        ContentFixture::SetUp();
        saved = Settings::difficulLevel;
        // The page index is static and outlives the panel; a page left by another test would
        // change the city shown first.
        PanelMap::activePageIndex = 0;
    }
    void TearDown() override {
        Settings::difficulLevel = saved;
        Application::SimulateMobilePlatform(false);
        Application::ResetQuit();
        ContentFixture::TearDown();
        AdService::Reset();
    }
    // A second call within a test acts as a return to the menu: the scene is loaded anew while the
    // saves and the process-wide objects stay.
    void OpenMenu() {
        world().LoadScene("Menu");
        world().EndFrame();
        Steps(60);  // the page, and past the fade-in
    }
    void Accept() {
        Tap("btnCheckbox");
        Tap("btnOk");
        Steps(15);  // its pop-out
    }
    void Tap(const std::string& name) {
        QueueTap(name);
        Steps(2);
    }
    BasePanel* Focused() { return BaseScene::Ins->focusedPanel(); }
    std::string FocusedName() { return Focused() ? Focused()->gameObject()->name() : std::string(); }
    SpaceMenu::PageMenuCtrl& menu() { return *SpaceMenu::PageMenuCtrl::Ins.get(); }
    Level saved = Level::Sandbox;
};

TEST_F(MenuTest, AFirstRunAsksForConsentFirstAndHidesRateUs) {
    OpenMenu();
    EXPECT_EQ(FocusedName(), "PanelPolicy");
    EXPECT_FALSE(menu().btnRateUs->gameObject()->activeSelf());
    Tap("btnOk");
    // As long as the pop-out in Accept, so a panel that had wrongly started to close would be gone
    // by the check.
    Steps(15);
    EXPECT_EQ(FocusedName(), "PanelPolicy") << "OK does nothing until the box is ticked";
    Tap("btnCheckbox");
    Tap("btnCheckbox");
    Tap("btnOk");
    Steps(15);
    EXPECT_EQ(FocusedName(), "PanelPolicy") << "ticked and unticked again";
    Accept();
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Saves::ReadNpa(), 0);

    OpenMenu();
    EXPECT_EQ(Focused(), nullptr) << "consent is kept";
}

TEST_F(MenuTest, ThePolicyPanelLinksToThePolicyAndColoursTheButtonToPressNext) {
    OpenMenu();
    auto* policy = dynamic_cast<SpaceMenu::PanelPolicy*>(Focused());
    ASSERT_NE(policy, nullptr);
    Tap("btnPrivacyPolicy");
    EXPECT_EQ(Application::lastOpenedURL(), GameData::Ins().settings.privacyPolicyUrl);
    struct Look {
        glm::vec4 okBody, okPressed, boxBody, boxPressed;
    };
    // Copies the colours as they are at the call, so the unticked look can still be compared after
    // the tap has changed the buttons.
    auto look = [&] {
        return Look{policy->btnOk->imgBody->color, policy->btnOk->colorActive, policy->btnCheckbox->imgBody->color,
                    policy->btnCheckbox->colorActive};
    };
    const Look unticked = look();
    EXPECT_EQ(unticked.okBody, policy->colorDisabledIdle);
    EXPECT_EQ(unticked.okPressed, policy->colorDisabledIdle) << "OK shows no press while it does nothing";
    EXPECT_EQ(unticked.boxBody, policy->colorEnabledIdle);
    EXPECT_EQ(policy->btnCheckbox->imgIcon->sprite, policy->checkboxEmpty);
    // Ticking swaps the roles: the enabled colours move from the checkbox to OK, and the checkbox
    // takes the disabled ones.
    Tap("btnCheckbox");
    const Look ticked = look();
    EXPECT_EQ(ticked.okBody, policy->colorEnabledIdle);
    EXPECT_EQ(ticked.okPressed, policy->colorEnabledActive);
    EXPECT_EQ(ticked.boxBody, policy->colorDisabledIdle);
    EXPECT_EQ(ticked.boxPressed, policy->colorDisabledActive);
    EXPECT_EQ(policy->btnCheckbox->imgIcon->sprite, policy->checkboxFull);
}

TEST_F(MenuTest, ConsentStartsTheAdsAndWithdrawingItAsksAgain) {
    OpenMenu();
    AdMobCtrl* ads = AdMobCtrl::Ins.get();
    ASSERT_NE(ads, nullptr) << "the menu makes the ad controller";
    EXPECT_FALSE(ads->isInitialized) << "no service without consent";
    Accept();
    EXPECT_TRUE(ads->isInitialized);
    EXPECT_TRUE(AdService::started());

    OpenMenu();
    EXPECT_EQ(AdMobCtrl::Ins.get(), ads) << "one controller for the process, kept over scene loads";

    // No keeps the consent; Yes withdraws it at once and asks again.
    Tap("btnWithdrawConsent");
    Steps(10);
    Tap("btnNo");
    Steps(15);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Saves::ReadNpa(), 0);
    Tap("btnWithdrawConsent");
    Steps(10);
    Tap("btnYes");
    // Read right after the tap, before the panel has had time to close: the withdrawal is saved by
    // the click, not at the end of the pop-out.
    EXPECT_EQ(Saves::ReadNpa(), -1);
    Steps(15);
    EXPECT_EQ(FocusedName(), "PanelPolicy");
    EXPECT_EQ(BaseScene::Ins->openedPanelsChain.size(), 1u) << "the withdraw panel has gone";
    EXPECT_TRUE(ads->isInitialized) << "a started service runs on for this process";

    // On the desktop the back key leaves the policy panel alone; on the device it quits, and
    // the consent stays withdrawn.
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, false);
    Steps(2);
    EXPECT_FALSE(Application::quitRequested());
    Application::SimulateMobilePlatform(true);
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueKey(KeyCode::Escape, false);
    Steps(2);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_EQ(Saves::ReadNpa(), -1);
}

TEST_F(MenuTest, OnceRatedTheMenuOffersTheStorePage) {
    Saves::WriteNpa(0);
    // The button stays hidden while this value is at its default of 0, as the first-run test
    // shows.
    Saves::WriteRateUs(1);
    OpenMenu();
    ASSERT_TRUE(menu().btnRateUs->gameObject()->activeSelf());
    Tap("btnRateUs");
    EXPECT_EQ(Application::lastOpenedURL(), GameData::Ins().settings.StoreAddress());
}

TEST_F(MenuTest, StartPicksACityAndTheDifficultyBeforeTheLoad) {
    Saves::WriteNpa(0);
    // A start value other than Easy, so both the cancelled and the confirmed choice can be told
    // from no change.
    Settings::difficulLevel = Level::Sandbox;
    OpenMenu();
    Tap("btnStart");
    PanelMap* map = dynamic_cast<PanelMap*>(Focused());
    ASSERT_NE(map, nullptr);
    // The two frames of the tap have passed, which is too few for the pop-in to reach full size.
    EXPECT_LT(map->transform()->localScale().x, 1.0f) << "it pops in";
    Steps(10);
    EXPECT_NEAR(map->transform()->localScale().x, 1.0f, 0.01f);
    CityDataHub& hub = GameData::Ins().cityDataHub;
    EXPECT_EQ(map->selectedCity, &hub.cities[0]);

    // On the first page the previous arrow sleeps.
    EXPECT_EQ(map->btnPrevPage->imgBody->color, map->arrowOffIdle);
    // The arrow still takes the tap, but the selection must neither move below the first city nor
    // wrap round to the last.
    Tap("btnPrevPage");
    EXPECT_EQ(map->selectedCity, &hub.cities[0]);
    Tap("btnNextPage");
    EXPECT_EQ(map->selectedCity, &hub.cities[1]);
    // Holds while the hub has exactly two cities, one to a page, so that index 1 is the last page.
    // Adding a city to the data means changing this check.
    EXPECT_EQ(map->btnNextPage->imgBody->color, map->arrowOffIdle);

    // Cancel leaves the difficulty alone; the next opening shows the second city again.
    Tap("btnEasy");
    Tap("btnCancel");
    Steps(15);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Settings::difficulLevel, Level::Sandbox);
    Tap("btnStart");
    Steps(10);
    // Fetched again because this is a new opening, and the pointer from the first must not be
    // relied on after its panel closed.
    map = dynamic_cast<PanelMap*>(Focused());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->selectedCity, &hub.cities[1]);
    Tap("btnEasy");
    Tap("btnOk");
    EXPECT_EQ(Settings::difficulLevel, Level::Easy) << "set before the scene loads";
    // The fade is still running, so the difficulty was stored before the scene change it leads to.
    EXPECT_TRUE(FadeEffect::Ins->isInWork);
}

TEST_F(MenuTest, AboutShowsTheCreditsAndTheVersion) {
    Saves::WriteNpa(0);
    OpenMenu();
    Tap("btnAbout");
    auto* box = dynamic_cast<PanelMessageBox*>(Focused());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->txtHeader->text, "About");
    const std::string& message = box->txtMessage->text;
    // Just the tail is compared: a blank line and then the version, whatever credits come before.
    // A new version number has to be changed here too.
    EXPECT_NE(message.find("\r\n\r\nVersion 0.1.6"), std::string::npos) << message;
    Steps(10);
    Tap("btnOk");
    EXPECT_NE(Focused(), nullptr) << "it shrinks first";
    Steps(15);
    EXPECT_EQ(Focused(), nullptr);
}
}  // namespace
