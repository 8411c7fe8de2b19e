// A small panel as the menus build one, for the UI render tests: a nine-slice frame, a coin
// icon, a wrapped message and a button with a label.
#pragma once

#include <glm/glm.hpp>

#include "engine/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiShapes.h"

namespace UiSample {

// A rounded frame with a dark outline around a light fill.
inline SpritePtr FrameSprite() {
    return UiShapes::RoundedRect(48, 12.0f, 4.0f, {0.93f, 0.95f, 1.0f, 1.0f}, {0.10f, 0.16f, 0.32f, 1.0f});
}

// A gold coin with a darker rim.
inline SpritePtr CoinSprite() { return UiShapes::Disc(64, 6.0f, {1.0f, 0.82f, 0.20f, 1.0f}, {0.72f, 0.45f, 0.05f, 1.0f}); }

inline RectTransform* AddRect(const char* name, Transform* parent, glm::vec2 position, glm::vec2 size) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

inline Text* AddLabel(const char* name, Transform* parent, glm::vec2 position, glm::vec2 size, const char* text,
                      int fontSize, glm::vec4 color, TextAnchor alignment) {
    Text* label = AddRect(name, parent, position, size)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

struct Panel {
    Canvas* canvas = nullptr;
    RectTransform* frame = nullptr;
    UiImage* coin = nullptr;
    Text* message = nullptr;
    RectTransform* button = nullptr;
};

// The panel, 1000 × 600 units, in the middle of a canvas drawn through `uiCamera` (null: pixels).
inline Panel Build(Camera* uiCamera) {
    Panel p;
    p.canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    p.canvas->uiCamera = uiCamera;
    const SpritePtr frameSprite = FrameSprite();
    p.frame = AddRect("panel", p.canvas->transform(), {0, 0}, {1000, 600});
    UiImage* frame = p.frame->gameObject()->AddComponent<UiImage>();
    frame->sprite = frameSprite;
    frame->type = UiImage::Type::Sliced;
    AddLabel("txtHeader", p.frame->transform(), {0, 220}, {900, 100}, "Free coins!", 72, {0.10f, 0.16f, 0.32f, 1},
             TextAnchor::MiddleCenter);
    p.coin = AddRect("coin", p.frame->transform(), {-330, 10}, {220, 180})->gameObject()->AddComponent<UiImage>();
    p.coin->sprite = CoinSprite();
    p.coin->preserveAspect = true;
    p.message = AddLabel("txtMessage", p.frame->transform(), {110, 10}, {560, 220},
                         "Watch a short video to get 500 coins for your next blast.", 44, {0.15f, 0.15f, 0.18f, 1},
                         TextAnchor::MiddleLeft);
    p.button = AddRect("btnOk", p.frame->transform(), {0, -200}, {360, 120});
    UiImage* body = p.button->gameObject()->AddComponent<UiImage>();
    body->sprite = frameSprite;
    body->type = UiImage::Type::Sliced;
    body->color = {0.45f, 0.85f, 0.45f, 1.0f};
    AddLabel("label", p.button->transform(), {0, 0}, {360, 120}, "Watch", 56, {0.05f, 0.15f, 0.05f, 1},
             TextAnchor::MiddleCenter);
    return p;
}

}  // namespace UiSample
