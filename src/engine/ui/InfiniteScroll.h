// InfiniteScroll: makes a scroll view's content an endless loop. Beside a ScrollRect, it takes
// the content's children as evenly spaced items along the scroll axis and, whenever the
// content moves, moves each item that drifted more than half a loop from the viewport's
// centre by one whole loop, so the items wrap around. The content itself may then move
// without limit (the scroll view becomes Unrestricted).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class RectTransform;
class ScrollRect;

class InfiniteScroll : public BuiltinComponent {
public:
    // Takes the content's active children as the items (call again when they change).
    void Init();
    // The length of one loop along the axis: item count × spacing (0 before Init).
    float period() const { return period_; }

    void OnDestroy() override;

private:
    void Wrap();

    Ref<ScrollRect> scroll_;
    std::vector<Ref<RectTransform>> items_;
    int axis_ = 0;
    float period_ = 0.0f;
    uint64_t listener_ = 0;
};
