/*
 * Converts points between world, viewport and screen space and builds the view and projection
 * matrices. Viewport space is the middle step: world and screen points reach each other through
 * it. pixelRect supplies the aspect for the projection, so a change of target size or rect shows
 * in the next conversion without any cached state to refresh. Enabled cameras add themselves to
 * EnabledList, which main() and allCameras() read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/platform/Display.h"
#include "engine/render/EnabledList.h"

Camera* Camera::main() {
    for (Camera* camera : EnabledList<Camera>::items())
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return EnabledList<Camera>::items(); }

void Camera::OnEnable() { EnabledList<Camera>::Add(this); }

void Camera::OnDisable() { EnabledList<Camera>::Remove(this); }

glm::ivec2 Camera::targetSize() const {
    if (targetTexture) return {targetTexture->width(), targetTexture->height()};
    return {Display::width(), Display::height()};
}

glm::vec4 Camera::pixelRect() const {
    const glm::vec2 size(targetSize());
    // The edges are clamped rather than the size, so a rect partly outside the target keeps just
    // its inner part: x -0.25 with width 0.75 covers 0 to 0.5.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {std::round(x0 * size.x), std::round(y0 * size.y), std::round((x1 - x0) * size.x), std::round((y1 - y0) * size.y)};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The inverse of the camera's pose: the position is moved to the origin first, then the
    // conjugate undoes the rotation.
    const glm::mat4 view = glm::mat4_cast(glm::conjugate(t->rotation())) * glm::translate(glm::mat4(1.0f), -t->position());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * view;
}

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    // Keeps near above zero and far beyond near whatever the fields hold, since equal planes would
    // divide by zero.
    const float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize, n, f);
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), a, n, f);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const glm::vec4 clip = viewProjectionMatrix() * glm::vec4(world, 1.0f);
    // In perspective, w is 0 for a point level with the camera, so a tiny value replaces it in the
    // division.
    const float w = std::abs(clip.w) > 1e-20f ? clip.w : 1e-20f;
    const Transform* t = transform();
    // Distance along forward, not projected depth, because ViewportToWorldPoint takes z in that
    // form. It is negative behind the camera.
    const float distance = glm::dot(world - t->position(), t->forward());
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, distance};
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const Transform* t = transform();
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec2 halfExtent;
    if (orthographic) {
        halfExtent = {orthographicSize * aspect(), orthographicSize};
    } else {
        // Half the view's height one unit away, scaled by the distance: 60 degrees at z = 10 gives
        // 0.577 * 10, about 5.77 units up and down.
        const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
        halfExtent = glm::vec2(tanHalf * aspect(), tanHalf) * viewport.z;
    }
    return t->position() + t->right() * (ndc.x * halfExtent.x) + t->up() * (ndc.y * halfExtent.y) +
           t->forward() * viewport.z;
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    const glm::vec4 r = pixelRect();
    // A viewport without width or height gives 0 instead of a division by zero.
    return {r.z > 0 ? (screen.x - r.x) / r.z : 0.0f, r.w > 0 ? (screen.y - r.y) / r.w : 0.0f, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    const glm::vec4 r = pixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(glm::vec2 viewport) const {
    const glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane});
    // Orthographic rays all run along forward and differ only in where they start; perspective
    // rays fan out from the camera's position.
    if (orthographic) return Ray(nearPoint, transform()->forward());
    return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    const glm::vec3 v = ScreenToViewportPoint({screen, 0.0f});
    return ViewportPointToRay({v.x, v.y});
}
