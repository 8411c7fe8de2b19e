// The draw list: tree and canvas order, what is left out, batching, world positions and clips.
#include <algorithm>

#include "UiFixture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace {

class DrawList : public UiFixture {
protected:
    UiImage* AddImage(const std::string& name, Transform* parent, glm::vec2 at, glm::vec2 size, float red) {
        RectTransform* r = AddRect(name, parent, at, size);
        UiImage* image = r->gameObject()->AddComponent<UiImage>();
        image->color = {red, 0, 0, 1};
        return image;
    }
    // The red channel of each quad's first vertex, in drawing order, per batch.
    static std::vector<std::vector<float>> Reds(const std::vector<UiDrawBatch>& batches) {
        std::vector<std::vector<float>> reds;
        for (const UiDrawBatch& b : batches) {
            reds.emplace_back();
            for (size_t v = 0; v < b.mesh.vertices.size(); v += 4) reds.back().push_back(b.mesh.vertices[v].color.r);
        }
        return reds;
    }
};

TEST_F(DrawList, DrawsInTreeAndCanvasOrderAndBatchesRunsOfOneTexture) {
    UiImage* panel = AddImage("panel", root(), {0, 0}, {800, 600}, 0.1f);
    AddImage("child", panel->transform(), {0, 0}, {100, 100}, 0.2f);
    RectTransform* label = AddRect("label", panel->transform(), {0, 0}, {300, 60});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "Ok";
    text->fontSize = 40;
    text->color = {0.3f, 0, 0, 1};
    AddImage("after", root(), {0, 0}, {100, 100}, 0.4f);
    AddImage("hidden", root(), {0, 0}, {100, 100}, 0.5f)->gameObject()->SetActive(false);
    AddImage("off", root(), {0, 0}, {100, 100}, 0.6f)->SetEnabled(false);
    AddImage("clear", root(), {0, 0}, {100, 100}, 0.7f)->color.a = 0.0f;
    Canvas* below = GameObject::Create("Below")->AddComponent<Canvas>();
    below->sortingOrder = -1;
    AddImage("background", below->transform(), {0, 0}, {100, 100}, 0.9f);
    Frame();

    std::vector<UiDrawBatch> batches;
    BuildUiDrawList(batches);
    ASSERT_EQ(batches.size(), 4u);
    EXPECT_EQ(batches[0].canvas, below);
    EXPECT_EQ(batches[2].texture, UiDrawBatch::Texture::FontAtlas);
    const std::vector<std::vector<float>> reds = Reds(batches);
    EXPECT_EQ(reds[0], (std::vector<float>{0.9f}));
    EXPECT_EQ(reds[1], (std::vector<float>{0.1f, 0.2f}));
    EXPECT_EQ(reds[2], (std::vector<float>{0.3f, 0.3f}));  // "O" and "k"
    EXPECT_EQ(reds[3], (std::vector<float>{0.4f}));
    for (const UiDrawBatch& b : batches) {
        EXPECT_EQ(b.mesh.indices.size() * 4, b.mesh.vertices.size() * 6);
        EXPECT_LT(*std::max_element(b.mesh.indices.begin(), b.mesh.indices.end()), b.mesh.vertices.size());
    }
}

TEST_F(DrawList, VerticesAreInWorldSpaceAndMasksClipTheirChildren) {
    Display::Resized(1280, 720);  // scale 2/3
    Frame();
    UiImage* view = AddImage("view", root(), {0, 0}, {300, 150}, 0.1f);
    view->gameObject()->AddComponent<RectMask>();
    AddImage("item", view->transform(), {100, 0}, {300, 300}, 0.2f);
    AddImage("outside", root(), {0, 0}, {30, 30}, 0.3f);
    std::vector<UiDrawBatch> batches;
    BuildUiDrawList(batches);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_FALSE(batches[0].clipped);
    ASSERT_TRUE(batches[1].clipped);
    EXPECT_FALSE(batches[2].clipped);
    // The view: 300 × 150 units at the centre of a 1280 × 720 screen, 2/3 of a pixel per unit.
    const Rect clip = batches[1].clip;
    EXPECT_NEAR(clip.xMin(), 640 - 100, 1e-3f);
    EXPECT_NEAR(clip.yMax(), 360 + 50, 1e-3f);
    EXPECT_NEAR(clip.width, 200, 1e-3f);
    const UiVertex& corner = batches[0].mesh.vertices[0];  // lower left
    EXPECT_NEAR(corner.position.x, 540, 1e-3f);
    EXPECT_NEAR(corner.position.y, 310, 1e-3f);
}

}  // namespace
