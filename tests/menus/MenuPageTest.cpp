// The main menu: the privacy panel on a first run, the rate-us button, start through the map
// panel, and the about message.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BaseScene.h"
#include "frame/FadeEffect.h"
#include "frame/Saves.h"
#include "frame/Settings.h"
#include "menus/PageMenuCtrl.h"
#include "menus/PanelMap.h"
#include "menus/PanelMessageBox.h"
#include "support/SceneFixture.h"
#include "support/UiDriver.h"
#include "widgets/ButtonCtrl.h"

namespace {
using Level = Enums::DifficultLevel;

class MenuTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        saved = Settings::difficulLevel;
        PanelMap::activePageIndex = 0;
    }
    void TearDown() override {
        Settings::difficulLevel = saved;
        ContentFixture::TearDown();
    }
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

TEST_F(MenuTest, OnceRatedTheMenuOffersTheStorePage) {
    Saves::WriteNpa(0);
    Saves::WriteRateUs(1);
    OpenMenu();
    ASSERT_TRUE(menu().btnRateUs->gameObject()->activeSelf());
    Tap("btnRateUs");
    EXPECT_EQ(Application::lastOpenedURL(), GameData::Ins().settings.StoreAddress());
}

TEST_F(MenuTest, StartPicksACityAndTheDifficultyBeforeTheLoad) {
    Saves::WriteNpa(0);
    Settings::difficulLevel = Level::Sandbox;
    OpenMenu();
    Tap("btnStart");
    PanelMap* map = dynamic_cast<PanelMap*>(Focused());
    ASSERT_NE(map, nullptr);
    EXPECT_LT(map->transform()->localScale().x, 1.0f) << "it pops in";
    Steps(10);
    EXPECT_NEAR(map->transform()->localScale().x, 1.0f, 0.01f);
    CityDataHub& hub = GameData::Ins().cityDataHub;
    EXPECT_EQ(map->selectedCity, &hub.city_0);

    // On the first page the previous arrow sleeps.
    EXPECT_EQ(map->btnPrevPage->imgBody->color, map->arrowOffIdle);
    Tap("btnPrevPage");
    EXPECT_EQ(map->selectedCity, &hub.city_0);
    Tap("btnNextPage");
    EXPECT_EQ(map->selectedCity, &hub.city_1);
    EXPECT_EQ(map->btnNextPage->imgBody->color, map->arrowOffIdle);

    // Cancel leaves the difficulty alone; the next opening shows the second city again.
    Tap("btnEasy");
    Tap("btnCancel");
    Steps(15);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Settings::difficulLevel, Level::Sandbox);
    Tap("btnStart");
    Steps(10);
    map = dynamic_cast<PanelMap*>(Focused());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->selectedCity, &hub.city_1);
    Tap("btnEasy");
    Tap("btnOk");
    EXPECT_EQ(Settings::difficulLevel, Level::Easy) << "set before the scene loads";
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
    EXPECT_NE(message.find("\r\n\r\nVersion 0.1.6"), std::string::npos) << message;
    Steps(10);
    Tap("btnOk");
    EXPECT_NE(Focused(), nullptr) << "it shrinks first";
    Steps(15);
    EXPECT_EQ(Focused(), nullptr);
}
}  // namespace
