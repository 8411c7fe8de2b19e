// Camera conversions between the world, the screen and the viewport (no display needed: the
// screen is the default 1280 x 720).
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

namespace {
// Tests camera conversions mainly by round trips over a table of poses, then pins direction and
// scale to known pixels, and last checks which camera counts as the main one. MakeCamera turns a
// table row into a live camera, and each test makes its World before calling it. Tolerances grow
// with depth, because float error does.
struct CameraCase {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    bool orthographic;
    ViewRect rect;
};

Camera* MakeCamera(const CameraCase& c) {
    GameObject* object = GameObject::Create(c.name);
    object->transform()->SetPosition(c.position);
    object->transform()->SetRotation(Math::Euler(c.euler));
    Camera* camera = object->AddComponent<Camera>();
    camera->orthographic = c.orthographic;
    camera->orthographicSize = 20.0f;
    camera->rect = c.rect;
    return camera;
}

const CameraCase kCases[] = {
    {"straight", {0, 0, 0}, {0, 0, 0}, false, {}},
    {"game view", {30, 110, -150}, {50, 20, 0}, false, {}},
    {"rolled", {-5, 3, 8}, {10, 200, 30}, false, {}},
    {"orthographic", {0, 50, 0}, {90, 0, 0}, true, {}},
    {"corner viewport", {0, 10, -20}, {20, 0, 0}, false, {0.5f, 0.25f, 0.5f, 0.5f}},
};

// Each point is right, up and forward of the camera. {40, 0, 25} is outside the view, whose half
// width at depth 25 is about 25 * 0.577 * 1.78 = 26, so the conversions must not clamp to the
// screen.
const glm::vec3 kPoints[] = {{0, 0, 10}, {12, -3, 40}, {-7.5f, 22, 90}, {40, 0, 25}, {0, 0, 300}};
}  // namespace

TEST(CameraTest, ScreenPointsRoundTripAndRaysPassThroughThem) {
    World world;
    for (const CameraCase& c : kCases) {
        Camera* camera = MakeCamera(c);
        const Transform* t = camera->transform();
        for (glm::vec3 local : kPoints) {
            // Points in front of the camera, placed in its own frame.
            const glm::vec3 world = t->position() + t->right() * local.x + t->up() * local.y + t->forward() * local.z;
            const glm::vec3 screen = camera->WorldToScreenPoint(world);
            // Screen z is the depth along the camera's forward, not the distance from the eye:
            // {12, -3, 40} gives 40, not 41.9.
            EXPECT_NEAR(screen.z, local.z, 1e-3f) << c.name;
            const glm::vec3 back = camera->ScreenToWorldPoint(screen);
            EXPECT_LT(glm::length(back - world), 1e-3f * (1.0f + local.z)) << c.name << " point " << local.x << "," << local.y;
            const glm::vec3 viewport = camera->WorldToViewportPoint(world);
            EXPECT_LT(glm::length(camera->ViewportToWorldPoint(viewport) - world), 1e-3f * (1.0f + local.z)) << c.name;

            const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
            const glm::vec3 toPoint = world - ray.origin;
            // The cross product below is also zero for a ray pointing directly away from the
            // point, so the direction is checked first.
            EXPECT_GT(glm::dot(ray.direction, t->forward()), 0.0f) << c.name;
            // For a unit direction this length is the distance from the point to the ray's line.
            // It is measured from the ray's own origin, which for an orthographic camera is not
            // the camera's position.
            EXPECT_LT(glm::length(glm::cross(ray.direction, toPoint)), 2e-3f * (1.0f + local.z)) << c.name;
        }
        DestroyImmediate(camera->gameObject());
    }
}

TEST(CameraTest, RightIsRightAndUpIsUpOnScreen) {
    World world;
    Camera* camera = MakeCamera(kCases[0]);
    const glm::vec3 center = camera->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(center.x, 640.0f, 1e-3f);
    EXPECT_NEAR(center.y, 360.0f, 1e-3f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 10}).x, center.x);
    // Screen y grows upward, so the top edge of the view is 720 and not 0.
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 10}).y, center.y);
    // The top edge of a 60 degree view at distance 10 is 10 tan 30 up.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 10.0f * std::tan(glm::radians(30.0f)), 10}).y, 720.0f, 0.05f);
    // A viewport in the upper right quarter puts the centre of the view in its middle.
    camera->rect = {0.5f, 0.5f, 0.5f, 0.5f};
    // The viewport starts at 640 and is 640 wide, so its middle is 640 + 320 = 960; in height it
    // is 360 + 180 = 540.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 10}).x, 960.0f, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 10}).y, 540.0f, 1e-3f);
}

TEST(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    World world;
    // Made first and enabled, but untagged, so it must never be picked as main, even when no
    // tagged camera is left.
    Camera* other = MakeCamera(kCases[1]);
    Camera* first = MakeCamera(kCases[0]);
    Camera* second = MakeCamera(kCases[2]);
    first->gameObject()->SetTag("MainCamera");
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Disabling the component and deactivating the object both take a camera off this list; the
    // tag plays no part in it.
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{other});
}
