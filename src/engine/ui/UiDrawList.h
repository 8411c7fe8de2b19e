// The canvas's draw list: every visible graphic and UI model of every active canvas, bottom
// first, as batches a renderer draws in order: triangles in world space with one material, one
// texture and one scissor rect each, and the UI models' 3D content between them. Nothing here
// touches the GPU.
//
// Order: canvases by sortingOrder (then enabling order); inside a canvas, tree order (a node's
// graphics, then its UI model, then its children in sibling order). Graphics that share
// material, texture and clip are drawn together whenever no other graphic between them in
// that order overlaps them on screen, so what is on top stays on top while a menu of many
// buttons, labels and icons takes a handful of draws. A UI model, and a graphic whose material
// reads the frame (a blur), keep everything before them below and everything after above.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Rect.h"
#include "engine/ui/Graphic.h"

class Canvas;
class UiModel;

struct UiDrawBatch {
    enum class Kind { Quads, Model };
    Kind kind = Kind::Quads;
    const Canvas* canvas = nullptr;
    const Material* material = nullptr;  // null: the canvas's default, "UI/Default"
    Texture* texture = nullptr;          // null: the material's own main texture (white by default)
    bool clipped = false;
    Rect clip{};               // screen pixels, when clipped (the RectMasks above, intersected)
    UiModel* model = nullptr;  // Model: whose renderers and lights are drawn here
    // Quads: the triangles, in the list's buffers; indices count from firstVertex.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
};

class UiDrawList {
public:
    UiDrawList();
    ~UiDrawList();
    UiDrawList(const UiDrawList&) = delete;
    UiDrawList& operator=(const UiDrawList&) = delete;

    // Makes the list anew from every active canvas. The buffers are kept from one frame to
    // the next, so a steady UI allocates nothing.
    void Build();

    std::vector<UiDrawBatch> batches;
    std::vector<UiVertex> vertices;  // world space
    std::vector<uint32_t> indices;

    struct Scratch;  // what building a canvas's part takes, kept for its memory

private:
    std::unique_ptr<Scratch> scratch_;
};
