/*
 * Keeps the list of enabled canvases and fits each one to its UI camera's viewport or, without a
 * camera, to the screen. Awake registers the canvas and makes sure it has a rect, which
 * UpdateLayout relies on. UpdateLayout then sets rect, position, rotation and scale together, and
 * the event system calls it again before it hit-tests a frame's touches. The point conversions
 * read the camera directly, so they follow it even between layouts.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace {
std::vector<Canvas*> enabledCanvases;
uint64_t nextEnableSerial = 1;
}  // namespace

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::Awake() {
    UiParts::Add(gameObject(), this);
    RectTransform* rect = rectTransform();
    if (!rect) rect = gameObject()->AddComponent<RectTransform>();
    rect->drivenByCanvas_ = true;
    EventSystem::Install();
    UpdateLayout();
}

// Each enabling takes a fresh serial, so a canvas switched off and on again moves above the others
// of equal sortingOrder.
void Canvas::OnEnable() {
    enableSerial_ = nextEnableSerial++;
    enabledCanvases.push_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() { std::erase(enabledCanvases, this); }
void Canvas::OnDestroy() {
    std::erase(enabledCanvases, this);
    UiParts::Remove(gameObject(), this);
}

// Returns a sorted copy, so a canvas enabled or disabled while a caller loops does not disturb
// that loop. Canvases with (sortingOrder, serial) of (0, 5), (1, 1) and (0, 2) come out as (0, 2),
// (0, 5), (1, 1).
std::vector<Canvas*> Canvas::ActiveInDrawOrder() {
    std::vector<Canvas*> canvases = enabledCanvases;
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial_ < b->enableSerial_;
    });
    return canvases;
}

Canvas* Canvas::Of(const Transform* transform) {
    for (const Transform* t = transform; t; t = t->parent()) {
        const UiParts* parts = UiParts::Of(t->gameObject());
        if (parts && parts->canvas) return parts->canvas;
    }
    return nullptr;
}

void Canvas::UpdateLayout() {
    const Camera* camera = uiCamera.get();
    LayoutKey key;
    key.planeDistance = planeDistance;
    key.camera = camera;
    if (camera) {
        key.viewport = camera->pixelRect();
        key.cameraStamp = camera->transform()->changeStamp();
        // The projection kind is stored as 1 or 0 so that switching it changes the key and forces
        // a new layout.
        key.lens = {camera->fieldOfView, camera->orthographic ? 1.0f : 0.0f, camera->orthographicSize, 0.0f};
    } else {
        key.viewport = {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    }
    // At least one pixel each way: a zero height would make the scale factor 0 and the width below
    // a division by zero.
    key.viewport.z = std::max(key.viewport.z, 1.0f);
    key.viewport.w = std::max(key.viewport.w, 1.0f);
    // The default key has a viewport of -1, which the clamped one never equals, so the first call
    // always lays out.
    if (key == laidOutFor_) return;
    laidOutFor_ = key;
    const glm::vec4 view = key.viewport;
    // A 1280 × 720 viewport gives a factor of 0.667 and a canvas of 1920 × 1080 units.
    scaleFactor_ = view.w / kReferenceHeight;
    size_ = {view.z / scaleFactor_, kReferenceHeight};

    // A new rect re-places the whole tree; a camera that only moved needs none.
    RectTransform* rect = rectTransform();
    if (rect->anchorMin() != glm::vec2(0.0f) || rect->anchorMax() != glm::vec2(0.0f))
        rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    if (rect->pivot() != glm::vec2(0.5f)) rect->SetPivot(glm::vec2(0.5f));
    if (rect->sizeDelta() != size_) rect->SetSizeDelta(size_);
    // The canvas centre on the viewport centre, planeDistance along the view, one canvas unit
    // spanning scaleFactor pixels on the plane.
    Transform* t = transform();
    const glm::vec3 centre(view.x + view.z * 0.5f, view.y + view.w * 0.5f, planeDistance);
    float worldPerPixel = 1.0f;
    if (camera) {
        // World height visible at the plane. A 60° lens at distance 100 sees 2 · 100 · tan 30° ≈
        // 115.5 units, about 0.107 per pixel over 1080 pixels. The clamp keeps the tangent finite
        // and above zero.
        const float viewHeight = camera->orthographic
                                     ? 2.0f * camera->orthographicSize
                                     : 2.0f * planeDistance * std::tan(glm::radians(std::clamp(camera->fieldOfView, 0.01f, 179.0f)) * 0.5f);
        worldPerPixel = viewHeight / view.w;
        t->SetPositionAndRotation(camera->ScreenToWorldPoint(centre), camera->transform()->rotation());
    } else {
        t->SetPositionAndRotation(centre, Math::identity);
    }
    // Dividing by the parent's world scale cancels it: under a parent scaled by 2 the local scale
    // is halved.
    const glm::vec3 parentScale = t->parent() ? t->parent()->lossyScale() : glm::vec3(1.0f);
    t->SetLocalScale(glm::vec3(scaleFactor_ * worldPerPixel) / parentScale);
}

Canvas::Ray Canvas::ScreenPointToRay(glm::vec2 screen) const {
    if (const Camera* camera = uiCamera.get()) {
        const ::Ray ray = camera->ScreenPointToRay(screen);
        return {ray.origin, ray.direction};
    }
    return {{screen.x, screen.y, 0.0f}, {0.0f, 0.0f, 1.0f}};
}

glm::vec3 Canvas::ScreenToWorldPoint(glm::vec3 screenAndDepth) const {
    if (const Camera* camera = uiCamera.get()) return camera->ScreenToWorldPoint(screenAndDepth);
    return screenAndDepth;
}

glm::vec3 Canvas::WorldToScreenPoint(glm::vec3 world) const {
    if (const Camera* camera = uiCamera.get()) return camera->WorldToScreenPoint(world);
    return world;
}

// Intersects the pointer's ray with the rect's plane, then converts the world point to local
// space. On false, `local` is left untouched.
bool Canvas::ScreenPointToLocalPoint(const RectTransform& rect, glm::vec2 screen, glm::vec2& local) const {
    const Ray ray = ScreenPointToRay(screen);
    const Transform* t = rect.transform();
    const glm::vec3 normal = t->TransformDirection({0.0f, 0.0f, 1.0f});
    const float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return false;
    const float distance = glm::dot(t->position() - ray.origin, normal) / facing;
    local = glm::vec2(WorldToLocalPoint(*t, ray.origin + ray.direction * distance));
    return true;
}
