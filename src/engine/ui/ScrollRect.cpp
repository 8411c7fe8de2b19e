/*
 * Moves a content rect inside a view by drag, glide and spring. Drag events set the content's
 * position directly, while LateUpdate moves it when no drag is on, measures the velocity during
 * one, and reports changes. Both rely on Offset, which tells how far a proposed position is out of
 * bounds, and both write through SetContentPosition, which leaves a disabled axis alone. Bounds
 * are compared in the view's local space.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
// Velocities below this many units per second count as stopped.
constexpr float kRestSpeed = 1.0f;

// How much of a pull of `over` units past the edge the content shows: all of a small pull,
// approaching a third of the view for a pull of many views.
float Rubber(float over, float viewSize) {
    // An empty view would otherwise give 0 / 0 for a zero pull. In a view of 100, a pull of 10
    // shows about 5.2 and a pull of 100 about 35.5; the sign of the pull is kept.
    if (viewSize <= 0.0f) return 0.0f;
    constexpr float k = 0.55f;
    return k * over * viewSize / (k * std::abs(over) + viewSize);
}
}  // namespace

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

Rect ScrollRect::ViewBounds() const {
    const RectTransform* view = View();
    return view ? view->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
    const RectTransform* c = content.get();
    const RectTransform* view = View();
    if (!c || !view) return {};
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    // Starting from reversed infinities lets the first corner set both limits. Taking the extremes
    // of all four corners keeps min below max even if the content is flipped.
    glm::vec2 min(INFINITY), max(-INFINITY);
    for (const glm::vec3& corner : corners) {
        const glm::vec2 p(WorldToLocalPoint(*view->transform(), corner));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return Rect::MinMax(min, max);
}

glm::vec2 ScrollRect::Offset(glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    const RectTransform* c = content.get();
    if (!c || movementType == MovementType::Unrestricted) return offset;
    const Rect view = ViewBounds();
    Rect bounds = ContentBounds();
    // Only the copied bounds move, so a caller can test a position before placing the content
    // there.
    bounds.x += delta.x;
    bounds.y += delta.y;
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        const float contentMin = bounds.min()[a], contentMax = bounds.max()[a], contentSize = bounds.size()[a];
        const float viewMin = view.min()[a], viewMax = view.max()[a], viewSize = view.size()[a];
        if (contentSize < viewSize) {
            // Smaller than the view: it rests where its pivot puts it.
            offset[a] = viewMin + (viewSize - contentSize) * c->pivot()[a] - contentMin;
        } else if (contentMin > viewMin) {
            // The content's start has come inside the view, so it goes back by the gap: a view
            // starting at -100 and content starting at -80 give -20.
            offset[a] = viewMin - contentMin;
        } else if (contentMax < viewMax) {
            offset[a] = viewMax - contentMax;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    const glm::vec2 current = c->anchoredPosition();
    if (!horizontal) position.x = current.x;
    if (!vertical) position.y = current.y;
    if (position != current) c->SetAnchoredPosition(position);
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const Rect view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 result(0.0f);
    for (int a = 0; a < 2; ++a) {
        const float hidden = bounds.size()[a] - view.size()[a];
        // The hidden length is the travel range. A view from -100 to 100 over content from -200 to
        // 200 hides 200, and 100 of it lies before the view, giving 0.5. Content that fits has no
        // range to divide by, so the result is 0 or 1.
        result[a] = hidden > 0.0f ? (view.min()[a] - bounds.min()[a]) / hidden
                                  : (view.min()[a] > bounds.min()[a] ? 1.0f : 0.0f);
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 value) {
    RectTransform* c = content.get();
    if (!c) return;
    const Rect view = ViewBounds(), bounds = ContentBounds();
    glm::vec2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        const float hidden = bounds.size()[a] - view.size()[a];
        // Inverts normalizedPosition: the content's start must lie value × hidden before the
        // view's. In that same example a value of 1 asks for a start at -300, a shift of -100,
        // which brings the content's end to the view's end at 100.
        position[a] += view.min()[a] - value[a] * hidden - bounds.min()[a];
    }
    SetContentPosition(position);
}

bool ScrollRect::CursorInView(const PointerEventData& eventData, glm::vec2& local) const {
    const RectTransform* view = View();
    const Canvas* canvas = Canvas::Of(transform());
    return view && canvas && canvas->ScreenPointToLocalPoint(*view, eventData.position, local);
}

// A press stops the glide at once, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity_ = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    // The first pointer owns the drag. Testing dragging_ first also keeps a second pointer from
    // overwriting pointerStart_.
    if (dragging_ || !content || !CursorInView(eventData, pointerStart_)) return;
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
    dragPointer_ = eventData.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    glm::vec2 cursor;
    if (!dragging_ || eventData.pointerId != dragPointer_ || !content || !CursorInView(eventData, cursor)) return;
    // Measured from the start of the drag, not from the last event, so the rubber effect is
    // applied once to the full pull and does not build up.
    glm::vec2 position = contentStart_ + (cursor - pointerStart_);
    // Offset works from where the content is now, hence the difference. Adding the result puts the
    // content at its limit; Elastic then lets part of the pull back out. With a view of 200 and an
    // offset of -20, it rests about 10.4 past the edge.
    const glm::vec2 offset = Offset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        const glm::vec2 viewSize = ViewBounds().size();
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) position[a] -= Rubber(offset[a], viewSize[a]);
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // The velocity measurement below divides by dt, so a frame without elapsed time skips all
    // motion.
    if (dt > 0.0f) {
        const glm::vec2 offset = Offset(glm::vec2(0.0f));
        if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
            glm::vec2 position = c->anchoredPosition();
            for (int a = 0; a < 2; ++a) {
                if (!(a == 0 ? horizontal : vertical)) {
                    velocity_[a] = 0.0f;
                } else if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                    // A critically damped spring towards the edge, solved exactly over dt.
                    const float omega = 2.0f / std::max(elasticity, 1e-3f);
                    // x is how far the content is past its rest point, the reverse of the offset.
                    // Adding the offset and newX to the position leaves just the remaining
                    // distance. With x = 20, v = 0, omega = 20 and dt = 0.05, newX is about 14.7,
                    // so the content moves back about 5.3.
                    const float x = -offset[a], v = velocity_[a];
                    const float decay = std::exp(-omega * dt);
                    const float k = (v + omega * x) * dt;
                    const float newX = (x + k) * decay;
                    const float newV = (v - omega * k) * decay;
                    position[a] += offset[a] + newX;
                    velocity_[a] = std::abs(newV) < kRestSpeed ? 0.0f : newV;
                } else if (inertia) {
                    // Raising the rate to dt makes the decay independent of frame rate: two
                    // half-second steps multiply to the same factor as one full second.
                    velocity_[a] *= std::pow(decelerationRate, dt);
                    if (std::abs(velocity_[a]) < kRestSpeed) velocity_[a] = 0.0f;
                    position[a] += velocity_[a] * dt;
                } else {
                    velocity_[a] = 0.0f;
                }
            }
            // Corrects the position before it is written, so Clamped content is not placed outside
            // even for a frame.
            if (movementType == MovementType::Clamped) position += Offset(position - c->anchoredPosition());
            SetContentPosition(position);
        }
        if (dragging_ && inertia) {
            // previousPosition_ still holds the last recorded position here, because it is updated
            // further down. The blend smooths uneven pointer steps: at 60 frames per second each
            // frame takes about a sixth of the measured speed, and from 0.1 seconds on it takes
            // all of it.
            const glm::vec2 measured = (c->anchoredPosition() - previousPosition_) / dt;
            velocity_ = glm::mix(velocity_, measured, std::min(1.0f, dt * 10.0f));
        }
    }
    const glm::vec2 position = c->anchoredPosition();
    const Rect bounds = ContentBounds(), view = ViewBounds();
    // The bounds are compared as well as the position, so resizing the content or the view also
    // reports. The new state is stored before the listeners run; if one of them moves the content,
    // the next frame sees a difference and reports again.
    if (!hasPrevious_ || position != previousPosition_ || !(bounds == previousContent_) || !(view == previousView_)) {
        hasPrevious_ = true;
        previousPosition_ = position;
        previousContent_ = bounds;
        previousView_ = view;
        onValueChanged.Invoke(normalizedPosition());
    }
}
