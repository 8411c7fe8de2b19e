/*
 * Keeps enabled renderers and lights in the list of the nearest enabled model above them, or in
 * none. Track finds that model through the UiParts table, and MoveTo changes the member's back
 * pointer and both lists together, so a member is in at most one list.
 */
#include "engine/ui/UiModel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Renderable.h"
#include "engine/ui/UiParts.h"

namespace {
// Enabled models; while there are none, renderers enabled in the city skip the walk up.
int enabledModels = 0;
}  // namespace

UiModel* UiModel::Above(const Transform* t) {
    if (enabledModels == 0) return nullptr;
    for (; t; t = t->parent()) {
        const UiParts* parts = UiParts::Of(t->gameObject());
        if (parts && parts->model && parts->model->isActiveAndEnabled()) return parts->model;
    }
    return nullptr;
}

template <typename T>
void UiModel::MoveTo(T& member, UiModel* next) {
    // Leaving early keeps the member's place in the draw order.
    if (member.uiModel_ == next) return;
    if (UiModel* previous = member.uiModel_) std::erase(previous->ListOf(&member), &member);
    member.uiModel_ = next;
    if (next) next->ListOf(&member).push_back(&member);
}

void UiModel::Track(Renderable& renderer) {
    MoveTo(renderer, renderer.isActiveAndEnabled() ? Above(renderer.transform()) : nullptr);
}
void UiModel::Untrack(Renderable& renderer) { MoveTo(renderer, nullptr); }
void UiModel::Track(Light& light) { MoveTo(light, light.isActiveAndEnabled() ? Above(light.transform()) : nullptr); }
void UiModel::Untrack(Light& light) { MoveTo(light, nullptr); }

void UiModel::RetrackSubtree() {
    for (Renderable* r : gameObject()->GetComponentsInChildren<Renderable>()) Track(*r);
    for (Light* l : gameObject()->GetComponentsInChildren<Light>()) Track(*l);
}

void UiModel::Awake() { UiParts::Add(gameObject(), this); }

void UiModel::OnEnable() {
    // Counted before retracking: for the first model, Above would otherwise return null and the
    // subtree would stay in the world.
    ++enabledModels;
    RetrackSubtree();
}

void UiModel::OnDisable() {
    --enabledModels;
    // What this model held goes to an outer model, or back to the world.
    const std::vector<Renderable*> renderers = renderers_;
    // Both lists are copied because Track erases from the originals while the loops below run.
    const std::vector<Light*> lights = lights_;
    for (Renderable* r : renderers) Track(*r);
    for (Light* l : lights) Track(*l);
}

void UiModel::OnDestroy() { UiParts::Remove(gameObject(), this); }
