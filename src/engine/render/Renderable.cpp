/*
 * Keeps the list of enabled renderables and caches their matrix and bounds. Each object remembers
 * its own list position, which makes joining and leaving constant-time, and the accessors refresh
 * the cache before they return it.
 */
#include "engine/render/Renderable.h"

#include "engine/GameObject.h"
#include "engine/ui/UiModel.h"

namespace {
std::vector<Renderable*>& registry() {
    static std::vector<Renderable*> list;
    return list;
}
}  // namespace

const std::vector<Renderable*>& Renderable::all() { return registry(); }

void Renderable::OnEnable() {
    if (listIndex_ >= 0) return;
    listIndex_ = static_cast<int32_t>(registry().size());
    registry().push_back(this);
    boundsStamp_ = 0;
    OnLayerChanged();
    UiModel::Track(*this);
}

void Renderable::OnTransformParentChanged() { UiModel::Track(*this); }

void Renderable::OnLayerChanged() { layerBit_ = 1 << gameObject()->layer(); }

void Renderable::OnDisable() {
    UiModel::Untrack(*this);
    if (listIndex_ < 0) return;
    auto& list = registry();
    Renderable* last = list.back();
    // The last entry fills the gap, so list order is not stable: removing A from A, B, C leaves C,
    // B. When this object is itself the last, its index is reset only after these writes.
    list[static_cast<size_t>(listIndex_)] = last;
    last->listIndex_ = listIndex_;
    list.pop_back();
    listIndex_ = -1;
}

void Renderable::Refresh() {
    const Transform* t = transform();
    // Stamps start at 1, so 0 always means stale.
    const uint64_t stamp = t->changeStamp() + 1;
    const uint64_t content = ContentVersion();
    // Both stamps must match, since content can change while the transform stands still.
    if (stamp == boundsStamp_ && content == contentVersion_) return;
    contentVersion_ = content;
    matrix_ = t->localToWorldMatrix();
    // glm indexes by column first, so this gathers rows, with the translation in w.
    for (int r = 0; r < 3; ++r) rows_[r] = glm::vec4(matrix_[0][r], matrix_[1][r], matrix_[2][r], matrix_[3][r]);
    const Bounds local = LocalBounds();
    worldBounds_ = boundsInWorld() ? local : local.Transformed(matrix_);
    boundsStamp_ = stamp;
}

const Bounds& Renderable::bounds() {
    Refresh();
    return worldBounds_;
}

const glm::mat4& Renderable::worldMatrix() {
    Refresh();
    return matrix_;
}

const glm::vec4* Renderable::worldRows() {
    Refresh();
    return rows_;
}
