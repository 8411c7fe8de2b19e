#include "RenderFixture.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Math.h"
#include "engine/platform/Display.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

namespace {
std::filesystem::path GoldenFolder() { return std::filesystem::path(__FILE__).parent_path() / "golden"; }
}  // namespace

void RenderTest::SetUp() {
    displayOpen = Display::Open(DisplayMode::Headless, size.x, size.y);
    ASSERT_TRUE(displayOpen) << "no offscreen GL display (SDL_VIDEODRIVER=offscreen)";
    world = std::make_unique<World>();
    QualitySettings::SetQualityLevel(0);
    QualitySettings::SetMasterTextureLimit(0);
    RenderSettings::fog = false;
    RenderSettings::sun = nullptr;
}

void RenderTest::TearDown() {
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
    EXPECT_EQ(width, size.x);
    EXPECT_EQ(height, size.y);
    return pixels;
}

glm::ivec4 RenderTest::PixelAt(const std::vector<uint8_t>& pixels, int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * size.x + x) * 4;
    if (i + 3 >= pixels.size()) return glm::ivec4(-1);
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

void RenderTest::ExpectFrameMatchesGolden(const std::string& name) {
    const std::vector<uint8_t> pixels = RenderPixels();
    const int width = size.x, height = size.y;
    ASSERT_EQ(pixels.size(), static_cast<size_t>(width) * height * 4);
    const std::filesystem::path golden = GoldenFolder() / (name + ".png");
    if (!std::filesystem::exists(golden)) {
        std::filesystem::create_directories(golden.parent_path());
        stbi_write_png(golden.c_str(), width, height, 4, pixels.data(), width * 4);
        FAIL() << "There was no golden picture " << golden << ": it has been written from this run. Look at it, "
               << "and run the test again (delete the file to make it anew).";
    }
    int gw = 0, gh = 0, channels = 0;
    stbi_uc* expected = stbi_load(golden.c_str(), &gw, &gh, &channels, 4);
    ASSERT_NE(expected, nullptr) << "cannot read " << golden;
    ASSERT_EQ(gw, width);
    ASSERT_EQ(gh, height);
    // A pixel differs when a channel is off by more than 12 of 255; a few may (rasteriser
    // differences along edges), not more than 0.5 % of the picture.
    int differing = 0, worst = 0;
    for (size_t i = 0; i < pixels.size(); i += 4) {
        int d = 0;
        for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(static_cast<int>(pixels[i + c]) - expected[i + c]));
        worst = std::max(worst, d);
        if (d > 12) ++differing;
    }
    stbi_image_free(expected);
    const int allowed = width * height / 200;
    if (differing > allowed) {
        const std::string actual = name + ".actual.png";
        stbi_write_png(actual.c_str(), width, height, 4, pixels.data(), width * 4);
        ADD_FAILURE() << differing << " pixels differ from " << golden << " (worst by " << worst << "); this run's picture is "
                      << std::filesystem::absolute(actual) << ". If the change is intended, delete the golden and run again.";
    }
}
