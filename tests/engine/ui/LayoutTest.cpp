// Canvas scale and rect maths: the scale factor and canvas size for several screen shapes,
// anchors and offsets, and rects that follow their parent's size.
#include "UiFixture.h"

namespace {

// Places rects on a canvas under several screen shapes and checks what their anchors, pivots and
// offsets turn into. Each test builds a small tree with AddRect() under root(), changes one rect
// through its setters, then reads back the values derived from it: size, offsets, local position
// or screen corners. The screen-shape test resizes the display and runs a frame before reading.
// The others read straight after each setter with no Frame() between, so derived values have to be
// current at once.
class Layout : public UiFixture {};

TEST_F(Layout, CanvasAndRectsFitScreensOfEveryShape) {
    struct Screen {
        const char* name;
        int width, height;
        float scale;
        glm::vec2 canvasSize;
    };
    // The canvas stays 1080 units high and its width follows the screen: 1024 ÷ (768 ÷ 1080) =
    // 1440 and 1280 ÷ (640 ÷ 1080) = 2160.
    const Screen screens[] = {
        {"16:9", 1920, 1080, 1.0f, {1920, 1080}},
        {"4:3", 1024, 768, 768.0f / 1080.0f, {1440, 1080}},
        {"2:1", 1280, 640, 640.0f / 1080.0f, {2160, 1080}},
    };
    // A corner badge 20 units in from the top right, a stretched page, and a bar with margins.
    RectTransform* badge = AddRect("badge", root(), {0, 0}, {200, 100});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-20, -20});
    RectTransform* page = AddRect("page", root(), {0, 0}, {10, 10});
    page->FillParent();
    RectTransform* bar = AddRect("bar", page->transform(), {0, 0}, {0, 0});
    // Stretched along x only. The x offsets are therefore margins from the page's two sides, so
    // the width is the canvas width less 30 + 50, 1840 at 16:9. Both y offsets count from the
    // bottom edge, so the height is 90 - 10 = 80 on every screen.
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    bar->SetOffsetMin({30, 10});
    bar->SetOffsetMax({-50, 90});

    for (const Screen& s : screens) {
        // The rects are built once and kept for all screens, so each pass also shows that a resize
        // reaches rects laid out before it.
        Display::Resized(s.width, s.height);
        Frame();
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-6f);
        EXPECT_NEAR(canvas->size().x, s.canvasSize.x, 1e-3f);
        EXPECT_NEAR(canvas->size().y, s.canvasSize.y, 1e-3f);
        // What the pages do: screen pixels ÷ scale factor is the canvas size.
        EXPECT_NEAR(s.width / canvas->scaleFactor(), page->size().x, 1e-2f);
        EXPECT_EQ(page->size(), canvas->size());

        glm::vec3 corners[4];
        badge->GetWorldCorners(corners);
        // Corner 2 is the top right one and corner 0, used for the bar, the lower left. Margins
        // shrink with the scale: at 4:3 the 20 units become about 14.2 pixels.
        const glm::vec3 topRight = canvas->WorldToScreenPoint(corners[2]);
        EXPECT_NEAR(topRight.x, s.width - 20 * s.scale, 1e-2f);
        EXPECT_NEAR(topRight.y, s.height - 20 * s.scale, 1e-2f);
        EXPECT_EQ(badge->anchoredPosition(), glm::vec2(-20, -20));

        EXPECT_NEAR(bar->size().x, s.canvasSize.x - 80, 1e-2f);
        EXPECT_NEAR(bar->size().y, 80, 1e-4f);
        bar->GetWorldCorners(corners);
        const glm::vec3 lowerLeft = canvas->WorldToScreenPoint(corners[0]);
        EXPECT_NEAR(lowerLeft.x, 30 * s.scale, 1e-2f);
        EXPECT_NEAR(lowerLeft.y, 10 * s.scale, 1e-2f);
        EXPECT_NEAR(bar->offsetMin().x, 30, 1e-3f);
        EXPECT_NEAR(bar->offsetMax().y, 90, 1e-3f);
    }
}

TEST_F(Layout, OffsetsAndSizeSettersKeepTheOtherEdge) {
    RectTransform* parent = AddRect("parent", root(), {0, 0}, {400, 300});
    RectTransform* r = AddRect("r", parent->transform(), {0, 0}, {100, 100});
    r->SetPivot({0, 0});
    r->SetAnchors({0, 0}, {0, 0});
    r->SetAnchoredPosition({10, 20});  // spans (10, 20) to (110, 120) from the parent's corner
    // Moves the upper right corner alone, from (110, 120) to (210, 220). Position and size both
    // have to change for the lower left corner to stay at (10, 20).
    r->SetOffsetMax({210, 220});
    EXPECT_EQ(r->offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(r->size(), glm::vec2(200, 200));
    r->SetOffsetMin({0, 0});
    EXPECT_EQ(r->offsetMax(), glm::vec2(210, 220));
    EXPECT_EQ(r->size(), glm::vec2(210, 220));

    r->SetAnchors({0, 0}, {1, 0});  // stretched across the parent's width
    // With stretched anchors the size is the anchor span plus sizeDelta, so a width of 150 in a
    // parent 400 wide needs 150 - 400 = -250.
    r->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
    EXPECT_EQ(r->size().x, 150);
    EXPECT_EQ(r->sizeDelta().x, -250);
}

TEST_F(Layout, ChildrenKeepTheirAnchoredPlaceWhenTheParentChanges) {
    RectTransform* parent = AddRect("parent", root(), {0, 0}, {400, 300});
    RectTransform* corner = AddRect("corner", parent->transform(), {0, 0}, {40, 40});
    corner->SetAnchors({0, 1}, {0, 1});
    corner->SetAnchoredPosition({25, -25});
    // Local position counts from the parent's pivot, here its centre: the top left corner is at
    // (-200, 150), and adding (25, -25) gives (-175, 125). At 800 by 100 that corner moves to
    // (-400, 50), and with the pivot at the lower left to (0, 100).
    EXPECT_EQ(corner->transform()->localPosition(), glm::vec3(-175, 125, 0));
    parent->SetSizeDelta({800, 100});
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(25, -25));
    EXPECT_EQ(corner->transform()->localPosition(), glm::vec3(-375, 25, 0));
    parent->SetPivot({0, 0});  // the parent's rect now starts at its origin
    EXPECT_EQ(corner->transform()->localPosition(), glm::vec3(25, 75, 0));
}

TEST_F(Layout, MovingTheTransformMovesTheAnchoredPosition) {
    // The joystick moves its knob through the Transform's world position.
    RectTransform* knob = AddRect("knob", root(), {100, 50}, {80, 80});
    knob->SetAnchors({0, 0}, {0, 0});
    // Read after the anchors change, so the comparison measures the move alone.
    const glm::vec2 before = knob->anchoredPosition();
    knob->transform()->SetPosition(knob->transform()->position() + glm::vec3(30, -10, 0));  // pixels (scale 1)
    EXPECT_EQ(knob->anchoredPosition(), before + glm::vec2(30, -10));
    knob->SetAnchoredPosition3D({5, 6, -223});
    EXPECT_EQ(knob->anchoredPosition3D(), glm::vec3(5, 6, -223));
    EXPECT_EQ(knob->transform()->localPosition().z, -223);
}

TEST_F(Layout, ReparentingKeepsTheAnchoredPositionOrTheWorldPose) {
    RectTransform* left = AddRect("left", root(), {-300, 0}, {200, 200});
    RectTransform* right = AddRect("right", root(), {300, 0}, {400, 400});
    RectTransform* item = AddRect("item", left->transform(), {10, 10}, {50, 50});
    item->SetAnchors({1, 1}, {1, 1});
    item->SetAnchoredPosition({-10, -10});

    item->transform()->SetParent(right->transform(), false);  // what a UI template copy does
    EXPECT_EQ(item->anchoredPosition(), glm::vec2(-10, -10));
    // The corner of `right` is 200 units from its centre both ways, less the 10 unit inset.
    EXPECT_EQ(item->transform()->localPosition(), glm::vec3(190, 190, 0));

    const glm::vec3 world = item->transform()->position();
    item->transform()->SetParent(left->transform(), true);
    EXPECT_EQ(item->transform()->position(), world);
    // The top right corner of `left` is at (-300 + 100, 100) = (-200, 100) from the canvas centre,
    // and (490, 190) less that is (690, 90).
    EXPECT_EQ(item->anchoredPosition(), glm::vec2(690, 90));  // (490, 190) from the centre, from left's corner
}

}  // namespace
