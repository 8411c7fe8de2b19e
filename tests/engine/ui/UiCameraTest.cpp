// A canvas seen through a UI camera: placed on the plane planeDistance in front of it, with
// the conversions the joystick relies on, hit tests that agree with the camera's projection
// (things brought forward with an anchored z too), and a layout that follows the camera.
#include "UiFixture.h"
#include "engine/Math.h"
#include "engine/render/Camera.h"

namespace {

class UiCamera : public UiFixture {
protected:
    Camera* AddUiCamera(glm::vec3 position, glm::vec3 euler, bool orthographic) {
        GameObject* o = GameObject::Create("ui camera");
        o->transform()->SetPositionAndRotation(position, Math::Euler(euler));
        Camera* camera = o->AddComponent<Camera>();
        camera->orthographic = orthographic;
        camera->orthographicSize = 7.0f;
        camera->cullingMask = 0;
        camera->clearFlags = CameraClearFlags::Depth;
        return camera;
    }
    // The screen point of a rect's local point, through the camera.
    glm::vec2 Through(const Camera& camera, const RectTransform* r, glm::vec2 local) const {
        return glm::vec2(camera.WorldToScreenPoint(r->transform()->TransformPoint(glm::vec3(local, 0.0f))));
    }
};

TEST_F(UiCamera, TheCanvasLiesOnThePlaneInFrontOfTheCameraForEveryScreenAndLens) {
    struct Screen {
        const char* name;
        int width, height;
    };
    const Screen screens[] = {{"16:9", 1920, 1080}, {"4:3", 1024, 768}, {"2:1", 1280, 640}};
    struct Lens {
        const char* name;
        glm::vec3 position, euler;
        bool orthographic;
    };
    const Lens lenses[] = {
        {"perspective", {0, 0, 0}, {0, 0, 0}, false},
        {"moved and turned", {50, -20, 300}, {10, 40, 5}, false},
        {"orthographic", {-5, 3, 0}, {0, 90, 0}, true},
    };
    // A corner badge 20 units in from the top right, and a button in the middle.
    RectTransform* badge = AddRect("badge", root(), {0, 0}, {200, 100});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-20, -20});
    RectTransform* button = AddButton("button", root(), {100, -50}, {200, 100});

    for (const Lens& lens : lenses) {
        Camera* camera = AddUiCamera(lens.position, lens.euler, lens.orthographic);
        canvas->uiCamera = camera;
        canvas->planeDistance = 80.0f;
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(lens.name) + " " + s.name);
            Display::Resized(s.width, s.height);
            Frame();
            const float scale = s.height / 1080.0f;
            EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-6f);
            EXPECT_NEAR(canvas->size().x, s.width / scale, 1e-2f);

            // On the plane, facing the camera, planeDistance along its view.
            const Transform* c = canvas->transform();
            const Transform* eye = camera->transform();
            EXPECT_NEAR(glm::dot(c->position() - eye->position(), eye->forward()), 80.0f, 1e-3f);
            EXPECT_NEAR(glm::dot(c->forward(), eye->forward()), 1.0f, 1e-5f);

            // Drawn where the camera projects it: the badge's top right corner 20 units in.
            const glm::vec2 corner = Through(*camera, badge, badge->rect().max());
            EXPECT_NEAR(corner.x, s.width - 20 * scale, 0.02f);
            EXPECT_NEAR(corner.y, s.height - 20 * scale, 0.02f);
            const glm::vec2 centre = Through(*camera, button, {0, 0});
            EXPECT_NEAR(centre.x, s.width * 0.5f + 100 * scale, 0.02f);
            EXPECT_NEAR(centre.y, s.height * 0.5f - 50 * scale, 0.02f);
            EXPECT_NEAR(glm::length(glm::vec2(canvas->WorldToScreenPoint(button->transform()->position())) - centre), 0.0f, 1e-3f);

            // The joystick's way back: the point under a pixel at planeDistance is on the canvas,
            // under that pixel.
            const glm::vec3 under = camera->ScreenToWorldPoint({centre + glm::vec2(30, 12), 80.0f});
            const glm::vec3 onCanvas = c->InverseTransformPoint(under);
            EXPECT_NEAR(onCanvas.z, 0.0f, 1e-3f);
            EXPECT_NEAR(onCanvas.x, 100 + 30 / scale, 0.05f);
            EXPECT_NEAR(onCanvas.y, -50 + 12 / scale, 0.05f);

            // Touches inside the button's projected edges press it, those just outside do not.
            const glm::vec2 lowerLeft = Through(*camera, button, button->rect().min());
            EXPECT_EQ(EventSystem::Raycast(lowerLeft + glm::vec2(0.5f)).gameObject.get(), button->gameObject());
            EXPECT_FALSE(EventSystem::Raycast(lowerLeft - glm::vec2(0.5f)).valid());
        }
        canvas->uiCamera = nullptr;
        Destroy(camera->gameObject());
    }
}

TEST_F(UiCamera, ThingsBroughtForwardAreSeenLargerAndHitWhereTheyAreSeen) {
    Camera* camera = AddUiCamera({0, 0, 0}, {0, 0, 0}, false);
    canvas->uiCamera = camera;
    // Half way to the camera (which is 540 ÷ tan 30° canvas units away for a 60° view of 1080
    // units): twice as large on screen, twice as far from the centre.
    RectTransform* box = AddButton("box", root(), {300, 0}, {100, 100});
    box->SetAnchoredPosition3D({300, 0, -0.5f * 540.0f / std::tan(glm::radians(30.0f))});
    Frame();
    const glm::vec2 left = Through(*camera, box, {-50, 0}), right = Through(*camera, box, {50, 0});
    EXPECT_NEAR(right.x - left.x, 200.0f, 0.05f);
    EXPECT_NEAR((left.x + right.x) * 0.5f, 960.0f + 600.0f, 0.05f);
    journal.clear();
    Touch(1, PointerAction::Down, right - glm::vec2(1, 0));
    Touch(1, PointerAction::Up, right - glm::vec2(1, 0));
    EXPECT_EQ(journal, (std::vector<std::string>{"box.down", "box.up", "box.click"}));
    EXPECT_FALSE(EventSystem::Raycast(right + glm::vec2(1, 0)).valid());
}

TEST_F(UiCamera, TheCanvasFollowsTheCameraAndFallsBackToPixelsWithoutOne) {
    Camera* camera = AddUiCamera({0, 0, 0}, {0, 0, 0}, false);
    canvas->uiCamera = camera;
    RectTransform* button = AddButton("button", root(), {0, 0}, {200, 100});
    Frame();
    auto centre = [&] { return glm::vec2(camera->WorldToScreenPoint(button->transform()->position())); };
    EXPECT_NEAR(glm::length(centre() - glm::vec2(960, 540)), 0.0f, 1e-2f);
    // Moved, turned and zoomed, the camera still sees the canvas fill its view.
    camera->transform()->SetPositionAndRotation({10, 20, 30}, Math::Euler(0, 30, 0));
    camera->fieldOfView = 40.0f;
    Frame();
    EXPECT_NEAR(glm::length(centre() - glm::vec2(960, 540)), 0.0f, 1e-2f);
    // A viewport in the right half: the canvas covers that half only.
    camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    Frame();
    EXPECT_NEAR(canvas->size().x, 960.0f, 1e-2f);
    EXPECT_NEAR(glm::length(centre() - glm::vec2(1440, 540)), 0.0f, 1e-2f);
    EXPECT_EQ(EventSystem::Raycast({1440, 540}).gameObject.get(), button->gameObject());
    // Once the camera is gone, pixels map straight onto the canvas again.
    Destroy(camera->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(canvas->transform()->position(), glm::vec3(960, 540, canvas->planeDistance));
    EXPECT_EQ(canvas->WorldToScreenPoint({5, 6, 7}), glm::vec3(5, 6, 7));
    EXPECT_EQ(EventSystem::Raycast({960, 540}).gameObject.get(), button->gameObject());
}

}  // namespace
