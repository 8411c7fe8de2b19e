// Renderable: the base of the components that draw (mesh, sprite, line and particle
// renderers, terrain). A renderable joins the renderer's list when it becomes enabled on an
// active object and leaves it when disabled, so inactive and destroyed objects cost nothing.
// Its world matrix and world bounds are cached and refreshed only when its transform moved
// (Transform::changeStamp) or its content changed (InvalidateBounds).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Bounds.h"
#include "engine/Component.h"

class DrawList;
struct DrawContext;
struct DrawItem;
class UiModel;

class Renderable : public BuiltinComponent {
public:
    // Among transparent things in the same queue, higher orders draw later (on top).
    int sortingOrder = 0;
    // Whether it throws a shadow from the sun (opaque meshes only).
    bool castShadows = true;

    // The world-space box around what it draws.
    const Bounds& bounds();
    const glm::mat4& worldMatrix();
    // The world matrix's top three rows, as mesh instances carry it.
    const glm::vec4* worldRows();

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderables on active objects (the renderer walks this list every frame).
    static const std::vector<Renderable*>& all();
    // 1 << the object's layer, kept up to date for culling masks.
    int layerBit() const { return layerBit_; }
    // The UI panel that draws it (see UiModel.h), or null: then the world's cameras do.
    UiModel* uiModel() const { return uiModel_; }

    // Adds what it draws through `list`'s view to the list (culling has already passed).
    virtual void Collect(DrawList& list) = 0;
    // For custom draws: append per-draw data to the context's streams, then draw it.
    virtual void Prepare(DrawContext&, DrawItem&) {}
    virtual void Draw(DrawContext&, const DrawItem&) {}

protected:
    void OnLayerChanged() override;
    void OnTransformParentChanged() override;
    // The box around what it draws in its own space (or in world space, see boundsInWorld).
    virtual Bounds LocalBounds() = 0;
    // True when LocalBounds is already in world space (world-space particles).
    virtual bool boundsInWorld() const { return false; }
    // A number that changes whenever LocalBounds does (a new or edited mesh...).
    virtual uint64_t ContentVersion() { return 0; }
    // Bounds change without the transform moving or the content version changing.
    void InvalidateBounds() { boundsStamp_ = 0; }

private:
    friend class UiModel;
    void Refresh();
    int32_t listIndex_ = -1;
    int layerBit_ = 1;
    UiModel* uiModel_ = nullptr;
    uint64_t boundsStamp_ = 0;  // transform stamp the cache was made for; 0 = stale
    uint64_t contentVersion_ = 0;
    glm::mat4 matrix_{1.0f};
    glm::vec4 rows_[3];
    Bounds worldBounds_;
};
