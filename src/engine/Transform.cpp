/*
 * Stores each pose as local position, rotation and scale and derives the world pose on demand.
 * Setters write the local fields and call Invalidate, which marks the subtree dirty; readers of
 * the cached world matrix or rotation go through UpdateWorld, which brings the ancestors up to
 * date first. World-space setters convert into the parent's space before storing. Hierarchy edits
 * work on the sibling list, which is the parent's children or, for a root, the root list of the
 * current World.
 */
#include "engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace {
// Shared by all transforms, so stamps of different objects can be compared for order. The first
// one handed out is 1, which leaves 0 for a transform that has not been invalidated yet.
uint64_t lastChangeStamp = 0;

// SetParent divides world scale by parent scale here; a zero parent scale keeps the value, so 2
// over 0 stays 2 instead of becoming infinite.
float SafeDivide(float a, float b) { return b == 0.0f ? a : a / b; }
// a / scale, with a zero scale mapping everything to 0.
float SafeInverseScale(float a, float scale) { return scale == 0.0f ? 0.0f : a / scale; }
}  // namespace

// Does not stop at children that are already dirty, because they still need a new stamp and their
// watchers a call. Marking the whole subtree keeps the rule that a clean transform has clean
// ancestors, which is what lets UpdateWorld return early on its own flag alone.
void Transform::Invalidate() {
    worldDirty_ = true;
    changeStamp_ = ++lastChangeStamp;
    if (poseWatchers_) NotifyPoseWatchers();
    for (Transform* child : children_) child->Invalidate();
}

// poseWatchers_ is just a count, so once it is above zero every component of the object gets the
// call, registered or not. Indexing with a fresh size each round tolerates a component list that
// grows in a callback.
void Transform::NotifyPoseWatchers() {
    const auto& components = gameObject()->components();
    for (size_t i = 0; i < components.size(); ++i) components[i]->OnTransformChanged();
}

void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    // A point is scaled first, then rotated, then moved: with scale 2, no rotation and position x
    // = 5, local x = 1 lands at 1 * 2 + 5 = 7.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_);
    local = glm::scale(local, localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        // Composed from quaternions rather than extracted from the matrix, where scale would
        // distort it.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
}

void Transform::SetLocalPosition(glm::vec3 value) {
    localPosition_ = value;
    Invalidate();
}

void Transform::SetLocalRotation(glm::quat value) {
    // mat4_cast expects a unit quaternion, and repeated Rotate calls would otherwise let rounding
    // change the length.
    localRotation_ = glm::normalize(value);
    Invalidate();
}

void Transform::SetLocalScale(glm::vec3 value) {
    localScale_ = value;
    Invalidate();
}

glm::vec3 Transform::localEulerAngles() const { return Math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(Math::Euler(degrees)); }

glm::vec3 Transform::position() const {
    UpdateWorld();
    return glm::vec3(localToWorld_[3]);
}

glm::quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetPosition(glm::vec3 value) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(value) : value;
    Invalidate();
}

void Transform::SetRotation(glm::quat value) {
    // Solves world = parent * local for local, hence the parent's inverse on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * value : value);
    Invalidate();
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    // One invalidation for both: the physics writes every moving body back through here.
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
    Invalidate();
}

glm::vec3 Transform::eulerAngles() const { return Math::EulerAngles(rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Math::Euler(degrees)); }

// Multiplies per axis and ignores rotation, so it is approximate when a rotated transform sits
// under a non-uniformly scaled one.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::forward() const { return rotation() * Math::forward; }
glm::vec3 Transform::right() const { return rotation() * Math::right; }
glm::vec3 Transform::up() const { return rotation() * Math::up; }

void Transform::Translate(glm::vec3 offset, Space relativeTo) {
    // A Self offset is turned but not scaled: z = 1 moves one world unit along the object's own z
    // axis, even at scale 3.
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat turn = Math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as in the other
        // branch, about the world axes.
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space relativeTo) {
    const glm::quat turn = Math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * turn);
    } else {
        SetRotation(turn * rotation());
    }
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
    UpdateWorld();
    return glm::vec3(localToWorld_ * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
    // Undone level by level (translate, rotate, scale) rather than through a matrix inverse, so
    // that a zero scale (a panel popping in from nothing) maps to 0 instead of NaN.
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(point) : point;
    // With position 5, scale 2 and no rotation, 7 becomes (7 - 5) / 2 = 1, the reverse of the
    // matrix in UpdateWorld.
    p = glm::inverse(localRotation_) * (p - localPosition_);
    return {SafeInverseScale(p.x, localScale_.x), SafeInverseScale(p.y, localScale_.y),
            SafeInverseScale(p.z, localScale_.z)};
}

glm::vec3 Transform::TransformDirection(glm::vec3 direction) const { return rotation() * direction; }

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
    return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
    UpdateWorld();
    return glm::mat3(localToWorld_) * vector;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    const glm::vec3 inverseScale(SafeInverseScale(1.0f, localScale_.x), SafeInverseScale(1.0f, localScale_.y),
                                 SafeInverseScale(1.0f, localScale_.z));
    // The inverse factors stand in the opposite order to UpdateWorld. A zero scale gets the
    // reciprocal 0, so the result agrees with InverseTransformPoint. Nothing is cached: each call
    // walks up to the root.
    const glm::mat4 local = glm::scale(glm::mat4(1.0f), inverseScale) * glm::mat4_cast(glm::inverse(localRotation_)) *
                            glm::translate(glm::mat4(1.0f), -localPosition_);
    return parent_ ? local * parent_->worldToLocalMatrix() : local;
}

std::vector<Transform*>& Transform::siblings() const {
    return parent_ ? parent_->children_ : World::Current().roots_;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf is true for the transform itself, so this also rejects self-parenting. A cycle
    // would make the loops over parent_ endless.
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("SetParent: '" + gameObject()->name() + "' cannot become a child of its own descendant");
        return;
    }
    // Read before relinking, since all three are computed through the old parent_.
    const glm::vec3 worldPosition = position();
    const glm::quat worldRotation = rotation();
    const glm::vec3 worldScale = lossyScale();

    auto& oldSiblings = siblings();
    oldSiblings.erase(std::find(oldSiblings.begin(), oldSiblings.end(), this));
    parent_ = newParent;
    // siblings() follows parent_, so this second call yields the new list, and the transform
    // becomes its last entry.
    siblings().push_back(this);

    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->InverseTransformPoint(worldPosition);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRotation);
            const glm::vec3 parentScale = parent_->lossyScale();
            localScale_ = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                           SafeDivide(worldScale.z, parentScale.z)};
        } else {
            localPosition_ = worldPosition;
            localRotation_ = worldRotation;
            localScale_ = worldScale;
        }
    }
    Invalidate();

    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        for (size_t i = 0; i < t->gameObject()->components_.size(); ++i)
            t->gameObject()->components_[i]->OnTransformParentChanged();
        stack.insert(stack.end(), t->children_.begin(), t->children_.end());
    }
    // Comes after the relink because the active state depends on the new parent: moving under an
    // inactive one disables the subtree.
    World::Current().RefreshActive(gameObject());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const auto& list = siblings();
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = siblings();
    list.erase(std::find(list.begin(), list.end(), this));
    // The size is taken after the removal, so it is a valid slot: of 4 siblings 3 remain, and
    // index 10 becomes 3, the end.
    const int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    auto& list = siblings();
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Each path part is matched against direct children, and the first match is taken without
// backtracking. "a/b" looks for "a" here, then "b" below it; an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children_)
            if (child->gameObject()->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}
