/*
 * Opens a headless display and a fresh world around each render test, then builds scenes and reads
 * back what the renderer drew. SetUp must succeed before the helpers can place objects;
 * RenderPixels draws one frame, and both the pixel checks and the golden comparison start from its
 * bytes. The renderer and its settings are global, so SetUp resets them and TearDown dismantles
 * everything in a fixed order.
 */
#include "RenderFixture.h"

#include <cstdlib>
#include <filesystem>

#include "engine/Math.h"
#include "engine/platform/Display.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PictureCompare.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {
std::filesystem::path GoldenFolder() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }
}  // namespace

void RenderTest::SetUp() {
    displayOpen = Display::Open(DisplayMode::Headless, size.x, size.y);
    // A failed assertion here skips the test body, but gtest still runs TearDown.
    ASSERT_TRUE(displayOpen) << "no offscreen GL display (SDL_VIDEODRIVER=offscreen)";
    world = std::make_unique<World>();
    // These settings outlive a test, so one that raised the quality or turned on fog would
    // otherwise change the next picture.
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetMasterTextureLimit(0);
    RenderSettings::fog = false;
    RenderSettings::sun = nullptr;
}

void RenderTest::TearDown() {
    // The world goes first, so its objects are gone before the renderer shuts down, and the
    // display closes last.
    world.reset();
    Renderer::Shutdown();
    Display::Close();
}

Camera* RenderTest::AddCamera(glm::vec3 position, float pitch, float yaw) {
    GameObject* object = GameObject::Create("camera");
    object->SetTag("MainCamera");
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(Math::Euler(pitch, yaw, 0.0f));
    return object->AddComponent<Camera>();
}

Light* RenderTest::AddSun(float pitch, float yaw, LightShadows shadows) {
    GameObject* object = GameObject::Create("sun");
    object->transform()->SetRotation(Math::Euler(pitch, yaw, 0.0f));
    Light* light = object->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = 1.0f;
    light->shadows = shadows;
    return light;
}

GameObject* RenderTest::AddBox(const MaterialPtr& material, glm::vec3 position, glm::vec3 size, glm::vec3 euler) {
    GameObject* object = GameObject::Create("box");
    object->transform()->SetPosition(position);
    object->transform()->SetRotation(Math::Euler(euler));
    object->transform()->SetLocalScale(size);
    object->AddComponent<MeshFilter>(Primitives::Cube());
    object->AddComponent<MeshRenderer>(material);
    return object;
}

std::vector<uint8_t> RenderTest::RenderPixels() {
    Renderer::RenderFrame();
    int width = 0, height = 0;
    std::vector<uint8_t> pixels = Renderer::ReadFramePixels(width, height);
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_EQ(width, size.x);
    EXPECT_EQ(height, size.y);
    return pixels;
}

glm::ivec4 RenderTest::PixelAt(const std::vector<uint8_t>& pixels, int x, int y) const {
    // Four bytes a pixel: in a 128-wide frame (64, 48) starts at (48 * 128 + 64) * 4 = 24832.
    const size_t i = (static_cast<size_t>(y) * size.x + x) * 4;
    // No byte equals -1, so a position past the buffer fails a colour comparison.
    if (i + 3 >= pixels.size()) return glm::ivec4(-1);
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RenderTest::ExpectFrameMatchesGolden(const std::string& name) {
    const std::vector<uint8_t> pixels = RenderPixels();
    const PictureCompare::Result result =
        PictureCompare::AgainstGolden(pixels, size.x, size.y, (GoldenFolder() / (name + ".png")).string(), name + ".actual.png");
    EXPECT_TRUE(result.matches) << result.message;
}
