// Camera: a view into the world, drawn into the screen (or its target texture) by the
// Renderer in the order of `depth`. It looks along its transform's +Z with +Y up; the scale of
// its transform is ignored. Screen points are in pixels from the bottom-left corner of the
// screen, with z the distance in world units along the camera's forward axis.
// Camera::main() is the first enabled camera tagged "MainCamera"; disabling a camera stops
// its drawing (and takes it out of main()).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ray.h"
#include "engine/render/RenderTexture.h"

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class RenderingPath { Forward };

struct ViewRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

class Camera final : public BuiltinComponent {
public:
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float depth = 0.0f;             // cameras draw from the lowest depth up
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int cullingMask = -1;  // layers drawn (bit per layer)
    ViewRect rect;         // viewport, as fractions of the target
    RenderingPath renderingPath = RenderingPath::Forward;
    RenderTexturePtr targetTexture;  // null: the screen

    // Size of what the camera draws into, in pixels.
    glm::ivec2 targetSize() const;
    // Viewport in pixels: x, y of the bottom-left corner, width, height.
    glm::vec4 pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().z); }
    int pixelHeight() const { return static_cast<int>(pixelRect().w); }
    float aspect() const;

    // GL matrices: the view flips Z (GL looks down -Z), the projection maps depth to -1..1.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;   // x, y in 0..1 over the viewport
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;
    // A ray from the near plane through the point, away from the camera.
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
};
