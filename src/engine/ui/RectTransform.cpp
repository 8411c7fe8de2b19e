/*
 * Keeps a UI object's anchored position and its Transform's local position in agreement. Sync
 * reads moves made directly on the Transform, Apply writes the position that anchors and parent
 * rect call for, and the layout setters run both over the whole subtree through ChangeLayout.
 * Rects are computed on demand and cached against one global version, so a layout change anywhere
 * makes each cached rect recompute at its next use.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UiParts.h"

namespace {
// Grows with every change that can move or resize a rect anywhere; rects are cached against it.
uint64_t layoutVersion = 1;
}  // namespace

glm::vec3 WorldToLocalPoint(const Transform& t, glm::vec3 world) {
    // The recursion climbs to the root first, then undoes one Transform per level on the way back
    // down.
    return ParentToLocalPoint(t, t.parent() ? WorldToLocalPoint(*t.parent(), world) : world);
}

glm::vec3 ParentToLocalPoint(const Transform& t, glm::vec3 inParent) {
    // Undoes the local transform in reverse order: translation, then rotation, then scale.
    const glm::vec3 unrotated = glm::inverse(t.localRotation()) * (inParent - t.localPosition());
    const glm::vec3 scale = t.localScale();
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {divide(unrotated.x, scale.x), divide(unrotated.y, scale.y), divide(unrotated.z, scale.z)};
}

RectTransform* RectTransform::Of(const GameObject* object) {
    if (!object) return nullptr;
    if (const UiParts* parts = UiParts::Of(object); parts && parts->rect) return parts->rect;
    return object->GetComponent<RectTransform>();  // one that has not woken yet
}

void RectTransform::Awake() {
    UiParts::Add(gameObject(), this);
    ++layoutVersion;
}

void RectTransform::OnDestroy() {
    UiParts::Remove(gameObject(), this);
    ++layoutVersion;
}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    return GameObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform()->parent();
    return parent ? Of(parent->gameObject()) : nullptr;
}

glm::vec2 RectTransform::ParentSize() const {
    const RectTransform* parent = parentRect();
    return parent ? parent->rect().size() : glm::vec2(0.0f);
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (!parent) return glm::vec2(0.0f);
    const Rect p = parent->rect();
    // The pivot picks a point between the anchors. With a parent from -200 to 200, anchors 0 and 1
    // and pivot 0.5, this is -200 + 400 × 0.5 = 0.
    return p.min() + p.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

// A local position that differs from the last one written or read means the Transform was moved
// from outside; the anchored position is then derived again from it. This must happen while the
// anchors and parent rect that the move was made against still hold.
void RectTransform::Sync() const {
    const glm::vec3 local = transform()->localPosition();
    if (synced_ && local == written_) return;
    anchoredPosition_ = glm::vec2(local) - AnchorReference();
    written_ = local;
    if (!synced_) knownParent_ = transform()->parent();
    synced_ = true;
}

void RectTransform::Apply() {
    Sync();
    // The canvas places its own root, so here the position is only read.
    if (drivenByCanvas_) return;
    glm::vec3 local = transform()->localPosition();
    const glm::vec2 xy = AnchorReference() + anchoredPosition_;
    local.x = xy.x;
    local.y = xy.y;
    if (local != transform()->localPosition()) transform()->SetLocalPosition(local);
    // Recorded so that the next Sync does not take this write for an outside move.
    written_ = local;
}

void RectTransform::SyncTree() const {
    Sync();
    for (const Transform* child : transform()->children())
        if (const RectTransform* r = Of(child->gameObject())) r->SyncTree();
}

void RectTransform::ApplyTree() {
    Apply();
    for (const Transform* child : transform()->children())
        if (RectTransform* r = Of(child->gameObject())) r->ApplyTree();
}

template <typename Change>
void RectTransform::ChangeLayout(Change change) {
    // The order matters. Pending Transform moves are read against the old layout, then the change
    // is made, then the version grows so that rect() recomputes, and only then is the subtree
    // placed. Syncing after the change would turn the layout's own shift into a new anchored
    // position, and children would lose their anchoring.
    SyncTree();
    change();
    ++layoutVersion;
    ApplyTree();
}

void RectTransform::SetAnchorMin(glm::vec2 value) {
    ChangeLayout([&] { anchorMin_ = value; });
}
void RectTransform::SetAnchorMax(glm::vec2 value) {
    ChangeLayout([&] { anchorMax_ = value; });
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    ChangeLayout([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}
void RectTransform::SetPivot(glm::vec2 value) {
    ChangeLayout([&] { pivot_ = value; });
}
void RectTransform::SetSizeDelta(glm::vec2 value) {
    ChangeLayout([&] { sizeDelta_ = value; });
}

glm::vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 value) {
    // Without this, the Sync inside Apply could find an unread Transform move and overwrite the
    // new value. The version stays as it is, because moving a rect changes neither its size nor
    // its local rect.
    Sync();
    anchoredPosition_ = value;
    Apply();
}

glm::vec3 RectTransform::anchoredPosition3D() const {
    return glm::vec3(anchoredPosition(), transform()->localPosition().z);
}

void RectTransform::SetAnchoredPosition3D(glm::vec3 value) {
    glm::vec3 local = transform()->localPosition();
    if (local.z != value.z) {
        Sync();  // read x and y first: the depth write below is not a move of the anchors
        local.z = value.z;
        transform()->SetLocalPosition(local);
        written_.z = value.z;
    }
    SetAnchoredPosition(glm::vec2(value));
}

glm::vec2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
glm::vec2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (glm::vec2(1.0f) - pivot_); }

void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 max = offsetMax();
    ChangeLayout([&] {
        // The opposite corner was read beforehand and stays fixed. With offsets -50 and 50 and
        // pivot 0.5, a new minimum of -30 gives size 80 and anchored position -30 + 80 × 0.5 = 10,
        // so the maximum is still 50.
        sizeDelta_ = max - value;
        anchoredPosition_ = value + sizeDelta_ * pivot_;
    });
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 min = offsetMin();
    ChangeLayout([&] {
        sizeDelta_ = value - min;
        anchoredPosition_ = min + sizeDelta_ * pivot_;
    });
}

void RectTransform::FillParent() {
    // The anchored position can be assigned inside the change because SyncTree has already run, so
    // the Sync in Apply finds nothing new and leaves it alone.
    ChangeLayout([&] {
        anchorMin_ = glm::vec2(0.0f);
        anchorMax_ = glm::vec2(1.0f);
        sizeDelta_ = glm::vec2(0.0f);
        anchoredPosition_ = glm::vec2(0.0f);
    });
}

Rect RectTransform::rect() const {
    // rectVersion_ starts at 0 and the global version at 1, so the first call computes. ParentSize
    // asks the parent's rect(), which refreshes stale ancestors on the way.
    if (rectVersion_ != layoutVersion) {
        const glm::vec2 size = ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
        rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
        rectVersion_ = layoutVersion;
    }
    return rect_;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    glm::vec2 delta = sizeDelta_;
    // Solves the size formula for sizeDelta: in a parent 400 wide with anchors 0 and 1, a width of
    // 300 needs -100.
    delta[i] = size - ParentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(delta);
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
    const Rect r = rect();
    const Transform* t = transform();
    corners[0] = t->TransformPoint({r.xMin(), r.yMin(), 0.0f});
    corners[1] = t->TransformPoint({r.xMin(), r.yMax(), 0.0f});
    corners[2] = t->TransformPoint({r.xMax(), r.yMax(), 0.0f});
    corners[3] = t->TransformPoint({r.xMax(), r.yMin(), 0.0f});
}

void RectTransform::OnTransformParentChanged() {
    const Transform* parent = transform()->parent();
    if (synced_ && parent == knownParent_) return;  // an ancestor moved: the layout is unchanged
    knownParent_ = parent;
    ++layoutVersion;
    // An unchanged local position means the anchored one is to be kept. ApplyTree then places this
    // rect by its new parent's size, and its descendants after it, as their parent rects may have
    // changed too.
    if (synced_ && transform()->localPosition() == written_) {
        // The local values were kept: keep anchoredPosition, as placed in the new parent.
        ApplyTree();
    } else {
        // The world pose was kept (or nothing was known yet): read the new anchored position.
        synced_ = false;
        // Clearing synced_ forces a fresh read even when the local position happens to match. This
        // rect stays where it is; only its descendants are placed again.
        Sync();
        for (const Transform* child : transform()->children())
            if (RectTransform* r = Of(child->gameObject())) r->ApplyTree();
    }
}
