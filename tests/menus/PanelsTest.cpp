// The pause panel with its map panel, and the rate-us panel, in a game scene.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/FadeEffect.h"
#include "frame/Saves.h"
#include "frame/SceneGameCtrl.h"
#include "frame/Settings.h"
#include "menus/PanelMap.h"
#include "support/GameUiFixture.h"
#include "widgets/ButtonCtrl.h"

namespace {
using Level = Enums::DifficultLevel;

// Opens the pause, map and rate-us panels and follows three things through each answer: the
// focused panel, Time::timeScale and whether a scene change has begun. Taps go through the input
// queue and are handled by stepping the world, which works while the time scale is 0. The
// difficulty is a static setting that outlives the scene, so it is kept in SetUp and put back in
// TearDown.
class PanelsTest : public GameUiFixture {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        Steps(60);  // past the scene's fade-in, so scene changes are not dropped
        saved = Settings::difficulLevel;
    }
    void TearDown() override {
        Settings::difficulLevel = saved;
        GameUiFixture::TearDown();
    }
    BasePanel* Focused() { return BaseScene::Ins->focusedPanel(); }
    // An empty name stands for no focused panel, so a comparison fails cleanly instead of reading
    // through null.
    std::string FocusedName() { return Focused() ? Focused()->gameObject()->name() : std::string(); }
    PanelMap* OpenMapFromPause() {
        Tap("btnPause");
        Tap("btnDifficulty");
        Steps(1);
        // The cast gives null when no panel, or a panel of another type, has the focus; callers
        // check this before using the map.
        return dynamic_cast<PanelMap*>(Focused());
    }
    Level saved = Level::Sandbox;
};

TEST_F(PanelsTest, PauseStopsTheGameAndContinueResumesIt) {
    Tap("btnPause");
    EXPECT_EQ(FocusedName(), "PanelPause");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Tap("btnContinue");
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PanelsTest, TheMapFromThePauseShowsThePlayedCityAndOnlyClosesWhenNothingChanges) {
    CityDataHub& hub = GameData::Ins().cityDataHub;
    hub.Array();
    // City 1 rather than city 0, so a map that simply starts on its first entry would fail.
    frame.scene->activeCity = &hub.cities[1];
    Settings::difficulLevel = Level::Medium;
    PanelMap* map = OpenMapFromPause();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(RectTransform::Of(map->gameObject())->transform()->localScale().x, 1.0f) << "no pop-in while paused";
    EXPECT_EQ(map->selectedCity, &hub.cities[1]);
    EXPECT_EQ(map->txtCityName->text, hub.cities[1].name);
    EXPECT_EQ(map->selectedDifficult, Level::Medium);
    EXPECT_EQ(map->btnMedium->imgBody->color, map->selectedColorIdle);
    EXPECT_EQ(map->btnEasy->imgBody->color, map->sleepColorIdle);

    Tap("btnOk");
    EXPECT_EQ(FocusedName(), "PanelPause") << "the same city and difficulty: only the map closes";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // No fade means that no scene load was started.
    EXPECT_FALSE(FadeEffect::Ins->isInWork);

    // Cancel closes it at once although the game is paused.
    OpenMapFromPause();
    Tap("btnCancel");
    EXPECT_EQ(FocusedName(), "PanelPause");
}

TEST_F(PanelsTest, AnotherDifficultyRestartsTheCity) {
    CityDataHub& hub = GameData::Ins().cityDataHub;
    hub.Array();
    // The city stays the same, so the restart checked below can come from the change of difficulty
    // alone.
    frame.scene->activeCity = &hub.cities[0];
    Settings::difficulLevel = Level::Sandbox;
    PanelMap* map = OpenMapFromPause();
    ASSERT_NE(map, nullptr);
    Tap("btnHard");
    EXPECT_EQ(map->selectedDifficult, Level::Hard);
    EXPECT_EQ(map->btnHard->colorActive, map->selectedColorActive);
    Tap("btnOk");
    EXPECT_EQ(Settings::difficulLevel, Level::Hard);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(FadeEffect::Ins->isInWork) << "fading out to load " << hub.cities[0].name;
}

TEST_F(PanelsTest, MainMenuLeavesForTheMenu) {
    Tap("btnPause");
    Tap("btnMainMenu");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // 120 steps of 0.02 s give 2.4 s for the fade and the load. The checks then go through the
    // world and BaseScene::Ins again, because the game scene has been replaced.
    Steps(120);
    EXPECT_EQ(world().sceneName(), "Menu");
    EXPECT_EQ(BaseScene::Ins->activePage->gameObject()->name(), "PageMenuCtrl");
}

TEST_F(PanelsTest, RateUsAsksOnceAndBothAnswersResume) {
    SceneGameCtrl* scene = SceneGameCtrl::Ins();
    // The two calls sit on either side of the limit: 29.9 does nothing and 30.0 itself already
    // asks.
    scene->RateUsHandle(29.9f);
    Steps(1);
    EXPECT_EQ(Focused(), nullptr);
    scene->RateUsHandle(30.0f);
    Steps(2);
    EXPECT_EQ(FocusedName(), "PanelRateUs");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The question counts as used once it is on screen, before either button is tapped.
    EXPECT_EQ(Saves::ReadRateUs(), 1);
    // The last opened address is compared with its earlier value, so the check does not depend on
    // what was opened before.
    const std::string before = Application::lastOpenedURL();
    Tap("btnNo");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Application::lastOpenedURL(), before);
    scene->RateUsHandle(60.0f);
    Steps(2);
    EXPECT_EQ(Focused(), nullptr) << "once only";

    // Clearing this flag lets the dialog show a second time in the same scene, so the other answer
    // can be tried.
    scene->isRateUsDialogShowed = false;
    scene->RateUsHandle(60.0f);
    Steps(2);
    Tap("btnYes");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Application::lastOpenedURL(), GameData::Ins().settings.StoreAddress());
}

TEST_F(PanelsTest, ARunThatMayNotAskForARatingNeitherPausesNorUsesUpTheQuestion) {
    Settings::askForRating = false;
    SceneGameCtrl::Ins()->RateUsHandle(60.0f);
    Steps(2);
    // Put back before the checks, since the setting is static and the last part of this test needs
    // it on.
    Settings::askForRating = true;
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Saves::ReadRateUs(), 0) << "the player is still asked later";
    SceneGameCtrl::Ins()->RateUsHandle(60.0f);
    Steps(2);
    EXPECT_EQ(FocusedName(), "PanelRateUs");
}
}  // namespace
