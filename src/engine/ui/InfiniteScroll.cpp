/*
 * Turns a finite row of items into a loop by moving items, not the content. Init measures the loop
 * from the children's positions and subscribes to the scroll's onValueChanged; each report then
 * runs Wrap, which shifts stray items by whole loops. Wrap does nothing until Init has found a
 * positive period.
 */
#include "engine/ui/InfiniteScroll.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void InfiniteScroll::Init() {
    ScrollRect* scroll = GetComponent<ScrollRect>();
    if (!scroll || !scroll->content) {
        Debug::LogError("InfiniteScroll on '" + name() + "' needs a ScrollRect with content on the same object");
        return;
    }
    // A repeated Init drops its earlier subscription first; otherwise each call would add another
    // listener and Wrap would run several times per report.
    if (ScrollRect* old = scroll_.get(); old && listener_) old->onValueChanged.RemoveListener(listener_);
    scroll_ = scroll;
    // One axis only: when the scroll view allows both, horizontal wins.
    axis_ = scroll->horizontal ? 0 : 1;
    scroll->movementType = ScrollRect::MovementType::Unrestricted;

    items_.clear();
    std::vector<float> positions;
    for (Transform* child : scroll->content->transform()->children()) {
        RectTransform* item = RectTransform::Of(child->gameObject());
        if (!item || !child->gameObject()->activeSelf()) continue;
        items_.emplace_back(item);
        positions.push_back(child->localPosition()[axis_]);
    }
    // Sorting makes the first and last entries the two ends whatever the child order. Items at 0,
    // 100 and 200 give a spacing of 200 / 2 = 100 and a period of 300, one spacing more than their
    // span, so the wrapped item lands one step past the last.
    std::sort(positions.begin(), positions.end());
    period_ = 0.0f;
    if (positions.size() >= 2) {
        const float spacing = (positions.back() - positions.front()) / static_cast<float>(positions.size() - 1);
        period_ = spacing * static_cast<float>(positions.size());
    }
    // The listener holds a Ref and tests it, since the ScrollRect may still report after this
    // component is gone.
    listener_ = scroll->onValueChanged.AddListener([self = Ref<InfiniteScroll>(this)](glm::vec2) {
        if (self) self->Wrap();
    });
    Wrap();
}

void InfiniteScroll::Wrap() {
    const ScrollRect* scroll = scroll_.get();
    if (!scroll || !scroll->content || period_ <= 0.0f) return;
    const Transform* contentTransform = scroll->content->transform();
    const RectTransform* view = scroll->viewport ? scroll->viewport.get() : RectTransform::Of(scroll->gameObject());
    const glm::vec3 centre = view->transform()->TransformPoint(glm::vec3(view->rect().center(), 0.0f));
    // The viewport's centre is taken into the content's space, where the items' local positions
    // can be compared with it.
    const float middle = WorldToLocalPoint(*contentTransform, centre)[axis_];
    const float half = period_ * 0.5f;
    for (const Ref<RectTransform>& ref : items_) {
        RectTransform* item = ref.get();
        if (!item) continue;
        const float at = item->transform()->localPosition()[axis_];
        // Shifts are whole periods, so the spacing survives any jump. With period 300 and middle
        // 0, an item at 400 gets -300 and lands at 100; one exactly 150 away stays, which keeps it
        // from flipping between both ends.
        float shift = 0.0f;
        while (at + shift - middle > half) shift -= period_;
        while (middle - (at + shift) > half) shift += period_;
        if (shift == 0.0f) continue;
        glm::vec2 anchored = item->anchoredPosition();
        anchored[axis_] += shift;
        item->SetAnchoredPosition(anchored);
    }
}

void InfiniteScroll::OnDestroy() {
    if (ScrollRect* scroll = scroll_.get(); scroll && listener_) scroll->onValueChanged.RemoveListener(listener_);
}
