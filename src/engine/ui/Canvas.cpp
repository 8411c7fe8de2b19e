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
    const glm::ivec2 screen(std::max(1, Screen::width()), std::max(1, Screen::height()));
    if (screen == laidOutFor_ && planeDistance == laidOutDistance_) return;
    laidOutFor_ = screen;
    laidOutDistance_ = planeDistance;
    scaleFactor_ = static_cast<float>(screen.y) / kReferenceHeight;
    size_ = {static_cast<float>(screen.x) / scaleFactor_, kReferenceHeight};

    RectTransform* rect = rectTransform();
    rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect->SetPivot(glm::vec2(0.5f));
    rect->SetSizeDelta(size_);
    // Pixels straight onto world x and y: the canvas centre on the screen centre, one canvas
    // unit = scaleFactor pixels, planeDistance along the view.
    Transform* t = transform();
    t->SetPositionAndRotation({screen.x * 0.5f, screen.y * 0.5f, planeDistance}, Math::identity);
    const glm::vec3 parentScale = t->parent() ? t->parent()->lossyScale() : glm::vec3(1.0f);
    t->SetLocalScale(glm::vec3(scaleFactor_) / parentScale);
}

Canvas::Ray Canvas::ScreenPointToRay(glm::vec2 screen) const { return {{screen.x, screen.y, 0.0f}, {0.0f, 0.0f, 1.0f}}; }

glm::vec3 Canvas::ScreenToWorldPoint(glm::vec3 screenAndDepth) const { return screenAndDepth; }

glm::vec3 Canvas::WorldToScreenPoint(glm::vec3 world) const { return world; }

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
