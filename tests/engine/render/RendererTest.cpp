// What the renderer draws and in which order: only enabled renderables on active objects
// within the view, transparent things back to front, cameras into textures, captures, and the
// overlay passes the UI draws in.
#include "RenderFixture.h"

#include <stb_image.h>

#include <filesystem>

#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenCapture.h"
#include "support/TempPath.h"

namespace {
// A material with just a shader and a colour. The unlit ones give pixels that can be worked out by
// hand.
MaterialPtr Flat(const char* shader, glm::vec4 color) {
    auto m = Material::Create(shader);
    m->SetColor(color);
    return m;
}
}  // namespace

TEST_F(RenderTest, OnlyEnabledRenderablesOnActiveObjectsInViewAreDrawn) {
    Camera* camera = AddCamera({0, 0, -10}, 0.0f);
    // Without a sky, the instance counts below are boxes and nothing else.
    camera->clearFlags = CameraClearFlags::SolidColor;
    const MaterialPtr m = Flat("Unlit/Color", {1, 1, 1, 1});
    GameObject* kept = AddBox(m, {-2, 0, 0}, {1, 1, 1});
    GameObject* hidden = AddBox(m, {0, 0, 0}, {1, 1, 1});
    GameObject* disabled = AddBox(m, {2, 0, 0}, {1, 1, 1});
    GameObject* destroyed = AddBox(m, {0, 2, 0}, {1, 1, 1});
    AddBox(m, {0, 0, -30}, {1, 1, 1});      // behind the camera
    AddBox(m, {300, 0, 10}, {1, 1, 1});     // far off to the side
    AddBox(m, {0, 0, 5000}, {1, 1, 1});     // beyond the far plane
    GameObject* otherLayer = AddBox(m, {0, -2, 0}, {1, 1, 1});
    otherLayer->SetLayer(5);
    // Clears bit 5 and keeps every other layer visible, so the box on layer 5 is left out.
    camera->cullingMask = ~(1 << 5);
    // The four boxes in the middle row and above it; three lie outside the view and one is masked.
    EXPECT_EQ(Renderer::PrepareFrame().instances, 4);

    // This list does not depend on the view: boxes the camera cannot see are in it too, which is
    // why the check below is a difference and not a fixed number.
    const size_t listed = Renderable::all().size();
    hidden->SetActive(false);
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
    Destroy(destroyed);
    // The destroyed box has to leave the world before the counts are taken.
    world->EndFrame();
    // An inactive object, a disabled renderer and a destroyed object each take one entry off the
    // list.
    EXPECT_EQ(Renderable::all().size(), listed - 3);
    EXPECT_EQ(Renderer::PrepareFrame().instances, 1);
    Renderer::RenderFrame();
    EXPECT_EQ(Renderer::lastFrameStats().instances, 1);
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1);
    // Layer changes take effect at once.
    otherLayer->SetLayer(0);
    EXPECT_EQ(Renderer::PrepareFrame().instances, 2);
    (void)kept;
}

TEST_F(RenderTest, TransparentThingsBlendBackToFrontUnlessTheirSortingOrderSaysOtherwise) {
    Camera* camera = AddCamera({0, 0, -10}, 0.0f);
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    // The near one is added first: the order of adding must not matter.
    GameObject* nearQuad = AddBox(Flat("Unlit/Transparent", {1, 0, 0, 0.5f}), {0, 0, 0}, {4, 4, 0.01f});
    GameObject* farQuad = AddBox(Flat("Unlit/Transparent", {0, 0, 1, 0.5f}), {0, 0, 2}, {4, 4, 0.01f});
    glm::ivec4 p = PixelAt(RenderPixels(), kWidth / 2, kHeight / 2);
    // Blue at half alpha over black gives about 128, and red at half alpha over that gives red 128
    // and blue 64. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(p.r, 128, 2);  // red over (blue over black)
    EXPECT_NEAR(p.b, 64, 2);
    // Sorting order outranks distance: the far quad now comes after the near one, which stays at
    // the default, and the two values swap.
    farQuad->GetComponent<MeshRenderer>()->sortingOrder = 1;
    p = PixelAt(RenderPixels(), kWidth / 2, kHeight / 2);
    EXPECT_NEAR(p.r, 64, 2);  // the far one now draws last
    EXPECT_NEAR(p.b, 128, 2);
    (void)nearQuad;
}

TEST_F(RenderTest, CamerasRenderIntoTexturesAndCapturesAreReleasedWithTheirOwners) {
    // Textures are counted against this number, so those already alive do not matter.
    const int texturesBefore = RenderTexture::liveCount();
    // A camera that sees a red box draws into a texture; the main camera shows that texture.
    Camera* side = AddCamera({100, 0, -5}, 0.0f);
    // AddCamera tags every camera as the main one; this leaves the tag to the camera added below.
    side->gameObject()->SetTag("Untagged");
    side->clearFlags = CameraClearFlags::SolidColor;
    side->backgroundColor = {0, 1, 0, 1};
    side->targetTexture = std::make_shared<RenderTexture>(32, 32);
    // A lower depth renders earlier, so the texture is filled before the main camera shows it.
    side->depth = -1;
    // A hundred units to the side, so that neither camera sees the other's box.
    AddBox(Flat("Unlit/Color", {1, 0, 0, 1}), {100, 0, 0}, {1, 1, 1});
    Camera* main = AddCamera({0, 0, -5}, 0.0f);
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = {0, 0, 0, 1};
    auto screen = Material::Create("Unlit/Texture");
    screen->SetMainTexture(side->targetTexture);
    AddBox(screen, {0, 0, 0}, {3, 3, 0.01f});
    const std::vector<uint8_t> pixels = RenderPixels();
    EXPECT_EQ(PixelAt(pixels, kWidth / 2, kHeight / 2), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(PixelAt(pixels, kWidth / 2 + 20, kHeight / 2), glm::ivec4(0, 255, 0, 255)) << "the side camera's background";

    RenderTexturePtr capture = ScreenCapture::CaptureScreenshotAsTexture();
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->width(), kWidth);
    EXPECT_EQ(RenderTexture::liveCount(), texturesBefore + 3) << "the camera's target, the frame and the capture";
    // Dropping the last pointer must free the capture at once; the frame and the camera's target
    // stay.
    capture.reset();
    EXPECT_EQ(RenderTexture::liveCount(), texturesBefore + 2);

    const std::string file = TempPath("rubble-screenshot.png").string();
    ASSERT_TRUE(ScreenCapture::CaptureScreenshot(file));
    int w = 0, h = 0, channels = 0;
    // Asks for four channels whatever the file holds, so the index below can step by 4 bytes.
    stbi_uc* png = stbi_load(file.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    // The red byte of the centre pixel, where the side camera's box shows.
    EXPECT_EQ(png[(kHeight / 2 * kWidth + kWidth / 2) * 4], 255);
    stbi_image_free(png);
    std::filesystem::remove(file);
}

TEST_F(RenderTest, OverlayPassesDrawAfterTheCamerasInPixelsWithClips) {
    // No camera: the frame starts black; the overlay fills the left half green within a clip.
    const MaterialPtr ui = Flat("UI/Default", {0, 1, 0, 1});
    int runs = 0;
    // The pass holds references to this test's locals, so it must be removed before they go out of
    // scope.
    const Renderer::PassId id = Renderer::AddOverlayPass([&] {
        ++runs;
        QuadBatch batch;
        // Overlay pixels count from the bottom, while PixelAt counts from the top: this clip
        // covers rows 48 to 95 of the pixels read back.
        batch.SetClip(glm::ivec4(0, 0, kWidth, kHeight / 2));  // the bottom half only
        batch.AddRect(*ui, nullptr, {0, 0, kWidth / 2, kHeight}, {0, 0, 1, 1}, glm::vec4(1.0f));
        // Submits the collected rectangle; the draw calls are read only after it.
        batch.Flush();
        EXPECT_EQ(batch.drawCalls(), 1);
    });
    std::vector<uint8_t> pixels = RenderPixels();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(PixelAt(pixels, 10, kHeight - 10), glm::ivec4(0, 255, 0, 255)) << "bottom left";
    EXPECT_EQ(PixelAt(pixels, 10, 10), glm::ivec4(0, 0, 0, 255)) << "top left is clipped";
    // Inside the clip but right of the rectangle, so it stays black.
    EXPECT_EQ(PixelAt(pixels, kWidth - 10, kHeight - 10), glm::ivec4(0, 0, 0, 255));
    Renderer::RemoveOverlayPass(id);
    pixels = RenderPixels();
    // The count must not move once the pass is removed, and the green has to be gone as well.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(PixelAt(pixels, 10, kHeight - 10), glm::ivec4(0, 0, 0, 255));
}

TEST_F(RenderTest, OverlaysDrawMeshesThroughACameraOverTheCity) {
    Camera* main = AddCamera({0, 0, -10}, 0.0f);
    main->clearFlags = CameraClearFlags::SolidColor;
    main->backgroundColor = {0, 0, 1, 1};
    AddBox(Flat("Unlit/Color", {1, 1, 1, 1}), {0, 0, 0}, {4, 4, 4});
    // A UI camera that is not enabled itself, used only to draw a panel's 3D content.
    GameObject* uiObject = GameObject::Create("ui camera");
    // Far from the city, so the two cameras do not see each other's things. The cube drawn below
    // sits 10 units in front of this one.
    uiObject->transform()->SetPosition({500, 0, -10});
    Camera* ui = uiObject->AddComponent<Camera>();
    // Keeps it from rendering the scene as an ordinary camera; SetView still takes its view.
    ui->SetEnabled(false);
    const MaterialPtr red = Flat("Unlit/Color", {1, 0, 0, 1});
    const Renderer::PassId id = Renderer::AddOverlayPass([&] {
        // Grabbed before the pass draws, so it holds the cameras' picture without the cube.
        RenderTexturePtr behind = Renderer::GrabFrame();
        EXPECT_TRUE(behind && behind->width() == kWidth);
        // The argument divides both sides, giving 32 x 24.
        RenderTexturePtr quarter = Renderer::GrabFrame(4);
        EXPECT_TRUE(quarter && quarter->width() == kWidth / 4 && quarter->height() == kHeight / 4);
        Renderer::SetView(*ui);
        // The city's box is 8 units from its camera and the cube 9.5 from its own. With the old
        // depth kept, the nearer box would hide the cube.
        Renderer::ClearDepth();
        Renderer::DrawMesh(Primitives::Cube(), *red, glm::translate(glm::mat4(1.0f), glm::vec3(500, 0, 0)));
    });
    const std::vector<uint8_t> pixels = RenderPixels();
    EXPECT_EQ(PixelAt(pixels, kWidth / 2, kHeight / 2), glm::ivec4(255, 0, 0, 255)) << "the panel's cube over the city";
    EXPECT_EQ(PixelAt(pixels, kWidth / 2 + 12, kHeight / 2), glm::ivec4(255, 255, 255, 255)) << "the city's box around it";
    EXPECT_EQ(PixelAt(pixels, 3, 3), glm::ivec4(0, 0, 255, 255));
    Renderer::RemoveOverlayPass(id);
}
