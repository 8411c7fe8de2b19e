#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace {
std::map<int, PointerEventData> pointers;  // by finger id; a map keeps each entry in place

// Where the pointer's ray meets a node's plane, in world space and in the node's own space.
struct PlaneHit {
    bool valid = false;
    glm::vec3 world{0.0f};
    glm::vec3 local{0.0f};
};

PlaneHit HitPlane(const Transform& t, const Canvas::Ray& ray, const PlaneHit& parent) {
    PlaneHit hit;
    const glm::vec3 normal = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    const float facing = glm::dot(ray.direction, normal);
    if (std::abs(facing) < 1e-6f) return hit;  // edge-on
    hit.valid = true;
    hit.world = ray.origin + ray.direction * (glm::dot(t.position() - ray.origin, normal) / facing);
    // Most of a canvas lies in one plane: then the parent's point needs only this node's step.
    const bool samePlane = parent.valid && glm::length(hit.world - parent.world) < 1e-3f;
    hit.local = samePlane ? ParentToLocalPoint(t, parent.local) : WorldToLocalPoint(t, hit.world);
    return hit;
}

// Walks a canvas tree from the top of the draw order down (children last to first, then the
// parent) and stops at the first raycast target under the point.
bool HitTree(const Transform* t, const Canvas& canvas, const Canvas::Ray& ray, const PlaneHit& parentHit,
             RaycastResult& out) {
    const GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return false;
    const UiParts* parts = UiParts::Of(o);
    const PlaneHit hit = HitPlane(*t, ray, parentHit);
    const bool inRect = hit.valid && parts && parts->rect && parts->rect->rect().Contains(glm::vec2(hit.local));
    if (parts && parts->mask && parts->rect && parts->mask->isActiveAndEnabled() && !inRect) return false;  // clipped

    const std::vector<Transform*>& children = t->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const UiParts* child = UiParts::Of((*it)->gameObject());
        if (child && child->canvas && child->canvas != &canvas) continue;  // a canvas of its own, tested on its own
        if (HitTree(*it, canvas, ray, hit, out)) return true;
    }
    if (!inRect) return false;
    for (auto it = parts->graphics.rbegin(); it != parts->graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled() || !g->HitTest(glm::vec2(hit.local))) continue;
        out.gameObject = const_cast<GameObject*>(o);
        out.graphic = g;
        out.canvas = const_cast<Canvas*>(&canvas);
        out.worldPosition = hit.world;
        return true;
    }
    return false;
}

void Press(PointerEventData& d, const Touch& touch) {
    d = PointerEventData{};
    d.pointerId = touch.fingerId;
    d.position = d.pressPosition = touch.position;
    d.eligibleForClick = true;
    d.pointerCurrentRaycast = d.pointerPressRaycast = EventSystem::Raycast(touch.position);
    GameObject* hit = d.pointerCurrentRaycast.gameObject.get();
    d.rawPointerPress = hit;
    GameObject* pressed = EventSystem::HandlerObject<IPointerDownHandler>(hit);
    if (pressed) {
        d.pointerPress = pressed;
        EventSystem::Execute<IPointerDownHandler>(pressed, d, &IPointerDownHandler::OnPointerDown);
    } else {
        d.pointerPress = EventSystem::HandlerObject<IPointerClickHandler>(hit);
    }
    d.pointerDrag = EventSystem::HandlerObject<IDragHandler>(hit);
    EventSystem::Execute<IInitializePotentialDragHandler>(d.pointerDrag.get(), d,
                                                          &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void Move(PointerEventData& d, const Touch& touch) {
    d.delta = touch.position - d.position;
    d.position = touch.position;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging && (!d.useDragThreshold ||
                        glm::length(d.position - d.pressPosition) >= EventSystem::dragThreshold())) {
        d.dragging = true;
        EventSystem::Execute<IBeginDragHandler>(drag, d, &IBeginDragHandler::OnBeginDrag);
    }
    if (!d.dragging) return;
    if (GameObject* pressed = d.pointerPress.get(); pressed && pressed != drag) {
        // Another control took the gesture over: the pressed one is released, with no click.
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        EventSystem::Execute<IPointerUpHandler>(pressed, d, &IPointerUpHandler::OnPointerUp);
    }
    if (d.delta != glm::vec2(0.0f)) EventSystem::Execute<IDragHandler>(d.pointerDrag.get(), d, &IDragHandler::OnDrag);
}

void Release(PointerEventData& d, bool canceled) {
    d.pointerCurrentRaycast = EventSystem::Raycast(d.position);
    GameObject* pressed = d.pointerPress.get();
    EventSystem::Execute<IPointerUpHandler>(pressed, d, &IPointerUpHandler::OnPointerUp);
    GameObject* over = EventSystem::HandlerObject<IPointerClickHandler>(d.pointerCurrentRaycast.gameObject.get());
    if (!canceled && pressed && d.eligibleForClick && d.pointerPress.get() == over)
        EventSystem::Execute<IPointerClickHandler>(pressed, d, &IPointerClickHandler::OnPointerClick);
    if (d.dragging) EventSystem::Execute<IEndDragHandler>(d.pointerDrag.get(), d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
}
}  // namespace

void EventSystem::Install() { Input::SetFrameListener(&EventSystem::Process, &EventSystem::Reset); }

void EventSystem::Reset() { pointers.clear(); }

float EventSystem::dragThreshold() {
    // 10 pixels on a screen of unknown density; about 1.6 mm on a dense one.
    return std::max(10.0f, Screen::dpi() / 16.0f);
}

RaycastResult EventSystem::Raycast(glm::vec2 screen) {
    const std::vector<Canvas*> canvases = Canvas::ActiveInDrawOrder();
    RaycastResult result;
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (HitTree((*it)->transform(), **it, (*it)->ScreenPointToRay(screen), PlaneHit{}, result)) return result;
    return {};
}

void EventSystem::Process() {
    for (Canvas* canvas : Canvas::ActiveInDrawOrder()) canvas->UpdateLayout();
    const std::vector<Touch> touches = Input::touches();  // handlers may not change it, but be safe
    for (const Touch& touch : touches) {
        const bool lifted = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
        if (touch.phase == TouchPhase::Began) {
            Press(pointers[touch.fingerId], touch);
        } else if (!pointers.count(touch.fingerId)) {
            continue;  // went down before there was anything to press
        }
        PointerEventData& d = pointers[touch.fingerId];
        Move(d, touch);
        if (lifted) {
            Release(d, touch.phase == TouchPhase::Canceled);
            pointers.erase(touch.fingerId);
        }
    }
    // A finger the input no longer lists (the input was reset) ends without events.
    std::erase_if(pointers, [&](const auto& entry) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == entry.first; });
    });
}

bool EventSystem::IsPointerOverUI(int pointerId) {
    auto it = pointers.find(pointerId);
    if (it != pointers.end()) return it->second.pointerPressRaycast.valid();
    return pointerId == -1 && Raycast(Input::mousePosition()).valid();
}

const PointerEventData* EventSystem::Pointer(int pointerId) {
    auto it = pointers.find(pointerId);
    return it == pointers.end() ? nullptr : &it->second;
}
