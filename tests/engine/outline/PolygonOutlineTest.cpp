// 2D outlines: a polygon outline fitted to a sprite's opaque pixels, and its paths.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/outline/PolygonCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace {
float Area(const PolygonCollider2D::Path& p) {
    float twice = 0.0f;
    for (size_t i = 0; i < p.size(); ++i) twice += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return twice * 0.5f;
}

// A 64 × 32 picture, transparent but for a disc of radius 12 pixels centred at (40, 16).
TexturePtr Disc() {
    auto texture = std::make_shared<Texture>(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            if (std::hypot(x + 0.5f - 40.0f, y + 0.5f - 16.0f) < 12.0f) texture->SetPixel(x, y, glm::vec4(1.0f));
    return texture;
}

TEST(PolygonOutlineTest, FitsTheOpaquePixelsOfTheSprite) {
    World world;
    GameObject* o = GameObject::Create("Sign");
    // 100 pixels a unit, pivot at the centre: the picture spans x -0.32..0.32, y -0.16..0.16.
    o->AddComponent<SpriteRenderer>(Sprite::Create(Disc()));
    const PolygonCollider2D* outline = PolygonCollider2D::AddFitted(*o);
    ASSERT_EQ(outline->pathCount(), 1);
    const PolygonCollider2D::Path& path = outline->GetPath(0);
    EXPECT_LE(path.size(), 12u);
    EXPECT_GT(Area(path), 0.0f) << "counter-clockwise";
    // Around the disc (centre 0.08, 0; radius 0.12), not the whole picture.
    const float disc = 3.14159f * 0.12f * 0.12f;
    EXPECT_NEAR(Area(path), disc, disc * 0.12f);
    for (glm::vec2 p : path) EXPECT_NEAR(std::hypot(p.x - 0.08f, p.y), 0.12f, 0.025f);

    // A picture with nothing opaque, or none on the CPU, gives the sprite's rectangle.
    GameObject* blank = GameObject::Create("Blank");
    blank->AddComponent<SpriteRenderer>(Sprite::Create(std::make_shared<Texture>(50, 20)));
    EXPECT_NEAR(Area(PolygonCollider2D::AddFitted(*blank)->GetPath(0)), 0.5f * 0.2f, 1e-5f);
    // Without a sprite the outline starts empty.
    EXPECT_EQ(PolygonCollider2D::AddFitted(*GameObject::Create("Bare"))->pathCount(), 0);
}
}  // namespace
