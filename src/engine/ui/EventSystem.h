// The UI event system: turns each pointer (every finger, and the mouse acting as one) into
// press, release, click and drag events for the controls under it.
//
// Per pointer:
//   - press goes to the topmost raycast target under it: the first object, from the hit
//     object up through its parents, with a component implementing IPointerDownHandler (or,
//     when none has one, IPointerClickHandler); that object is the pointer's pressed control;
//   - release goes to the pressed control wherever the pointer is, and comes before the click;
//   - click goes to the pressed control only when the pointer is released over it (the first
//     click handler up from the object under the pointer is the pressed control);
//   - drag: the first IDragHandler up from the pressed object gets IInitializePotentialDrag
//     on press, IBeginDrag once the pointer has moved past the drag threshold, IDrag while it
//     moves, and IEndDrag on release. A drag taken over by another control (a scroll view
//     around a button) releases the pressed control then and there, with no click.
// Several pointers are handled at once, each with its own pressed and dragged control.
// Events reach only components that are enabled on active objects.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/Ref.h"

class Canvas;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;  // the graphic's object
    Ref<Graphic> graphic;
    Ref<Canvas> canvas;
    glm::vec3 worldPosition{0.0f};
    bool valid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    int pointerId = 0;             // the finger id; -1 for the mouse
    glm::vec2 position{0.0f};      // screen pixels
    glm::vec2 delta{0.0f};         // pixels moved since the last frame
    glm::vec2 pressPosition{0.0f};
    Ref<GameObject> pointerPress;     // receives the release and the click
    Ref<GameObject> rawPointerPress;  // the object hit by the press
    Ref<GameObject> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    bool eligibleForClick = false;
    bool dragging = false;
    // An IInitializePotentialDrag handler may clear this so that the drag starts at once.
    bool useDragThreshold = true;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

class EventSystem {
public:
    // Hooks the event system into the input frame (idempotent; canvases call it).
    static void Install();
    // One frame of pointer events; Input::NewFrame runs it.
    static void Process();
    static void Reset();

    // The topmost raycast target under a screen point, over all canvases.
    static RaycastResult Raycast(glm::vec2 screen);
    // Whether a pointer (finger id, -1 the mouse) is down over a raycast target, or was when
    // it went down: game code uses it to keep touches on the UI from also steering the camera.
    static bool IsPointerOverUI(int pointerId);
    // The state of a pointer that is down, or null.
    static const PointerEventData* Pointer(int pointerId);
    // Pixels a pointer must move before a drag starts.
    static float dragThreshold();

    // The first object from `start` up its parents with an enabled component implementing H.
    template <typename H>
    static GameObject* HandlerObject(GameObject* start) {
        for (GameObject* o = start; o; o = o->parentObject())
            if (!Handlers<H>(o).empty()) return o;
        return nullptr;
    }
    // Calls `call` on every enabled H of `target`; true when there was one.
    template <typename H>
    static bool Execute(GameObject* target, PointerEventData& data, void (H::*call)(PointerEventData&)) {
        if (!target) return false;
        std::vector<Ref<Component>> handlers;
        for (H* h : Handlers<H>(target)) handlers.emplace_back(dynamic_cast<Component*>(h));
        for (const Ref<Component>& c : handlers)
            if (Component* live = c.get(); live && live->isActiveAndEnabled()) (dynamic_cast<H*>(live)->*call)(data);
        return !handlers.empty();
    }

private:
    template <typename H>
    static std::vector<H*> Handlers(GameObject* o) {
        std::vector<H*> found;
        if (!o->activeInHierarchy()) return found;
        for (const auto& c : o->components())
            if (auto* h = dynamic_cast<H*>(c.get()); h && c->isActiveAndEnabled()) found.push_back(h);
        return found;
    }
};
