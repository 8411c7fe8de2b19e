// The page/panel framework with its fade, blur and background: focus, the blur's place, the
// camera resting behind panels, scene changes through the fade and the loading panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/Time.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "frame/BackgroundCtrl.h"
#include "frame/BaseScene.h"
#include "frame/BlurCtrl.h"
#include "frame/FadeEffect.h"
#include "frame/SceneLoading.h"
#include "support/SceneFixture.h"

namespace {
// Drives pages and panels in a live scene: a test opens or closes something, steps frames, then
// reads back focus, sibling order and enabled flags. The scene, the blur and the fade are reached
// through their shared Ins references. Focus callbacks on entering, and the blur's place, are
// checked after a further frame, so the Steps(1) calls between actions are part of what is tested.
class PagesTest : public SceneFixture {
protected:
    // The time scale is global and one test sets it to 0. Restoring it here also covers a test
    // that an ASSERT ended early.
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        SceneFixture::TearDown();
    }
    BaseScene& ui() { return *BaseScene::Ins.get(); }
    BasePanel* Open() { return ui().LoadPanel(ui().prefabsShared->panelMessageBox); }
    // Seconds of frames at 0.02 s.
    void Wait(double seconds) { Steps(static_cast<int>(seconds / 0.02 + 0.5)); }
    // Siblings with a higher index are drawn later, so "index of the panel minus 1" means directly
    // behind it.
    int Index(Component* c) const { return c->transform()->GetSiblingIndex(); }
};

TEST_F(PagesTest, FocusComesAFrameAfterOpeningAndReturnsAFrameAfterTheTopCloses) {
    std::vector<std::string> log;
    BasePanel* a = Open();
    // Setting the callbacks after opening is early enough, because entering focus is reported in
    // the next frame.
    a->OnEnterFocus = [&] { log.push_back("A enter"); };
    a->OnLostFocus = [&] { log.push_back("A lost"); };
    EXPECT_TRUE(log.empty());
    Steps(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A enter"}));

    BasePanel* b = Open();
    b->OnEnterFocus = [&] { log.push_back("B enter"); };
    EXPECT_EQ(log.back(), "A lost") << "at once";
    // The new panel already counts as focused although its own callback has not run yet.
    EXPECT_EQ(ui().focusedPanel(), b);
    Steps(1);
    EXPECT_EQ(log.back(), "B enter");

    ui().ClosePanel(b);
    EXPECT_EQ(log.back(), "B enter");
    Steps(1);
    EXPECT_EQ(log.back(), "A enter");
    EXPECT_EQ(ui().openedPanelsChain.size(), 1u);

    // A panel that is not in the chain is still destroyed, and focus stays right.
    Ref<BasePanel> stray = PrefabMake::LoadInUI<BasePanel>(ui().prefabsShared->panelMessageBox, ui().activePage->transform());
    ui().ClosePanel(stray.get());
    Steps(1);
    EXPECT_FALSE(stray);
    EXPECT_EQ(ui().focusedPanel(), a);
}

TEST_F(PagesTest, TheBlurSitsRightBehindTheTopPanelAndTheCameraRestsMeanwhile) {
    Camera* main = frame.mainCamera;
    BasePanel* a = Open();
    Steps(1);
    BlurCtrl* blur = BlurCtrl::Ins.get();
    ASSERT_NE(blur, nullptr);
    EXPECT_TRUE(blur->gameObject()->activeSelf());
    EXPECT_EQ(Index(blur), Index(a) - 1);
    EXPECT_FALSE(main->enabled()) << "the snapshot stands in for the city";
    ASSERT_TRUE(blur->background);
    EXPECT_EQ(Index(blur->background.get()), 0);

    // The same blur object moves up behind the second panel, and moves back when that panel
    // closes.
    BasePanel* b = Open();
    Steps(1);
    EXPECT_EQ(Index(blur), Index(b) - 1);
    ui().ClosePanel(b);
    Steps(1);
    EXPECT_EQ(Index(blur), Index(a) - 1) << "back behind the panel below";

    // Something that keeps itself drawn last (a frame-rate readout) leaves the blur behind
    // the panel, not over it.
    GameObject* onTop = GameObject::Create("onTop", ui().activePage->transform());
    BasePanel* c = Open();
    // Done after opening, so the order ends with panel, then onTop. A blur placed by counting back
    // from the last sibling would land between the two and cover the panel; it has to be placed
    // relative to the panel itself.
    onTop->transform()->SetAsLastSibling();
    Steps(1);
    EXPECT_EQ(Index(blur), Index(c) - 1);
    ui().ClosePanel(c);
    Steps(1);
    EXPECT_EQ(Index(blur), Index(a) - 1);

    ui().ClosePanel(a);
    Steps(1);
    EXPECT_FALSE(blur->gameObject()->activeSelf()) << "the game page switches the blur off";
    EXPECT_FALSE(blur->background->gameObject()->activeSelf());
    EXPECT_TRUE(main->enabled());
}

TEST_F(PagesTest, OverTheMenuPageTheBlurReturnsToItsPlaceAndStays) {
    world().LoadScene("Menu");
    world().EndFrame();
    Steps(2);  // the page opens, and the privacy panel over it on a first run
    // ui() looks up the current scene on each call, so from here on it means the menu's scene. The
    // page is fetched after the change for the same reason.
    BasePage* page = ui().activePage.get();
    ASSERT_NE(page, nullptr);
    // Exactly one panel must be open, so that closing it leaves the page alone with the blur.
    ASSERT_EQ(ui().openedPanelsChain.size(), 1u);
    ui().ClosePanel(ui().focusedPanel());
    Steps(1);
    BlurCtrl* blur = BlurCtrl::Ins.get();
    EXPECT_TRUE(blur->gameObject()->activeSelf());
    EXPECT_EQ(Index(blur), page->defaultBlurSiblingIndex);
    EXPECT_EQ(page->defaultBlurSiblingIndex, 1) << "right in front of the backdrop";
}

TEST_F(PagesTest, PagesCoverTheScreenAndCopiesAreNamedLikeTheirTemplates) {
    BasePage* page = ui().activePage.get();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->gameObject()->name(), "PageGameCtrl");
    EXPECT_EQ(RectTransform::Of(page->gameObject())->size(), ui().canvas->size());
    EXPECT_EQ(Open()->gameObject()->name(), "PanelMessageBox");
    EXPECT_EQ(FadeEffect::Ins->transform()->GetSiblingIndex(), ui().canvasRect->transform()->childCount() - 1)
        << "the fade covers the page";
}

// The request is dropped, not queued: the 3 s wait outlasts the running fade, and still no loading
// panel turns up.
TEST_F(PagesTest, ASceneChangeDuringAFadeIsDropped) {
    Scenes::Register("PagesTestTarget", [] {});
    Wait(0.5);  // the scene's own fade-in is running
    ASSERT_TRUE(FadeEffect::Ins->isInWork);
    ui().LoadScene("PagesTestTarget");
    Wait(3.0);
    EXPECT_EQ(world().sceneName(), "");
    EXPECT_TRUE(All<SceneLoading>().empty());
}

TEST_F(PagesTest, TheLoadingPanelCountsFromNoughtToAHundred) {
    Scenes::Register("PagesTestTarget", [] {});
    // The scene's opening fade must be over, or the request would be dropped as in the test above.
    Wait(1.2);
    ASSERT_FALSE(FadeEffect::Ins->isInWork);
    bool ran = false;
    ui().LoadScene("PagesTestTarget", [&] { ran = true; });
    std::vector<std::string> labels;
    // The limit of 200 frames, 4 s, makes a change that never comes fail the checks below instead
    // of hanging the test.
    for (int i = 0; i < 200 && world().sceneName() != "PagesTestTarget"; ++i) {
        Steps(1);
        // A label is noted only when it differs from the last one, so frames without progress add
        // nothing.
        for (SceneLoading* loading : All<SceneLoading>())
            if (labels.empty() || labels.back() != loading->textProgress->text) labels.push_back(loading->textProgress->text);
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(world().sceneName(), "PagesTestTarget");
    ASSERT_GE(labels.size(), 2u);
    EXPECT_EQ(labels.front(), "0%");
    EXPECT_EQ(labels.back(), "100%");
    // Labels are coarser than single percents: 0.45 shows as 50%, not 45%.
    EXPECT_EQ(SceneLoading::ProgressLabel(0.45f), "50%");
}

TEST_F(PagesTest, FadesRunOnRealTime) {
    // At scale 0 scaled time stands still, so a fade that ran on it would not finish within the
    // wait.
    Time::SetTimeScale(0.0f);
    FadeEffect* fade = FadeEffect::Ins.get();
    ASSERT_TRUE(fade->isInWork);
    Wait(1.1);
    EXPECT_FALSE(fade->isInWork);
    EXPECT_FALSE(fade->image->enabled()) << "a clear fade stops drawing";
    bool done = false;
    fade->SunSet([&] { done = true; });
    Wait(1.1);
    EXPECT_TRUE(done);
    EXPECT_EQ(fade->image->color.a, 1.0f);
}

TEST(BlurStrength, FollowsTheScreenDensity) {
    struct Case {
        float dpi;
        bool inGame;
        float size;
    };
    // Sizes grow in proportion to the density: 840 is twice 420, so 28 becomes 56 in the game and
    // 1.5 becomes 3 in the menu. A density of 0 gives the same sizes as 420.
    for (const Case& c : {Case{420, true, 28}, Case{420, false, 1.5f}, Case{840, true, 56}, Case{840, false, 3},
                          Case{0, true, 28}, Case{0, false, 1.5f}})
        EXPECT_FLOAT_EQ(BlurCtrl::BlurSize(c.dpi, c.inGame), c.size) << c.dpi << (c.inGame ? " game" : " menu");
}

// Each snapshot is a whole screen on the GPU: it must go when replaced or put away.
TEST_F(PagesTest, SnapshotPicturesAreReleased) {
    ASSERT_TRUE(Display::Open(DisplayMode::Headless, 160, 90));
    // Drawn before the panel opens, because the snapshot needs a finished frame to take its
    // picture from.
    Renderer::RenderFrame();
    BasePanel* panel = Open();
    BackgroundCtrl* background = BlurCtrl::Ins->background.get();
    ASSERT_NE(background, nullptr);
    // A weak pointer does not keep the texture alive, so it expires exactly when the last owner
    // lets go. A shared pointer here would itself prevent the release being tested.
    std::weak_ptr<Texture> first = background->mtl->mainTexture();
    ASSERT_FALSE(first.expired()) << "a frame was drawn, so there is a picture";
    background->UpdateTexture();
    EXPECT_TRUE(first.expired()) << "replaced";
    std::weak_ptr<Texture> second = background->mtl->mainTexture();
    ui().ClosePanel(panel);
    // Checked without stepping a frame: closing the last panel must let go of the picture at once.
    EXPECT_TRUE(second.expired()) << "put away";
    // The renderer is shut down first, while the display it draws with is still open.
    Renderer::Shutdown();
    Display::Close();
}
}  // namespace
