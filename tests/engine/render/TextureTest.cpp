// Textures: pixel rows, block updates that reach the GPU, pictures read from files, and the
// quality levels with their texture limit and anti-aliasing.
#include "RenderFixture.h"

#include <stb_image_write.h>

#include <filesystem>

#include "engine/Log.h"
#include "engine/platform/Display.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TempPath.h"

// These tests follow a picture from its stored pixels to the screen. The first two check blocks
// written and read back on the texture itself and the loading of a PNG; the third edits a texture
// a frame has already drawn and looks for the change in the next one. The last walks the quality
// levels, then counts edge pixels with and without anti-aliasing. QualitySettings and
// Texture::mipLimit are static, so each step there starts from the level and table the step before
// left. A LogCapture is made just before each call that has to fail.
TEST(TextureTest, PixelsAreAddressedFromTheTopLeftAndBlocksLandInPlace) {
    Texture t(4, 3);
    const uint8_t red[4] = {255, 0, 0, 255};
    // The first row is blue and the second green, and rows run downwards: placed at (2, 1), the
    // block puts blue at (3, 1) and green at (2, 2).
    const uint8_t block[2 * 2 * 4] = {0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    t.SetPixels(0, 0, 1, 1, red);
    t.SetPixels(2, 1, 2, 2, block);
    EXPECT_EQ(t.GetPixel(0, 0), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(3, 1), glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(t.GetPixel(2, 2), glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(t.GetPixel(1, 1), glm::vec4(0.0f));
    LogCapture log;
    // From (3, 2) a 2 × 2 block would need column 4 and row 3, both past the end of a 4 × 3
    // picture.
    t.SetPixels(3, 2, 2, 2, block);
    EXPECT_TRUE(log.HasError("outside the picture"));
    Texture mask(2, 1, TextureFormat::Alpha8, false);
    mask.SetPixel(1, 0, {0, 0, 0, 0.5f});
    // Half of 255 is 127.5, so the nearest stored bytes read back as about 0.498 or 0.502; the
    // tolerance covers either.
    EXPECT_NEAR(mask.GetPixel(1, 0).a, 0.5f, 0.003f);
    EXPECT_EQ(glm::vec3(mask.GetPixel(1, 0)), glm::vec3(1.0f)) << "an alpha mask reads as white";
}

TEST(TextureTest, PicturesLoadFromFilesAndBadFilesAreReported) {
    const std::string file = TempPath("rubble-texture.png").string();
    const std::string name = std::filesystem::path(file).filename().string();
    const uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    // The last argument is the length of a row in bytes: 2 pixels of 4 channels.
    ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 2, 4, pixels, 8));
    const TexturePtr t = Texture::Load(file);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->name, name);
    EXPECT_EQ(t->GetPixel(1, 0), glm::vec4(0, 1, 0, 1));
    EXPECT_NEAR(t->GetPixel(1, 1).a, 128.0f / 255.0f, 1e-6f);
    std::filesystem::remove(file);
    LogCapture log;
    // The same path, now with no file behind it: loading gives null and the error names the file.
    EXPECT_FALSE(Texture::Load(file));
    EXPECT_TRUE(log.HasError(name));
}

TEST_F(RenderTest, EditedBlocksOfATextureShowInTheNextFrame) {
    Camera* camera = AddCamera({0, 0, -10}, 0.0f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    std::vector<uint8_t> white(8 * 8 * 4, 255);
    const TexturePtr picture = Texture::FromPixels(8, 8, white.data(), TextureFormat::RGBA32, false);
    picture->SetFilterMode(FilterMode::Point);
    GameObject* object = GameObject::Create("sprite");
    object->AddComponent<SpriteRenderer>(Sprite::Create(picture, {}, {0.5f, 0.5f}, 1.0f));
    // This frame has to come before the edit, so that SetPixels changes a texture already drawn
    // instead of one still waiting for its first upload.
    EXPECT_EQ(PixelAt(RenderPixels(), kWidth / 2 - 4, kHeight / 2 - 4), glm::ivec4(255, 255, 255, 255));
    // Paint the top-left quarter black after the first upload.
    const std::vector<uint8_t> black(4 * 4 * 4, 0);
    std::vector<uint8_t> opaque = black;
    // Every fourth byte from index 3 is an alpha; left at zero, the block would be transparent
    // rather than black.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    picture->SetPixels(0, 0, 4, 4, opaque.data());
    const std::vector<uint8_t> pixels = RenderPixels();
    EXPECT_EQ(PixelAt(pixels, kWidth / 2 - 4, kHeight / 2 - 4), glm::ivec4(0, 0, 0, 255)) << "top left of the sprite";
    EXPECT_EQ(PixelAt(pixels, kWidth / 2 + 4, kHeight / 2 + 4), glm::ivec4(255, 255, 255, 255)) << "bottom right";
}

TEST_F(RenderTest, QualityLevelsSetTheirSwitchesAndAntiAliasingSmoothsEdges) {
    struct Level {
        int index;
        LightShadows shadows;
        int antiAliasing;
        int textureLimit;
    };
    for (const Level& l : {Level{0, LightShadows::None, 0, 1}, Level{2, LightShadows::Hard, 0, 0},
                           Level{4, LightShadows::Soft, 4, 0}, Level{5, LightShadows::Soft, 4, 0}}) {
        QualitySettings::SetQualityLevel(l.index);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), l.index);
        EXPECT_EQ(QualitySettings::shadows(), l.shadows) << l.index;
        EXPECT_EQ(QualitySettings::antiAliasing(), l.antiAliasing) << l.index;
        EXPECT_EQ(QualitySettings::masterTextureLimit(), l.textureLimit) << l.index;
        EXPECT_EQ(Texture::mipLimit(), l.textureLimit) << l.index;
        EXPECT_EQ(QualitySettings::vSyncCount(), 0);
    }
    LogCapture log;
    QualitySettings::SetQualityLevel(9);
    // The refused level leaves the current one alone, so the last level of the loop, 5, is still
    // set.
    EXPECT_TRUE(log.HasError("Quality level 9"));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);

    // A desktop's table starts higher: its lowest level already has the sun's soft shadows.
    // Changing the table applies the level again from it.
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetDeviceClass(DeviceClass::Desktop);
    EXPECT_EQ(QualitySettings::shadows(), LightShadows::Soft);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
    EXPECT_GE(QualitySettings::particleBudget(), 10000);
    // The level is still 0, so going back to the handheld table must take the shadows away again.
    QualitySettings::SetDeviceClass(DeviceClass::Handheld);
    EXPECT_EQ(QualitySettings::shadows(), LightShadows::None);
    if (Display::softwareRenderer()) EXPECT_EQ(QualitySettings::DetectDeviceClass(), DeviceClass::Handheld) << Display::rendererName();

    // A white box turned 30 degrees on black: its slanted edges are hard without MSAA, soft with it.
    Camera* camera = AddCamera({0, 0, -6}, 0.0f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    auto white = Material::Create("Unlit/Color");
    AddBox(white, {0, 0, 0}, {2, 2, 0.1f}, {0, 0, 30});
    // Each call draws a fresh frame, so it sees the anti-aliasing set just before it. Only the red
    // channel is read: on black and white it is enough, and values from 21 to 234 count as a
    // blended edge.
    auto softPixels = [&] {
        int soft = 0;
        const std::vector<uint8_t> pixels = RenderPixels();
        for (size_t i = 0; i < pixels.size(); i += 4) soft += pixels[i] > 20 && pixels[i] < 235;
        return soft;
    };
    QualitySettings::SetAntiAliasing(0);
    EXPECT_EQ(softPixels(), 0);
    QualitySettings::SetAntiAliasing(4);
    EXPECT_GT(softPixels(), 20);
}
