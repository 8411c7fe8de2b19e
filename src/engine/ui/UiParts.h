// UiParts: the UI components of each object, found without a component search. Hit tests and
// layout walk the whole canvas every time a finger lands, and looking components up by type
// there costs more than everything else together. Each UI component enters itself when it
// wakes and leaves when it is destroyed; objects that never woke are never active, so the
// walks never need them.
#pragma once

#include <vector>

class Canvas;
class GameObject;
class Graphic;
class UiModel;
class RectMask;
class RectTransform;

struct UiParts {
    RectTransform* rect = nullptr;
    std::vector<Graphic*> graphics;  // in the order they were added
    RectMask* mask = nullptr;
    Canvas* canvas = nullptr;
    UiModel* model = nullptr;

    // The parts of an object, or null when it has none.
    static const UiParts* Of(const GameObject* object);
    static void Add(const GameObject* object, RectTransform* rect);
    static void Add(const GameObject* object, Graphic* graphic);
    static void Add(const GameObject* object, RectMask* mask);
    static void Add(const GameObject* object, Canvas* canvas);
    static void Add(const GameObject* object, UiModel* model);
    static void Remove(const GameObject* object, const void* part);
};
