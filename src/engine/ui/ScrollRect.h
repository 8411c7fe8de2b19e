// ScrollRect: a viewport the user drags to move a content rect. After a release the content
// glides on (its velocity decays to decelerationRate of itself per second) and, when Elastic,
// springs back inside the viewport; Clamped never lets it out, Unrestricted never pulls it
// back. onValueChanged reports the normalised position in the first frame and whenever the
// content or the viewport moved in a frame. All motion runs on real time, so it works while the game is paused.
//
// The content is expected to be a direct child of the viewport, unrotated and unscaled
// relative to it, except for a uniform scale of the content itself.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

class RectTransform;

class ScrollRect : public BuiltinComponent,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // null: this object's own rect
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;         // seconds the spring back roughly takes
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 velocity() const { return velocity_; }  // canvas units per second
    void SetVelocity(glm::vec2 value) { velocity_ = value; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool dragging() const { return dragging_; }

    // 0 with the content's start (left, bottom) at the viewport's start, 1 with its end there.
    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 value);

    // The content's rect and the viewport's, in the viewport's space.
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

private:
    RectTransform* View() const;
    // How far the content, moved by `delta`, must come back to be where it may be.
    glm::vec2 Offset(glm::vec2 delta) const;
    void SetContentPosition(glm::vec2 position);
    bool CursorInView(const PointerEventData& eventData, glm::vec2& local) const;

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    int dragPointer_ = 0;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 previousPosition_{0.0f};
    Rect previousContent_{}, previousView_{};
    bool hasPrevious_ = false;
};
