// The world's surroundings and surfaces: textures sent while a material binds stay on their own
// units, the terrain's apron carries the ground past its edge, the sky shows the sun where it
// is, and glass mirrors the sky.
#include "RenderFixture.h"

#include "engine/Math.h"
#include "engine/TerrainData.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"

namespace {
std::shared_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t pixels[16] = {r, g, b, 255, r, g, b, 255, r, g, b, 255, r, g, b, 255};
    return Texture::FromPixels(2, 2, pixels);
}

Terrain* FlatTerrain(int layers, glm::vec3 size = {32, 10, 32}) {
    auto data = std::make_shared<TerrainData>(33, size, 32, layers);
    Terrain* terrain = GameObject::Create("terrain")->AddComponent<Terrain>(data);
    return terrain;
}

int Brightness(glm::ivec4 p) { return p.r + p.g + p.b; }
}  // namespace

TEST_F(RenderTest, TexturesSentDuringTheFirstDrawStayOnTheirOwnUnits) {
    // Two layers, each a texture no frame has sent yet: red on the left half, blue on the right.
    Terrain* terrain = FlatTerrain(2);
    TerrainData::Grid3 paint(32, std::vector<std::vector<float>>(32, std::vector<float>(2, 0.0f)));
    for (int z = 0; z < 32; ++z)
        for (int x = 0; x < 32; ++x) paint[z][x][x < 16 ? 0 : 1] = 1.0f;
    terrain->terrainData->SetAlphamaps(0, 0, paint);
    terrain->layers = {{Solid(255, 0, 0), glm::vec4(1.0f), {4, 4}}, {Solid(0, 0, 255), glm::vec4(1.0f), {4, 4}}};
    AddCamera({16, 30, 16}, 90.0f);
    const std::vector<uint8_t> pixels = RenderPixels();  // the very first frame
    const glm::ivec4 left = PixelAt(pixels, kWidth / 4, kHeight / 2), right = PixelAt(pixels, kWidth * 3 / 4, kHeight / 2);
    EXPECT_GT(left.r, left.b + 40) << "the first layer keeps its own (red) texture";
    EXPECT_GT(right.b, right.r + 40);
}

TEST_F(RenderTest, TheApronCarriesTheGroundPastTheTerrainsEdge) {
    // Standing near the far edge of the terrain, looking out and a little down: past the edge
    // there is sky, unless the terrain has an apron.
    AddCamera({16, 4, 30}, 10.0f);
    for (float reach : {0.0f, 500.0f}) {
        Terrain* terrain = FlatTerrain(1);
        terrain->layers = {{nullptr, {0.3f, 0.55f, 0.2f, 1}, {4, 4}}};
        terrain->apronReach = reach;
        const glm::ivec4 ahead = PixelAt(RenderPixels(), kWidth / 2, kHeight / 2);
        if (reach > 0.0f) {
            EXPECT_GT(ahead.g, ahead.b + 20) << "grass carries on";
        } else {
            EXPECT_GT(ahead.b, ahead.g) << "the sky, past the edge";
        }
        DestroyImmediate(terrain->gameObject());
    }
}

TEST_F(RenderTest, TheSkyShowsTheSunAndGlassMirrorsTheSky) {
    AddSun(20.0f, 0.0f);  // low in the sky towards -z
    Camera* camera = AddCamera({0, 2, 0}, -20.0f, 180.0f);
    std::vector<uint8_t> pixels = RenderPixels();
    const glm::ivec4 sun = PixelAt(pixels, kWidth / 2, kHeight / 2), aside = PixelAt(pixels, kWidth / 8, kHeight / 2);
    EXPECT_GT(Brightness(sun), 3 * 240) << "the disc, straight ahead";
    EXPECT_LT(Brightness(aside), Brightness(sun) - 60);

    // Two dark panes seen at a slant, the right one glass: it shows the sky, the other does not.
    camera->transform()->SetPosition({0, 2, -12});
    camera->transform()->SetRotation(Math::Euler(0.0f, 0.0f, 0.0f));
    for (float reflectivity : {0.0f, 1.0f}) {
        auto pane = Material::Create("Standard");
        pane->SetColor({0.04f, 0.05f, 0.06f, 1.0f});
        pane->SetFloat("_Glossiness", 0.0f);
        pane->SetFloat("_Reflectivity", reflectivity);
        AddBox(pane, {reflectivity > 0.0f ? 2.5f : -2.5f, 2, 0}, {4, 4, 0.1f}, {0, 65, 0});
    }
    pixels = RenderPixels();
    const glm::ivec4 dull = PixelAt(pixels, kWidth / 2 - 17, kHeight / 2), glass = PixelAt(pixels, kWidth / 2 + 17, kHeight / 2);
    EXPECT_GT(Brightness(glass), Brightness(dull) + 50) << "a little of the sky, more at a slant";
    EXPECT_GT(glass.b, glass.r) << "the sky's blue";
}
