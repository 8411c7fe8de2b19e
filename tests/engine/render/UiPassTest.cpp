// The UI canvases drawn over the frame by the renderer's UI pass: images in their colours,
// text from the glyph atlas, clipped where a mask says; canvases through a UI camera where it
// projects them; UI models over the city with their own lights; blurs of what is behind; the
// ad overlay; and golden pictures of a small panel at 16:9 and 4:3.
#include "RenderFixture.h"
#include "UiSample.h"

#include <cmath>

#include "engine/Math.h"
#include "engine/platform/RewardedAds.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiPass.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiModel.h"

namespace {
MaterialPtr Flat(const char* shader, glm::vec4 color) {
    MaterialPtr m = Material::Create(shader);
    m->SetColor(color);
    return m;
}

MaterialPtr Lit(glm::vec4 color) {
    MaterialPtr m = Material::Create("Standard");
    m->SetColor(color);
    m->SetFloat("_Glossiness", 0.0f);
    return m;
}

RectTransform* AddRect(Transform* parent, glm::vec2 position, glm::vec2 size) {
    RectTransform* r = GameObject::Create("rect", parent)->AddComponent<RectTransform>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

// A UI camera far above the city, used only to draw canvases through.
Camera* AddUiCamera(glm::vec3 position = {0, 500, 0}, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* object = GameObject::Create("ui camera");
    object->transform()->SetPositionAndRotation(position, Math::Euler(euler));
    Camera* camera = object->AddComponent<Camera>();
    camera->SetEnabled(false);
    return camera;
}

class UiRender : public RenderTest {
protected:
    explicit UiRender(glm::ivec2 frame = {kWidth, kHeight}) : RenderTest(frame) {}
    // The city's camera at z = -10 looking along +z, clearing to `background`, with the UI pass.
    Camera* AddCityCamera(glm::vec4 background) {
        Camera* camera = AddCamera({0, 0, -10}, 0.0f);
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = background;
        UiPass::Install();
        return camera;
    }
};
}  // namespace

TEST_F(UiRender, CanvasesDrawOverTheCityWithTheirTextAndClips) {
    AddCityCamera({0, 0, 1, 1});
    // The canvas is 1440 x 1080 units on this 128 x 96 screen.
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    RectTransform* left = AddRect(canvas->transform(), {-360, 0}, {720, 1080});
    left->gameObject()->AddComponent<UiImage>()->color = {1, 0, 0, 1};
    // A black panel on the right with white writing, clipped to its upper half by a mask.
    RectTransform* panel = AddRect(canvas->transform(), {360, 0}, {720, 1080});
    panel->gameObject()->AddComponent<UiImage>()->color = {0, 0, 0, 1};
    RectTransform* window = AddRect(panel->transform(), {0, 270}, {720, 540});
    window->gameObject()->AddComponent<RectMask>();
    RectTransform* label = AddRect(window->transform(), {0, -270}, {720, 1080});
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "MMMMMM MMMMMM MMMMMM MMMMMM MMMMMM";
    text->fontSize = 200;
    text->color = {1, 1, 1, 1};
    world->Step(0.02f);

    const std::vector<uint8_t> pixels = RenderPixels();
    EXPECT_EQ(PixelAt(pixels, 10, 48), glm::ivec4(255, 0, 0, 255)) << "the image over the 3D frame";
    int lit = 0, litBelow = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth / 2; x < kWidth; ++x) {
            const glm::ivec4 p = PixelAt(pixels, x, y);
            EXPECT_EQ(p.b, p.r) << "only black, white and grey on the panel at " << x << "," << y;
            if (p.r > 128) ++(y < kHeight / 2 ? lit : litBelow);
        }
    EXPECT_GT(lit, 50) << "writing in the upper half";
    EXPECT_EQ(litBelow, 0) << "the mask cuts the writing off below";
}

TEST_F(UiRender, ACanvasSeenThroughATurnedCameraIsDrawnWhereTheCameraProjectsIt) {
    AddCityCamera({0, 0, 1, 1});
    Camera* ui = AddUiCamera({3, 500, -7}, {20, -35, 10});
    ui->fieldOfView = 50.0f;
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->uiCamera = ui;
    // Brought 400 units towards the camera, off the middle: larger, and shifted by perspective.
    RectTransform* square = AddRect(canvas->transform(), {-150, 100}, {160, 160});
    square->SetAnchoredPosition3D({-150, 100, -400});
    square->gameObject()->AddComponent<UiImage>()->color = {1, 1, 0, 1};
    world->Step(0.02f);

    const std::vector<uint8_t> pixels = RenderPixels();
    glm::vec3 corners[4];
    square->GetWorldCorners(corners);
    glm::vec2 min(INFINITY), max(-INFINITY);
    for (const glm::vec3& c : corners) {
        const glm::vec2 p(ui->WorldToScreenPoint(c));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    const glm::vec2 centre(ui->WorldToScreenPoint(square->transform()->position()));
    auto at = [&](glm::vec2 screen) {  // screen pixels from the bottom-left corner
        return PixelAt(pixels, static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y));
    };
    EXPECT_GT(max.x - min.x, 160.0f * kHeight / 1080.0f * 1.3f) << "seen larger for being nearer";
    EXPECT_EQ(at(centre), glm::ivec4(255, 255, 0, 255));
    EXPECT_EQ(at({centre.x, max.y + 2}), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(at({min.x - 2, centre.y}), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(EventSystem::Raycast(centre).gameObject.get(), square->gameObject());
}

TEST_F(UiRender, AUiModelIsDrawnOverTheCityLitOnlyByItsOwnLightsAndNeverByTheWorldsCameras) {
    const float ambient = RenderSettings::ambientIntensity;
    RenderSettings::ambientIntensity = 0.0f;  // so that only lights light anything
    Camera* camera = AddCityCamera({0, 0, 1, 1});
    AddSun(0.0f, 0.0f)->intensity = 0.5f;  // shining along +z, onto what faces the camera
    AddBox(Lit({1, 1, 1, 1}), {-3, 0, 0}, {2, 2, 2});
    AddBox(Lit({0.5f, 0.5f, 0.5f, 1}), {4, 0, -7}, {6, 6, 0.5f});  // a wall near the camera, over the model
    Camera* ui = AddUiCamera();
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->uiCamera = ui;
    RectTransform* holder = AddRect(canvas->transform(), {400, 0}, {300, 300});
    UiModel* model = holder->gameObject()->AddComponent<UiModel>();
    // An unturned cube shows its front face, which the model's light (brighter than the sun,
    // yet no sun for the city) lights fully; its back face would be black.
    GameObject* cube = GameObject::Create("cube", holder->transform());
    cube->transform()->SetLocalScale(glm::vec3(200.0f));
    cube->AddComponent<MeshFilter>(Primitives::Cube());
    cube->AddComponent<MeshRenderer>(Lit({1, 0, 0, 1}));
    Light* light = GameObject::Create("light", holder->transform())->AddComponent<Light>();
    light->intensity = 2.0f;
    world->Step(0.02f);

    const glm::vec2 inModel(ui->WorldToScreenPoint(cube->transform()->position()));
    const glm::ivec2 onModel(static_cast<int>(inModel.x), kHeight - 1 - static_cast<int>(inModel.y));
    const glm::ivec2 city(static_cast<int>(camera->WorldToScreenPoint({-3, 0, -1}).x), kHeight / 2);
    std::vector<uint8_t> pixels = RenderPixels();
    const glm::ivec4 cityLit = PixelAt(pixels, city.x, city.y);
    EXPECT_GT(PixelAt(pixels, onModel.x, onModel.y).r, 200) << "the lit front face, over the wall";
    EXPECT_LT(PixelAt(pixels, onModel.x, onModel.y).g, 30);
    EXPECT_NEAR(cityLit.r, 128, 20) << "the city box in the sun at half strength only";

    light->SetEnabled(false);
    pixels = RenderPixels();
    EXPECT_LT(PixelAt(pixels, onModel.x, onModel.y).r, 30) << "the city's sun does not light the model";

    // The model's renderers are none of the world's cameras' business, even of a camera that
    // sees every layer from where the UI camera is; once the model goes, they are again.
    ui->SetEnabled(true);
    ui->clearFlags = CameraClearFlags::Depth;
    const int withModel = Renderer::PrepareFrame().instances;
    model->SetEnabled(false);
    EXPECT_EQ(Renderer::PrepareFrame().instances, withModel + 1);
    RenderSettings::ambientIntensity = ambient;
}

TEST_F(UiRender, AnImageOfAnOpaqueCullingMaterialShowsOverTheCityWithOrWithoutAUiCamera) {
    // A screen capture shown as a background uses "Unlit/Texture", which tests depth and culls
    // back faces: the canvas still paints it over a wall right in front of the city's camera.
    AddCityCamera({0, 0, 1, 1});
    AddBox(Flat("Unlit/Color", {1, 0, 0, 1}), {0, 0, -9}, {10, 10, 0.1f});
    const uint8_t green[4] = {0, 255, 0, 255};
    MaterialPtr capture = Material::Create("Unlit/Texture");
    capture->SetMainTexture(Texture::FromPixels(1, 1, green));
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    RectTransform* background = AddRect(canvas->transform(), {0, 0}, {400, 400});
    background->gameObject()->AddComponent<UiImage>()->material = capture;
    for (Camera* ui : {static_cast<Camera*>(nullptr), AddUiCamera()}) {
        canvas->uiCamera = ui;
        world->Step(0.02f);
        const std::vector<uint8_t> pixels = RenderPixels();
        EXPECT_EQ(PixelAt(pixels, kWidth / 2, kHeight / 2), glm::ivec4(0, 255, 0, 255)) << (ui ? "camera" : "pixels");
        EXPECT_EQ(PixelAt(pixels, 2, 2), glm::ivec4(255, 0, 0, 255));
    }
}

TEST_F(UiRender, ABlurLayerBlursWhatIsBehindItWhereItIs) {
    AddCityCamera({0, 0, 1, 1});
    AddBox(Flat("Unlit/Color", {1, 0, 0, 1}), {-50, 0, 0}, {100, 100, 1});  // the left half red
    Canvas* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    // The blur over the right half of the screen only (the canvas is 1440 units wide).
    RectTransform* layer = AddRect(canvas->transform(), {360, 0}, {720, 1080});
    UiImage* blur = layer->gameObject()->AddComponent<UiImage>();
    blur->material = Material::Create("UI/Blur");
    blur->material->SetFloat("_Size", 8.0f);
    world->Step(0.02f);
    const std::vector<uint8_t> pixels = RenderPixels();
    const glm::ivec4 seam = PixelAt(pixels, kWidth / 2 + 1, kHeight / 2);
    EXPECT_GT(seam.r, 40) << "red from beyond the layer's edge blurred into it";
    EXPECT_GT(seam.b, 100);
    EXPECT_EQ(PixelAt(pixels, kWidth / 2 - 2, kHeight / 2), glm::ivec4(255, 0, 0, 255)) << "nothing blurred outside";
    // Each pixel blurs what is behind itself, not the whole frame squeezed into the layer.
    const glm::ivec4 middle = PixelAt(pixels, kWidth * 3 / 4, kHeight / 2);
    EXPECT_LT(middle.r, 10);
    EXPECT_GT(middle.b, 245);
}

namespace {
// The sample panel through a UI camera over a city of boxes, at the size of each screen shape.
class UiPanelGolden : public UiRender {
protected:
    explicit UiPanelGolden(glm::ivec2 frame) : UiRender(frame) {}
    void BuildScene() {
        Camera* city = AddCamera({0, 4, -12}, 12.0f);
        city->clearFlags = CameraClearFlags::SolidColor;
        city->backgroundColor = {0.55f, 0.62f, 0.72f, 1};
        AddSun(50.0f, 30.0f);
        for (int i = 0; i < 5; ++i) AddBox(Lit({0.6f, 0.6f, 0.65f, 1}), {-8.0f + 4.0f * i, 1.5f, 6}, {3, 3.0f + i, 3});
        UiPass::Install();
        Camera* ui = AddUiCamera();
        ui->SetEnabled(true);  // as the game has it: drawing nothing of its own, clearing nothing
        ui->cullingMask = 0;
        ui->clearFlags = CameraClearFlags::Nothing;
        ui->depth = 1;
        UiSample::Build(ui);
        world->Step(0.02f);
    }
};
struct Wide : UiPanelGolden {
    Wide() : UiPanelGolden({480, 270}) {}
};
struct FourByThree : UiPanelGolden {
    FourByThree() : UiPanelGolden({360, 270}) {}
};
}  // namespace

// A nine-slice frame, an icon, a wrapped message and a button, through a UI camera.
TEST_F(Wide, APanelWithAFrameAnIconAndWrappedTextAt16By9) {
    BuildScene();
    ExpectFrameMatchesGolden("ui_panel_16x9");
    // One draw for the city's boxes; then the frames, the icon and all the writing.
    EXPECT_EQ(Renderer::lastFrameStats().drawCalls, 1 + 3);
}

TEST_F(FourByThree, TheSamePanelAt4By3) {
    BuildScene();
    ExpectFrameMatchesGolden("ui_panel_4x3");
}

namespace {
struct AdScreen : UiRender {
    AdScreen() : UiRender({320, 180}) {}
    void TearDown() override {
        AdService::Reset();
        UiRender::TearDown();
    }
};
}  // namespace

TEST_F(AdScreen, TheAdOverlayDimsTheScreenCountsDownAndShowsItsCloseButton) {
    AddCityCamera({1, 1, 1, 1});
    AdService::Configure(1.0f, 0.0f);
    AdService::Start(nullptr);
    RewardedAd ad("unit");
    ad.Load(AdRequest{});
    world->Step(0.02f);
    world->Step(0.02f);
    ASSERT_TRUE(ad.IsLoaded());
    ad.Show();
    world->Step(0.02f);

    const std::vector<uint8_t> pixels = RenderPixels();
    const glm::ivec4 corner = PixelAt(pixels, 4, size.y - 4);
    EXPECT_LT(corner.r, 50) << "the white frame dimmed all over";
    // The countdown's white writing in the middle of the card, a little below its centre.
    int bright = 0;
    for (int y = size.y / 2 - 4; y < size.y / 2 + 8; ++y)
        for (int x = size.x / 2 - 40; x < size.x / 2 + 40; ++x) bright += PixelAt(pixels, x, y).r > 200;
    EXPECT_GT(bright, 40);
    // The close button's light disc in the top-right corner, where a tap closes the ad.
    const RectTransform* close = UiAutomation::FindControl("btnCloseAd");
    ASSERT_NE(close, nullptr);
    const glm::vec2 at = UiAutomation::ScreenCentre(*close);
    EXPECT_GT(at.x, size.x * 0.85f);
    EXPECT_GT(at.y, size.y * 0.75f);
    const glm::ivec4 disc = PixelAt(pixels, static_cast<int>(at.x) + 6, size.y - 1 - static_cast<int>(at.y));
    EXPECT_GT(disc.r, 180);
    EXPECT_EQ(EventSystem::Raycast(at).gameObject.get(), close->gameObject());
}
