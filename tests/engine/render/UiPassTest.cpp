// The UI canvases drawn over the frame by the renderer's UI pass: images in their colours,
// text from the glyph atlas, clipped where a mask says.
#include "RenderFixture.h"

#include "engine/render/Renderer.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace {
RectTransform* AddRect(Transform* parent, glm::vec2 position, glm::vec2 size) {
    RectTransform* r = GameObject::Create("rect", parent)->AddComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}
}  // namespace

TEST_F(RenderTest, CanvasesDrawOverTheCityWithTheirTextAndClips) {
    Camera* camera = AddCamera({0, 0, -10}, 0.0f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 1, 1};
    UiPass::Install();
    // The canvas is 1440 x 1080 units on this 128 x 96 screen.
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    RectTransform* left = AddRect(canvas->transform(), {-360, 0}, {720, 1080});
    left->gameObject()->AddComponent<UiImage>()->color = {1, 0, 0, 1};
    // A black panel on the right with white writing, clipped to its upper half by a mask.
    RectTransform* panel = AddRect(canvas->transform(), {360, 0}, {720, 1080});
    panel->gameObject()->AddComponent<UiImage>()->color = {0, 0, 0, 1};
    RectTransform* window = AddRect(panel->transform(), {0, 270}, {720, 540});
    window->gameObject()->AddComponent<RectMask>();
    RectTransform* label = AddRect(window->transform(), {0, -270}, {720, 1080});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "MMMMMM MMMMMM MMMMMM MMMMMM MMMMMM";
    text->fontSize = 200;
    text->color = {1, 1, 1, 1};
    world->Step(0.02f);

    const std::vector<uint8_t> pixels = RenderPixels();
    EXPECT_EQ(PixelAt(pixels, 10, 48), glm::ivec4(255, 0, 0, 255)) << "the image over the 3D frame";
    int lit = 0, litBelow = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth / 2; x < kWidth; ++x) {
            const glm::ivec4 p = PixelAt(pixels, x, y);
            EXPECT_EQ(p.b, p.r) << "only black, white and grey on the panel at " << x << "," << y;
            if (p.r > 128) ++(y < kHeight / 2 ? lit : litBelow);
        }
    EXPECT_GT(lit, 50) << "writing in the upper half";
    EXPECT_EQ(litBelow, 0) << "the mask cuts the writing off below";
}
