// RectTransform: the layout rectangle of a UI object. It is a component beside the object's
// Transform rather than a kind of Transform: the Transform stays the one place that holds the
// local position (so moving a UI object through its Transform, as the joystick knob does, just
// works), and the rect adds anchors, pivot and size relative to the parent's rectangle.
//
// Per axis, with the parent's rect P (in the parent's local space, canvas units):
//   size            = P.size × (anchorMax − anchorMin) + sizeDelta
//   localPosition   = P.min + P.size × lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   rect()          = (−pivot × size, size), in this object's own local space
//   offsetMin / Max = the rect's lower-left / upper-right corners relative to the anchors.
// Changing the parent's rect keeps every child's anchoredPosition and re-places the child, so
// something anchored to a corner stays on that corner. Reparenting keeps anchoredPosition
// unless the caller asked to keep the world pose. A parent without a RectTransform counts as
// an empty rect at its origin.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Rect.h"

class GameObject;
class Transform;

// A world point in `t`'s local space, level by level, where an axis of zero scale maps to 0
// instead of to infinity. UI elements are flattened that way (the pop-in animation scales z
// to 0), and their x and y must still be found.
glm::vec3 WorldToLocalPoint(const Transform& t, glm::vec3 world);
// One level of that: a point of the parent's space in `t`'s.
glm::vec3 ParentToLocalPoint(const Transform& t, glm::vec3 inParent);

class RectTransform final : public BuiltinComponent {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(glm::vec2 value);
    void SetAnchorMax(glm::vec2 value);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 value);
    void SetSizeDelta(glm::vec2 value);

    glm::vec2 anchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 value);
    // The anchored position with the local z (depth towards the camera is negative z).
    glm::vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(glm::vec3 value);

    glm::vec2 offsetMin() const;
    glm::vec2 offsetMax() const;
    void SetOffsetMin(glm::vec2 value);  // keeps offsetMax
    void SetOffsetMax(glm::vec2 value);  // keeps offsetMin
    // Stretches over the parent: anchors at its corners, both offsets zero.
    void FillParent();

    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }
    // Sets sizeDelta so that the rect has this size along the axis with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // World positions of the corners: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(glm::vec3 corners[4]) const;

    // The RectTransform of the parent object, or null.
    RectTransform* parentRect() const;
    // The RectTransform on an object, or null.
    static RectTransform* Of(const GameObject* object);
    // A new active UI object under `parent`: a GameObject with a RectTransform.
    static RectTransform* Create(std::string name, Transform* parent);

    void Awake() override;
    void OnDestroy() override;

protected:
    void OnTransformParentChanged() override;

private:
    friend class Canvas;
    glm::vec2 ParentSize() const;
    glm::vec2 AnchorReference() const;  // where anchoredPosition (0, 0) puts the pivot
    void Sync() const;                  // re-reads anchoredPosition if the Transform was moved
    void Apply();                       // writes the Transform's local x and y
    template <typename Change>
    void ChangeLayout(Change change);   // size, anchors or pivot: re-places the whole subtree
    void SyncTree() const;
    void ApplyTree();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.0f};
    mutable glm::vec2 anchoredPosition_{0.0f};
    mutable glm::vec3 written_{0.0f};  // the local position last written or read
    mutable bool synced_ = false;
    mutable Rect rect_{};                // rect() as of layout version rectVersion_
    mutable uint64_t rectVersion_ = 0;
    mutable const Transform* knownParent_ = nullptr;
    bool drivenByCanvas_ = false;  // a canvas root: the canvas places it, not the anchors
};
