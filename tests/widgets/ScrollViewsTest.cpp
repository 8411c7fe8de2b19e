// The scroll widgets: fitting a screen's content to the device's aspect ratio with its arrows,
// and the tape of buttons that comes to rest with one button centred.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "support/GameFixture.h"
#include "widgets/AdaptiveScrollView.h"
#include "widgets/BaseScrollbar.h"
#include "widgets/ButtonCtrl.h"

namespace {
// Builds scroll views of plain rectangles and buttons, then checks where the content lands after
// fitting, holding an arrow, tapping or swiping. View makes the viewport and its content, while
// each test adds the widget it is about. Positions are the content's own, so a button at x 220 is
// centred when the content stands at -220. Frames last 0.02 s, which turns speeds into frame
// counts. The display size is shared state, and TearDown puts it back.
class ScrollWidgetsTest : public GameFixture {
protected:
    void TearDown() override {
        Display::Resized(1280, 720);
        GameFixture::TearDown();
    }
    RectTransform* Rect(const char* name, Transform* parent, glm::vec2 size) {
        GameObject* object = GameObject::Create(name, parent);
        RectTransform* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        return rect;
    }
    ButtonCtrl* Button(const char* name, Transform* parent, glm::vec2 size) {
        RectTransform* rect = Rect(name, parent, size);
        rect->gameObject()->AddComponent<UiImage>();
        ButtonCtrl* button = rect->gameObject()->AddComponent<ButtonCtrl>();
        // Highlight and sound are switched off so that presses and taps are tested without them.
        button->useHighlight = false;
        button->useSound = false;
        return button;
    }
    // A 600 × 200 viewport with a scrolling content of `contentSize`.
    ScrollRect* View(glm::vec2 contentSize) {
        // The canvas is made once and reused, because the looping tests destroy only the view
        // after each case.
        if (!canvas) canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
        RectTransform* view = Rect("view", canvas->transform(), {600, 200});
        view->gameObject()->AddComponent<UiImage>();
        RectTransform* content = Rect("content", view->transform(), contentSize);
        ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        return scroll;
    }
    Canvas* canvas = nullptr;
};

// Reads the button's own active flag, so an inactive parent would not change the answer.
bool Shown(const Ref<ButtonCtrl>& button) { return button->gameObject()->activeSelf(); }
}  // namespace

TEST_F(ScrollWidgetsTest, ContentForA1080HighScreenFitsTheAspectRatioOnce) {
    using Dir = AdaptiveScrollView::ScrollDirection;
    struct Case {
        int width, height;
        Dir dir;
        float scale, x, y;  // the content's scale and anchored position after fitting
        bool horizontalArrows, verticalArrows;
        glm::vec2 left, right, bottom;
    };
    // k is the screen's aspect ratio over 1920:1080, so 1440x1080 gives 1.333 / 1.778 = 0.75. The
    // wide screen enlarges the content by 1.125 and scrolls vertically although its direction is
    // Horizontal; its bottom target is 1080 × 1.125 = 1215. In the Vertical case the content
    // shrinks to 0.75 and starts at the bottom target, 1920 / 0.75 = 2560.
    const Case cases[] = {
        {1920, 1080, Dir::Horizontal, 1.0f, 0, 0, false, false, {0, 0}, {0, 0}, {0, 0}},       // k = 1: as designed
        {1440, 1080, Dir::Horizontal, 1.0f, 240, 0, true, false, {240, 0}, {-480, 0}, {0, 0}},  // k = 0.75
        {2160, 1080, Dir::Horizontal, 1.125f, 0, 0, false, true, {0, 0}, {0, 0}, {0, 1215}},   // k = 1.125
        {1440, 1080, Dir::Vertical, 0.75f, 0, 2560, false, true, {0, 0}, {0, 0}, {0, 2560}},    // w / k
    };
    for (const Case& c : cases) {
        // The size is set before the view is built, so the fitting sees this case's screen.
        Display::Resized(c.width, c.height);
        ScrollRect* scroll = View({1920, 1080});
        GameObject* host = scroll->gameObject();
        // Kept inactive while the direction and arrows are assigned, so the widget first becomes
        // active fully set up.
        host->SetActive(false);
        AdaptiveScrollView* fit = host->AddComponent<AdaptiveScrollView>();
        fit->scrollDir = c.dir;
        fit->btnMoveLeft = Button("left", host->transform(), {80, 80});
        fit->btnMoveRight = Button("right", host->transform(), {80, 80});
        fit->btnMoveBottom = Button("bottom", host->transform(), {80, 80});
        fit->btnMoveTop = Button("top", host->transform(), {80, 80});
        host->SetActive(true);
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height);
        RectTransform* content = scroll->content.get();
        EXPECT_FLOAT_EQ(content->transform()->localScale().x, c.scale) << at;
        EXPECT_NEAR(content->anchoredPosition().x, c.x, 1e-3f) << at;
        EXPECT_NEAR(content->anchoredPosition().y, c.y, 1e-3f) << at;
        EXPECT_EQ(Shown(fit->btnMoveLeft), c.horizontalArrows) << at;
        EXPECT_EQ(Shown(fit->btnMoveRight), c.horizontalArrows) << at;
        EXPECT_EQ(Shown(fit->btnMoveBottom), c.verticalArrows) << at;
        EXPECT_EQ(Shown(fit->btnMoveTop), c.verticalArrows) << at;
        EXPECT_EQ(fit->trgPosLeft, c.left) << at;
        EXPECT_EQ(fit->trgPosRight, c.right) << at;
        EXPECT_EQ(fit->trgPosBottom, c.bottom) << at;
        // The design-size case shows no arrows, so neither scroll axis is checked for it.
        if (c.horizontalArrows) EXPECT_TRUE(scroll->horizontal && !scroll->vertical) << at;
        if (c.verticalArrows) EXPECT_TRUE(scroll->vertical && !scroll->horizontal) << at;
        // The content and arrows are children of the host and go with it. Ending the frame closes
        // this case before the next view is built on the same canvas.
        Destroy(host);
        world().EndFrame();
    }
}

TEST_F(ScrollWidgetsTest, HoldingAnArrowSlidesTheContentToThatEndAtAThousandUnitsASecond) {
    Display::Resized(1440, 1080);
    ScrollRect* scroll = View({1920, 1080});
    GameObject* host = scroll->gameObject();
    host->SetActive(false);
    AdaptiveScrollView* fit = host->AddComponent<AdaptiveScrollView>();
    fit->btnMoveLeft = Button("left", host->transform(), {80, 80});
    fit->btnMoveRight = Button("right", host->transform(), {80, 80});
    host->SetActive(true);
    RectTransform* content = scroll->content.get();
    // A glide is given first to show that pressing an arrow cancels it at once; otherwise it could
    // add to the slide.
    scroll->SetVelocity({300, 0});
    fit->btnMoveRight->Press();
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    Steps(10);  // 0.2 s: 200 units towards -480
    // The content starts at 240, as in the 1440x1080 case above, so 200 units leave it at 40. One
    // frame moves 20 units, so a tolerance of 1 still catches a frame too many or too few.
    EXPECT_NEAR(content->anchoredPosition().x, 40.0f, 1.0f);
    fit->btnMoveRight->Release(false);
    // If the slide went on after the release, these five frames would carry the content 100 units
    // further, to -60.
    Steps(5);
    EXPECT_NEAR(content->anchoredPosition().x, 40.0f, 1.0f);
    fit->btnMoveRight->Press();
    // Sixty frames could cover 1200 units but only 520 remain, so the content must stop at the
    // target rather than run past it.
    Steps(60);
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, -480.0f);  // stops at the end
}

TEST_F(ScrollWidgetsTest, TapeButtonsAreLaidOutSoThatOneSitsAtTheCentre) {
    struct Case {
        int count;
        std::vector<float> xs;
    };
    // Buttons 200 wide with a gap of 20 stand 220 apart. An odd count is symmetric about 0, while
    // an even count has its extra button on the right.
    for (const Case& c : {Case{4, {-220, 0, 220, 440}}, Case{3, {-220, 0, 220}}, Case{1, {0}}}) {
        ScrollRect* scroll = View({2000, 200});
        BaseScrollbar* tape = scroll->gameObject()->AddComponent<BaseScrollbar>();
        tape->scrollRect = scroll;
        std::vector<BaseButton*> items;
        for (int i = 0; i < c.count; ++i) items.push_back(Button("item", scroll->content->transform(), {200, 100}));
        tape->Init(items, 20);
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_FLOAT_EQ(items[i]->GetComponent<RectTransform>()->anchoredPosition().x, c.xs[i]) << c.count << " #" << i;
        // The selected button is the one at x 0: index 4 / 2 - 1 = 1 for four buttons, 3 / 2 = 1
        // for three, and 0 for one.
        EXPECT_EQ(tape->btnSelected.get(), items[items.size() / 2 - (c.count % 2 == 0 ? 1 : 0)]) << c.count;
        // Init makes one click entry for each button, even though no action has been assigned yet.
        EXPECT_EQ(tape->OnActiveBtnClick.size(), items.size());
        Destroy(scroll->gameObject());
        world().EndFrame();
    }
}

TEST_F(ScrollWidgetsTest, ATapSlidesAButtonToTheCentreAndATapOnTheCentredOneRunsItsAction) {
    ScrollRect* scroll = View({2000, 200});
    BaseScrollbar* tape = scroll->gameObject()->AddComponent<BaseScrollbar>();
    tape->scrollRect = scroll;
    std::vector<ButtonCtrl*> buttons;
    std::vector<BaseButton*> items;
    for (int i = 0; i < 4; ++i) {
        buttons.push_back(Button("item", scroll->content->transform(), {200, 100}));
        items.push_back(buttons.back());
    }
    tape->Init(items, 20);
    std::vector<BaseButton*> changes, actions;
    // Assigned after Init, so the list records only changes reported from here on.
    tape->OnActiveBtnChanged = [&](BaseButton* b) { changes.push_back(b); };
    tape->OnActiveBtnClick[items[2]] = [&](BaseButton* b) { actions.push_back(b); };
    Steps(1);

    buttons[2]->Tap();  // at x 220: slides there, 1400 units a second
    EXPECT_TRUE(actions.empty());
    // At 28 units a frame, two frames cover 56 of the 220 units. Arrival takes about eight, well
    // within the twenty that follow.
    Steps(2);
    EXPECT_TRUE(changes.empty()) << "reported on arrival, not before";
    Steps(20);
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -220.0f, 0.1f);
    EXPECT_EQ(changes, std::vector<BaseButton*>{items[2]});
    buttons[2]->Tap();  // the centred one: its action
    EXPECT_EQ(actions, std::vector<BaseButton*>{items[2]});

    buttons[1]->Tap();
    Steps(20);
    buttons[1]->Tap();  // centred, but with no action: nothing runs
    EXPECT_EQ(actions.size(), 1u);
    EXPECT_EQ(changes, (std::vector<BaseButton*>{items[2], items[1]}));

    // Chosen by a screen: placed half a unit short, reported once it arrives.
    tape->SetActiveBtn(items[3]);
    // Half a unit is less than one frame's movement, so two frames are enough to arrive and
    // report. Sliding all 440 units from the previous button would take about sixteen.
    Steps(2);
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -440.0f, 0.1f);
    EXPECT_EQ(changes.back(), items[3]);
}

TEST_F(ScrollWidgetsTest, AfterASwipeTheNearestButtonIsPulledToTheCentre) {
    ScrollRect* scroll = View({2000, 200});
    BaseScrollbar* tape = scroll->gameObject()->AddComponent<BaseScrollbar>();
    tape->scrollRect = scroll;
    scroll->vertical = false;
    // Leaves the resting place to the tape's snap rather than to the scroll view's own limits.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    std::vector<BaseButton*> items;
    for (int i = 0; i < 5; ++i) items.push_back(Button("item", scroll->content->transform(), {200, 100}));
    tape->Init(items, 20);
    std::vector<BaseButton*> changes;
    tape->OnActiveBtnChanged = [&](BaseButton* b) { changes.push_back(b); };
    Steps(1);

    RectTransform* view = scroll->GetComponent<RectTransform>();
    const glm::vec2 centre(canvas->WorldToScreenPoint(view->transform()->position()));
    // Touches are given in screen pixels but the drag is planned in view units, so 100 units are
    // projected to the screen to find the ratio.
    const float pixelsPerUnit = (canvas->WorldToScreenPoint(view->transform()->TransformPoint({100, 0, 0})).x - centre.x) / 100.0f;
    // A slow drag of 300 units to the left, then a release.
    Input::QueueTouch(1, PointerAction::Down, centre);
    Steps(1);
    for (int i = 1; i <= 30; ++i) {
        // Each position is measured from the centre, not from the last move, so the thirtieth is
        // exactly 300 units away.
        Input::QueueTouch(1, PointerAction::Move, centre - glm::vec2(10.0f * i * pixelsPerUnit, 0));
        Steps(1);
    }
    // Released where the last move ended, so letting go adds no distance of its own.
    Input::QueueTouch(1, PointerAction::Up, centre - glm::vec2(300.0f * pixelsPerUnit, 0));
    Steps(300);  // the glide dies down, the snap takes over
    // 300 units left of centre is nearest to the button at 220.
    const float x = scroll->content->anchoredPosition().x;
    // With the content at -300, the button at 220 is 80 units from the centre and the one at 440
    // is 140 away. The choice would tip to the latter beyond -330, halfway between them.
    EXPECT_NEAR(x, -220.0f, 0.1f);
    // Ends the test if nothing was reported, since calling back() on an empty vector is undefined.
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(tape->btnSelected.get(), changes.back());
    // A centred button's position within the content cancels the content's own offset: 220 against
    // -220.
    EXPECT_NEAR(tape->btnSelected->transform()->localPosition().x, -x, 0.1f);
}
