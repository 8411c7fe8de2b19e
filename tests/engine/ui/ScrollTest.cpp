// Scroll views: dragging, the glide after a fling, elastic and clamped edges, stopping, the
// value-change report, buttons on a scrolling tape, and the endless tape.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/InfiniteScroll.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

namespace {

// Drives a horizontal scroll view with simulated drags and checks where its content ends up.
// SetUp() builds a masked view 600 units wide over content 1800 wide, and listens to the value
// reports. Tests move the content with Touch() or Swipe(), let time pass with Run(), and read the
// result through x(). That value is 0 with the left edges together and -1200 at the far end, so
// leftward drags make it negative. The endless-tape test lays the content out anew around the
// view's centre.
class Scroll : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        RectTransform* view = AddRect("view", root(), {0, 0}, {600, 400});
        view->gameObject()->AddComponent<UiImage>();
        view->gameObject()->AddComponent<RectMask>();
        content = AddRect("content", view->transform(), {0, 0}, {1800, 400});
        // Anchor and pivot are both on the left edge, so the anchored x is directly the distance
        // between the two left edges.
        content->SetAnchors({0, 0.5f}, {0, 0.5f});
        content->SetPivot({0, 0.5f});
        content->SetAnchoredPosition({0, 0});  // left edges together
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->vertical = false;
        scroll->onValueChanged.AddListener([this](glm::vec2 p) { reported.push_back(p); });
        centre = OnScreen(view);
    }
    // Presses at the centre, moves by `dx` in `steps` frames, and releases there.
    void Swipe(float dx, int steps) {
        Touch(1, PointerAction::Down, centre);
        // Each point is worked out from the centre rather than from the last one, so rounding does
        // not add up. A swipe of -300 in 5 steps goes to -60, -120 and so on to -300, where the
        // finger also lifts.
        for (int i = 1; i <= steps; ++i) Touch(1, PointerAction::Move, centre + glm::vec2(dx * i / steps, 0));
        Touch(1, PointerAction::Up, centre + glm::vec2(dx, 0));
    }
    void Run(float seconds) {
        // A frame counts as 0.02 seconds, so half a second is 25 frames. Rounding guards against a
        // quotient that lands just below the whole number.
        for (int i = 0; i < std::lround(seconds / 0.02f); ++i) Frame();
    }
    float x() const { return content->anchoredPosition().x; }

    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
    glm::vec2 centre;
    std::vector<glm::vec2> reported;
};

TEST_F(Scroll, DragMovesTheContentWithTheFingerOnceItPassesTheThreshold) {
    Touch(1, PointerAction::Down, centre);
    Touch(1, PointerAction::Move, centre + glm::vec2(-6, 0));  // under the threshold
    EXPECT_EQ(x(), 0.0f);
    Touch(1, PointerAction::Move, centre + glm::vec2(-20, 0));  // the drag starts here
    Touch(1, PointerAction::Move, centre + glm::vec2(-320, 0));
    // The move that crosses the threshold starts the drag without shifting the content, so the
    // travel counts from -20: -320 + 20 = -300.
    EXPECT_FLOAT_EQ(x(), -300.0f);
    EXPECT_TRUE(scroll->dragging());
    Touch(1, PointerAction::Move, centre + glm::vec2(-320, 150));  // the other axis is locked
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.back().x, 300.0f / 1200.0f, 1e-4f);  // of the 1200 units hidden
}

TEST_F(Scroll, AFlingGlidesOnSlowsDownAndStaysInside) {
    Swipe(-300, 5);
    const float released = x();
    // The swipe covers 60 units per 0.02 second frame, about -3000 units a second, so the bound
    // leaves plenty of room for smoothing.
    EXPECT_LT(scroll->velocity().x, -1000.0f);
    Frame();
    const float firstStep = released - x();
    Run(0.5f);
    const float later = x();
    Frame();
    EXPECT_GT(firstStep, later - x());  // slowing down
    Run(5.0f);
    EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
    EXPECT_LT(x(), released);
    EXPECT_GE(x(), -1200.0f - 0.5f);  // back within the far edge
}

TEST_F(Scroll, EdgesAreElasticClampedOrOpen) {
    struct Case {
        ScrollRect::MovementType type;
        float whileHeldMin, whileHeldMax, settledAt;
    };
    // The drag starts at 20, so the finger pulls 200 units past the left edge. Elastic gives way
    // to part of that, Clamped to none, and Unrestricted follows fully and stays there.
    const Case cases[] = {
        {ScrollRect::MovementType::Elastic, 1.0f, 199.0f, 0.0f},  // pulled part way, springs back
        {ScrollRect::MovementType::Clamped, 0.0f, 0.0f, 0.0f},
        {ScrollRect::MovementType::Unrestricted, 200.0f, 200.0f, 200.0f},
    };
    for (const Case& c : cases) {
        content->SetAnchoredPosition({0, 0});
        // The view is shared by the cases, so motion left from the last one must not leak in. With
        // inertia off, just the elastic spring can move the content after the release.
        scroll->StopMovement();
        scroll->movementType = c.type;
        scroll->inertia = false;
        Touch(1, PointerAction::Down, centre);
        Touch(1, PointerAction::Move, centre + glm::vec2(20, 0));
        Touch(1, PointerAction::Move, centre + glm::vec2(220, 0));
        EXPECT_GE(x(), c.whileHeldMin) << static_cast<int>(c.type);
        EXPECT_LE(x(), c.whileHeldMax) << static_cast<int>(c.type);
        Touch(1, PointerAction::Up, centre + glm::vec2(220, 0));
        Run(1.0f);
        EXPECT_NEAR(x(), c.settledAt, 0.5f) << static_cast<int>(c.type);
    }
}

TEST_F(Scroll, StopMovementHaltsAGlide) {
    Swipe(-300, 5);
    // A frame of glide passes first, so the stop acts on a tape that is really moving.
    Frame();
    scroll->StopMovement();
    const float at = x();
    Run(0.5f);
    EXPECT_EQ(x(), at);
}

TEST_F(Scroll, DraggingTheTapeReleasesTheButtonUnderTheFingerWithoutAClick) {
    RectTransform* button = AddButton("btnItem", content->transform(), {0, 0}, {200, 200});
    button->SetAnchors({0, 0.5f}, {0, 0.5f});
    button->SetAnchoredPosition({300, 0});  // under the view's centre
    Swipe(-200, 4);
    // The finger is still over the button when it lifts: the tape followed it by 150, so the
    // button spans 50 to 250 in the view and the finger is at 100. The missing click is therefore
    // due to the drag alone.
    EXPECT_EQ(journal, (std::vector<std::string>{"btnItem.down", "btnItem.up"}));
    journal.clear();
    // Halts the glide first, or the button would slide away from the point measured next.
    scroll->StopMovement();
    const glm::vec2 over = OnScreen(button);
    Touch(1, PointerAction::Down, over);
    Touch(1, PointerAction::Up, over);
    EXPECT_EQ(journal, (std::vector<std::string>{"btnItem.down", "btnItem.up", "btnItem.click"}));
}

TEST_F(Scroll, AnEndlessTapeKeepsEveryItemWithinHalfALoopOfTheCentre) {
    // Five items 220 apart, centred on the view, as a snapping button tape lays them out.
    content->SetSizeDelta({220, 400});
    content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    content->SetPivot({0.5f, 0.5f});
    content->SetAnchoredPosition({0, 0});
    for (int i = 0; i < 5; ++i) AddRect("item" + std::to_string(i), content->transform(), {-440.0f + 220.0f * i, 0}, {200, 200});
    InfiniteScroll* loop = scroll->gameObject()->AddComponent<InfiniteScroll>();
    loop->Init();
    EXPECT_FLOAT_EQ(loop->period(), 1100.0f);
    EXPECT_EQ(scroll->movementType, ScrollRect::MovementType::Unrestricted);

    // The shifts go past one, two and nearly three loops. At -700 the items would lie at -1140,
    // -920, -700, -480 and -260; the first three move up by 1100 to -40, 180 and 400.
    for (float shift : {-700.0f, -2600.0f, 3100.0f}) {
        content->SetAnchoredPosition({shift, 0});
        Frame();
        std::vector<float> xs;
        for (Transform* item : content->transform()->children()) {
            const float fromCentre = item->localPosition().x + shift;
            EXPECT_LE(std::abs(fromCentre), 550.0f + 1e-3f) << shift;
            xs.push_back(fromCentre);
        }
        // Still one item every 220 units: the loop has no gaps and no overlaps.
        std::sort(xs.begin(), xs.end());
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 220.0f, 1e-3f);
    }
}

}  // namespace
