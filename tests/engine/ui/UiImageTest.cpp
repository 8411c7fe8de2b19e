// Nine-slice frames (fixed corners, stretched edges and centre, borders that do not fit) and
// images of sprites: their uvs in an atlas, borders in canvas units, kept proportions.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "UiFixture.h"
#include "engine/ui/UiImage.h"

namespace {

TEST(SlicedImage, CornersKeepTheirSizeAndBordersShrinkWhenTheyDoNotFit) {
    struct Case {
        const char* name;
        Rect rect;
        bool fillCenter;
        size_t quads;
        std::set<float> xs, ys;  // every vertex position used
    };
    const glm::vec4 border(20, 10, 30, 40);  // left, bottom, right, top
    const Case cases[] = {
        {"wide", {0, 0, 300, 100}, true, 9, {0, 20, 270, 300}, {0, 10, 60, 100}},
        {"hollow", {0, 0, 300, 100}, false, 8, {0, 20, 270, 300}, {0, 10, 60, 100}},
        // 25 high for 10 + 40 of border: both halve, and the middle row vanishes.
        {"too low", {0, 0, 300, 25}, true, 6, {0, 20, 270, 300}, {0, 5, 25}},
    };
    for (const Case& c : cases) {
        UiMesh mesh;
        AddSlicedQuads(mesh, c.rect, border, {0, 0, 1, 1}, {0.1f, 0.1f, 0.1f, 0.1f}, glm::vec4(1), c.fillCenter);
        EXPECT_EQ(mesh.vertices.size(), c.quads * 4) << c.name;
        std::set<float> xs, ys, us;
        for (const UiVertex& v : mesh.vertices) {
            xs.insert(v.position.x);
            ys.insert(v.position.y);
            us.insert(v.uv.x);
        }
        EXPECT_EQ(xs, c.xs) << c.name;
        EXPECT_EQ(ys, c.ys) << c.name;
        EXPECT_EQ(us, (std::set<float>{0.0f, 0.1f, 0.9f, 1.0f})) << c.name;
    }
}

}  // namespace

namespace {

class SpriteImage : public UiFixture {};

// The box around a mesh's positions and its uvs.
struct Extent {
    Rect positions, uvs;
};
Extent ExtentOf(const UiMesh& mesh) {
    glm::vec2 pMin(INFINITY), pMax(-INFINITY), uMin(INFINITY), uMax(-INFINITY);
    for (const UiVertex& v : mesh.vertices) {
        pMin = glm::min(pMin, glm::vec2(v.position));
        pMax = glm::max(pMax, glm::vec2(v.position));
        uMin = glm::min(uMin, v.uv);
        uMax = glm::max(uMax, v.uv);
    }
    return {Rect::MinMax(pMin, pMax), Rect::MinMax(uMin, uMax)};
}

TEST_F(SpriteImage, SpritesGiveTheUvsTheBordersAndTheShape) {
    // A 256 × 128 atlas: a 64 × 32 icon at (64, 0) from the top-left, and a 64 × 64 frame at
    // (128, 64) with 16-pixel borders, drawn at 200 pixels a unit (half size).
    const TexturePtr atlas = std::make_shared<Texture>(256, 128);
    const SpritePtr icon = Sprite::Create(atlas, {64, 0, 64, 32});
    const SpritePtr frame = Sprite::Create(atlas, {128, 64, 64, 64}, glm::vec2(0.5f), 200.0f, glm::vec4(16.0f));
    struct Case {
        const char* name;
        SpritePtr sprite;
        UiImage::Type type;
        bool preserveAspect;
        float multiplier;
        size_t quads;
        Rect positions, uvs;
        std::set<float> xs;  // every vertex x
    };
    const Rect whole{-50, -50, 100, 100};
    const Case cases[] = {
        {"colour", nullptr, UiImage::Type::Simple, false, 1, 1, whole, {0, 0, 1, 1}, {-50, 50}},
        {"icon", icon, UiImage::Type::Simple, false, 1, 1, whole, {0.25f, 0.75f, 0.25f, 0.25f}, {-50, 50}},
        {"icon kept in shape", icon, UiImage::Type::Simple, true, 1, 1, {-50, -25, 100, 50}, {0.25f, 0.75f, 0.25f, 0.25f}, {-50, 50}},
        // 16 pixels at 200 a unit are 8 canvas units; a multiplier of 2 halves them again.
        {"frame", frame, UiImage::Type::Sliced, false, 1, 9, whole, {0.5f, 0, 0.25f, 0.5f}, {-50, -42, 42, 50}},
        {"frame, finer", frame, UiImage::Type::Sliced, false, 2, 9, whole, {0.5f, 0, 0.25f, 0.5f}, {-50, -46, 46, 50}},
        {"frame drawn simple", frame, UiImage::Type::Simple, false, 1, 1, whole, {0.5f, 0, 0.25f, 0.5f}, {-50, 50}},
    };
    RectTransform* r = AddRect("image", root(), {0, 0}, {100, 100});
    UiImage* image = r->gameObject()->AddComponent<UiImage>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->sprite = c.sprite;
        image->type = c.type;
        image->preserveAspect = c.preserveAspect;
        image->pixelsPerUnitMultiplier = c.multiplier;
        UiMesh mesh;
        image->Populate(mesh);
        EXPECT_EQ(mesh.vertices.size(), c.quads * 4);
        const Extent e = ExtentOf(mesh);
        EXPECT_EQ(e.positions, c.positions);
        EXPECT_EQ(e.uvs, c.uvs);
        std::set<float> xs;
        for (const UiVertex& v : mesh.vertices) xs.insert(v.position.x);
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(image->mainTexture(), c.sprite ? atlas.get() : nullptr);
    }
}

}  // namespace
