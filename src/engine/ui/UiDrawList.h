// The canvas's draw list: every visible graphic of every active canvas, bottom first, as
// batches of triangles in world space that a renderer can draw in order with one texture and
// one scissor rect each. Nothing here touches the GPU.
//
// Order: canvases by sortingOrder (then enabling order); inside a canvas, tree order (a parent
// before its children, children in sibling order). Consecutive graphics with the same texture
// and clip share a batch, so order is kept exactly.
#pragma once

#include <vector>

#include "engine/Rect.h"
#include "engine/ui/Graphic.h"

class Canvas;

struct UiDrawBatch {
    enum class Texture { White, FontAtlas };
    Texture texture = Texture::White;
    const Canvas* canvas = nullptr;
    bool clipped = false;
    Rect clip{};  // screen pixels, when clipped (the RectMasks above, intersected)
    UiMesh mesh;  // world-space positions
};

// Appends the batches of every active canvas.
void BuildUiDrawList(std::vector<UiDrawBatch>& out);
