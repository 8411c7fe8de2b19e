// The draw list: tree and canvas order, what is left out, batching by material and texture
// around overlaps, UI models in the order, world positions and clips.
#include <algorithm>

#include "UiFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiModel.h"

namespace {

// Tags graphics with a red value and checks which of them end up sharing a batch, and in what
// order, once UiDrawList has turned the canvases into vertices, indices and batches. Tests place
// images and labels by centre and size, call Build, then read the batches back as lists of red
// tags. The expected results let a graphic join an earlier batch of the same material, texture and
// clip when it overlaps nothing drawn in between, so the coordinates are chosen to allow or forbid
// such joins. The canvas is 1920 × 1080 until a test resizes the display.
class DrawList : public UiFixture {
protected:
    // Red alone identifies an image in Reds, so images to be counted together, such as the twelve
    // button bodies, are given the same value.
    UiImage* AddImage(const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size, float red) {
        RectTransform* r = AddRect(name, parent, at, size);
        UiImage* image = r->gameObject()->AddComponent<UiImage>();
        image->color = {red, 0, 0, 1};
        return image;
    }
    // The red channel of each quad's first vertex, in drawing order, per batch.
    static std::vector<std::vector<float>> Reds(const UiDrawList& list) {
        std::vector<std::vector<float>> reds;
        for (const UiDrawBatch& b : list.batches) {
            reds.emplace_back();
            // A quad owns four consecutive vertices, so a step of 4 yields one entry per quad: a
            // batch of 8 vertices gives 2 reds, and a nine-piece frame repeats its value 9 times.
            for (uint32_t v = 0; v < b.vertexCount; v += 4) reds.back().push_back(list.vertices[b.firstVertex + v].color.r);
        }
        return reds;
    }
};

TEST_F(DrawList, DrawsInTreeAndCanvasOrderAndLeavesOutWhatIsHidden) {
    UiImage* panel = AddImage("panel", root(), {0, 0}, {800, 600}, 0.1f);
    AddImage("child", panel->transform(), {0, 0}, {100, 100}, 0.2f);
    RectTransform* label = AddRect("label", panel->transform(), {0, 0}, {300, 60});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "Ok";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {0.3f, 0, 0, 1};
    AddImage("after", root(), {0, 0}, {100, 100}, 0.4f);  // over the label: it stays on top
    AddImage("hidden", root(), {0, 0}, {100, 100}, 0.5f)->gameObject()->SetActive(false);
    AddImage("off", root(), {0, 0}, {100, 100}, 0.6f)->SetEnabled(false);
    // Still active and enabled, so zero alpha is the sole reason for leaving this one out.
    AddImage("clear", root(), {0, 0}, {100, 100}, 0.7f)->color.a = 0.0f;
    Canvas* below = GameObject::Create("Below")->AddComponent<Canvas>();
    // Created after the fixture's canvas but sorted below it, so creation order must not decide
    // what is drawn first.
    below->sortingOrder = -1;
    AddImage("background", below->transform(), {0, 0}, {100, 100}, 0.9f);
    Frame();

    UiDrawList list;
    list.Build();
    const std::vector<UiDrawBatch>& batches = list.batches;
    // The lower canvas, the panel with its child, the label, and "after". The last has the panel's
    // null texture, but joining that batch would put it under the text.
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].canvas, below);
    EXPECT_EQ(batches[2].texture, FontAtlas::Get().texture());
    EXPECT_EQ(batches[1].texture, nullptr);
    const std::vector<std::vector<float>> reds = Reds(list);
    EXPECT_EQ(reds[0], (std::vector<float>{0.9f}));
    EXPECT_EQ(reds[1], (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(reds[2], (std::vector<float>{0.3f, 0.3f}));  // "O" and "k"
    EXPECT_EQ(reds[3], (std::vector<float>{0.4f}));
    for (const UiDrawBatch& b : batches) {
        // A quad is 4 vertices and 6 indices: the panel and its child make 8 and 12, which is 48
        // on both sides.
        EXPECT_EQ(b.indexCount * 4, b.vertexCount * 6);
        const auto first = list.indices.begin() + b.firstIndex;
        // Indices count from the batch's own firstVertex. Absolute ones would fail in later
        // batches: the panel's batch starts at vertex 4 and would reach index 11 with a
        // vertexCount of 8.
        EXPECT_LT(*std::max_element(first, first + b.indexCount), b.vertexCount);
    }
    EXPECT_EQ(batches.back().firstVertex + batches.back().vertexCount, list.vertices.size());
}

TEST_F(DrawList, AMenuOfManyButtonsTakesADrawPerMaterialAndTextureYetKeepsOverlapsInOrder) {
    // One picture holds the frames and icons (an atlas), another the background.
    const TexturePtr atlas = std::make_shared<Texture>(128, 64), backdrop = std::make_shared<Texture>(4, 4);
    const SpritePtr frame = Sprite::Create(atlas, {0, 0, 64, 64}, glm::vec2(0.5f), 100.0f, glm::vec4(16.0f));
    const SpritePtr icon = Sprite::Create(atlas, {64, 0, 64, 64});
    AddImage("background", root(), {0, 0}, {1920, 1080}, 0.1f)->sprite = Sprite::Create(backdrop);
    for (int i = 0; i < 12; ++i) {
        // Button 7, for example, lands at (-450, -200). Bodies 260 wide at a spacing of 300 leave
        // gaps of 40, so no button overlaps another and their frames can merge.
        const glm::vec2 at(-750.0f + 300.0f * static_cast<float>(i % 6), i < 6 ? 200.0f : -200.0f);
        UiImage* body = AddImage("btn" + std::to_string(i), root(), at, {260, 160}, 0.2f);
        body->sprite = frame;
        body->type = UiImage::Type::Sliced;
        AddImage("icon", body->transform(), {-60, 0}, {80, 80}, 0.3f)->sprite = icon;
        // Within the button the label spans x from -20 to 100 and the icon from -100 to -20: they
        // meet at an edge without overlapping.
        RectTransform* label = AddRect("label", body->transform(), {40, 0}, {120, 60});
        Text* text = label->gameObject()->AddComponent<Text>();
        text->text = "Buy";
        text->fontSize = 36;
        text->color = {0.4f, 0, 0, 1};
    }
    // A badge in the atlas over the first button's label, and a highlighted button drawn with
    // a material of its own.
    AddImage("badge", root(), {-710, 200}, {60, 60}, 0.5f)->sprite = icon;
    const MaterialPtr highlight = Material::Create("UI/Default");
    // Its top is at y = -400 and the lower row of buttons ends at -280, so it covers only the
    // background. That lets it draw before the labels although it follows them in the tree.
    UiImage* hot = AddImage("hot", root(), {0, -450}, {260, 100}, 0.6f);
    hot->sprite = frame;
    hot->type = UiImage::Type::Sliced;
    hot->material = highlight;
    Frame();

    UiDrawList list;
    list.Build();
    const std::vector<UiDrawBatch>& batches = list.batches;
    std::vector<std::vector<float>> reds = Reds(list);
    // The background; every frame (9 pieces each) with its icon; the highlighted button, which
    // overlaps no button; every label; and the badge, kept over the label it covers.
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[0].texture, backdrop.get());
    EXPECT_EQ(batches[1].texture, atlas.get());
    EXPECT_EQ(batches[1].material, nullptr);
    // Counted instead of compared as a list, which leaves open how frames and icons are
    // interleaved inside the batch.
    EXPECT_EQ(std::count(reds[1].begin(), reds[1].end(), 0.2f), 12 * 9);
    EXPECT_EQ(std::count(reds[1].begin(), reds[1].end(), 0.3f), 12);
    EXPECT_EQ(batches[2].material, highlight.get());
    EXPECT_EQ(reds[2], std::vector<float>(9, 0.6f));
    EXPECT_EQ(batches[3].texture, FontAtlas::Get().texture());
    EXPECT_EQ(reds[3], std::vector<float>(12 * 3, 0.4f));
    // The same atlas as batch 1, but drawing the badge there would put it under the label, so it
    // costs a batch of its own.
    EXPECT_EQ(batches[4].texture, atlas.get());
    EXPECT_EQ(reds[4], (std::vector<float>{0.5f}));
}

TEST_F(DrawList, AUiModelDrawsBetweenItsOwnGraphicsAndItsChildrensAndNothingCrossesIt) {
    AddImage("back", root(), {-600, 0}, {100, 100}, 0.1f);
    UiImage* holder = AddImage("holder", root(), {0, 0}, {300, 300}, 0.2f);
    UiModel* model = holder->gameObject()->AddComponent<UiModel>();
    AddImage("inside", holder->transform(), {0, 0}, {100, 100}, 0.3f);
    AddImage("apart", root(), {600, 0}, {100, 100}, 0.4f);  // overlaps nothing, yet stays above the model
    Frame();
    UiDrawList list;
    list.Build();
    // A reference into the list, so after the second Build it shows the new batches.
    const std::vector<UiDrawBatch>& batches = list.batches;
    ASSERT_EQ(batches.size(), 1u) << "a model with nothing to draw takes no place";

    GameObject* cube = GameObject::Create("cube", holder->transform());
    MeshRenderer* renderer = cube->AddComponent<MeshRenderer>(Material::Create("Standard"));
    // The renderer knows its model as soon as it is added; no frame has run since.
    EXPECT_EQ(renderer->uiModel(), model);
    list.Build();
    // Build starts afresh: appending to the earlier result would give 4 batches.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(Reds(list)[0], (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(batches[1].kind, UiDrawBatch::Kind::Model);
    EXPECT_EQ(batches[1].model, model);
    // Reds keeps an entry for the model's batch too, so index 2 is the batch after it. The first
    // Build put all four images in one batch, so only the model separates them now.
    EXPECT_EQ(Reds(list)[2], (std::vector<float>{0.3f, 0.4f}));
}

TEST_F(DrawList, VerticesAreInWorldSpaceAndMasksClipTheirChildren) {
    Display::Resized(1280, 720);  // scale 2/3
    Frame();
    // No frame runs between creating these images and Build, so their positions must come out
    // right without one.
    UiImage* view = AddImage("view", root(), {0, 0}, {300, 150}, 0.1f);
    view->gameObject()->AddComponent<RectMask>();
    // Spans x from -50 to 250 and y from -150 to 150, well past the view's edges at 150 and ±75.
    AddImage("item", view->transform(), {100, 0}, {300, 300}, 0.2f);
    AddImage("outside", root(), {0, 0}, {30, 30}, 0.3f);
    UiDrawList list;
    list.Build();
    const std::vector<UiDrawBatch>& batches = list.batches;
    // All three images share material and texture. The clip splits "item" from "view", and
    // "outside" lies over "item", so it cannot go back into the first batch.
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_FALSE(batches[0].clipped);
    ASSERT_TRUE(batches[1].clipped);
    EXPECT_FALSE(batches[2].clipped);
    // The view: 300 × 150 units at the centre of a 1280 × 720 screen, 2/3 of a pixel per unit.
    const Rect clip = batches[1].clip;
    EXPECT_NEAR(clip.xMin(), 640 - 100, 1e-3f);
    EXPECT_NEAR(clip.yMax(), 360 + 50, 1e-3f);
    EXPECT_NEAR(clip.width, 200, 1e-3f);
    // Half of 200 × 100 pixels from the centre (640, 360) gives (540, 310), so the vertices
    // already include the canvas's scale and offset.
    const UiVertex& corner = list.vertices[batches[0].firstVertex];  // lower left
    EXPECT_NEAR(corner.position.x, 540, 1e-3f);
    EXPECT_NEAR(corner.position.y, 310, 1e-3f);
}

}  // namespace
