// Golden pictures of whole scenes, one per feature group, rendered offscreen at 128 x 96.
#include "RenderFixture.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/TerrainData.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Terrain.h"

namespace {
MaterialPtr Lit(glm::vec4 color, float gloss = 0.3f) {
    auto m = Material::Create("Standard");
    m->SetColor(color);
    m->SetFloat("_Glossiness", gloss);
    return m;
}
}  // namespace

TEST_F(RenderTest, LitBoxesWithShadowsAndFogShareInstancedDraws) {
    QualitySettings::SetQualityLevel(2);  // hard shadows
    RenderSettings::fog = true;
    RenderSettings::fogDensity = 0.02f;
    AddCamera({0, 9, -14}, 35.0f);
    AddSun(50.0f, 30.0f, LightShadows::Hard);
    AddBox(Lit({0.45f, 0.5f, 0.42f, 1}, 0.0f), {0, -0.5f, 0}, {60, 1, 60});
    // Red and blue differ only in colour, so they share their draws; the glossy one does not.
    const MaterialPtr red = Lit({0.8f, 0.25f, 0.2f, 1}), blue = Lit({0.25f, 0.4f, 0.85f, 1});
    const MaterialPtr glossy = Lit({0.9f, 0.85f, 0.6f, 1}, 0.9f);
    for (int x = -2; x <= 2; ++x)
        for (int z = -1; z <= 2; ++z) {
            const MaterialPtr& m = (x + z) % 3 == 0 ? glossy : ((x + z) & 1 ? red : blue);
            AddBox(m, {x * 2.2f, 0.6f + 0.3f * (z + 1), z * 2.2f}, {1.2f, 1.2f + 0.6f * (z + 1), 1.2f}, {0, x * 15.0f, 0});
        }
    ExpectFrameMatchesGolden("lit_boxes");
    const RenderStats& stats = Renderer::lastFrameStats();
    EXPECT_EQ(stats.instances, 1 + 20 + 1);  // ground, boxes, the sky
    EXPECT_EQ(stats.drawCalls, 4);           // ground, red + blue, glossy, sky
    EXPECT_GT(stats.shadowDrawCalls, 0);
}
