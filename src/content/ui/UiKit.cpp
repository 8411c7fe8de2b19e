/*
 * Turns a Place and a few style values into ready-made UI objects. Place works out anchors, pivot,
 * offset and size; Node applies them to a new rect; Image and Label add one component to such a
 * node, and Picture, Button and PanelFrame are put together from these. The builders keep no state
 * of their own and return a pointer to the new part, so the caller can adjust it or store it in a
 * controller.
 */
#include "content/ui/UiKit.h"

#include "content/art/UiArt.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "menus/ButtonWeaponCtrl.h"
#include "widgets/ButtonCtrl.h"

namespace Ui {

// Both anchors coincide, so `size` is the real size of the rect, and the shared pivot makes
// `position` the gap from that point of the parent. For example, anchor {0.5, 0} with position {0,
// 44} puts the bottom edge 44 above the parent's bottom edge, whatever the height.
Place Place::At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    Place p;
    p.anchorMin = p.anchorMax = p.pivot = anchor;
    p.position = position;
    p.size = size;
    return p;
}

Place Place::Fill(glm::vec4 insets) {
    Place p;
    p.anchorMin = glm::vec2(0.0f);
    p.anchorMax = glm::vec2(1.0f);
    // Stretched: the size is the insets' shrink, the centre shifted by their difference.
    p.size = -glm::vec2(insets.x + insets.z, insets.y + insets.w);
    // Insets {70, 180, 70, 150} in a parent of 1040 by 640 give a size of {-140, -330}, so 900 by
    // 310, and a shift of {0, 15}. This holds only with the pivot at its default centre. Negative
    // insets make the rect larger than its parent.
    p.position = glm::vec2(insets.x - insets.z, insets.y - insets.w) * 0.5f;
    return p;
}

RectTransform* Node(const std::string& name, Transform* parent, const Place& place) {
    RectTransform* rect = RectTransform::Create(name, parent);
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->SetPivot(place.pivot);
    // The size is relative to the anchors: the full size when they coincide, the difference from
    // the parent's size when they are stretched.
    rect->SetSizeDelta(place.size);
    rect->SetAnchoredPosition(place.position);
    return rect;
}

UiImage* Image(const std::string& name, Transform* parent, const Place& place, glm::vec4 color,
               const std::shared_ptr<Sprite>& sprite, bool sliced) {
    UiImage* image = Node(name, parent, place)->gameObject()->AddComponent<UiImage>();
    image->color = color;
    // Slicing keeps the corners of the sprite at their own size while the middle stretches, so one
    // rounded box serves rects of many shapes.
    if (sliced) image->type = UiImage::Type::Sliced;
    image->sprite = sprite;
    return image;
}

UiImage* Picture(const std::string& name, Transform* parent, const Place& place, const std::shared_ptr<Sprite>& sprite,
                 glm::vec4 color) {
    UiImage* image = Image(name, parent, place, color, sprite);
    image->raycastTarget = false;
    image->preserveAspect = true;
    return image;
}

Text* Label(const std::string& name, Transform* parent, const Place& place, const std::string& text, int size,
            glm::vec4 color, TextAnchor alignment, bool bold) {
    Text* label = Node(name, parent, place)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    label->raycastTarget = false;  // touches go to the button or panel under it
    // A line a little taller than its rect shows rather than vanishing.
    label->verticalOverflow = VerticalWrapMode::Overflow;
    return label;
}

// Only the body is left as a touch target, because Picture and Label both switch theirs off. T
// must offer the fields set here: imgBody, colorIdle, colorActive, imgIcon and label. The last two
// are assigned only when there is an icon or a caption, and otherwise keep T's defaults.
template <typename T>
T* Button(const std::string& name, Transform* parent, const Place& place, const std::string& caption,
          const ButtonStyle& style, const std::shared_ptr<Sprite>& icon) {
    RectTransform* rect = Node(name, parent, place);
    GameObject* object = rect->gameObject();
    UiImage* body = object->AddComponent<UiImage>();
    body->type = UiImage::Type::Sliced;
    body->color = style.idle;
    body->sprite = UiArt::Box();
    T* button = object->AddComponent<T>();
    button->imgBody = body;
    button->colorIdle = style.idle;
    button->colorActive = style.active;
    // The icon is scaled from the height in `place`, so the place must be anchored to a point
    // vertically. In a stretched place size.y is an inset sum, not a height.
    const float h = place.size.y;
    const float iconSize = h * 0.62f;
    if (icon) {
        const bool alone = caption.empty();
        const Place iconPlace = alone ? Place::Centre({0, 0}, {iconSize, iconSize})
                                      : Place::At({0.0f, 0.5f}, {h * 0.22f, 0.0f}, {iconSize, iconSize});
        button->imgIcon = Picture("icon", rect->transform(), iconPlace, icon);
    }
    if (!caption.empty()) {
        // For a button 100 high the icon is 62 wide and starts at 22, so it ends at 84 and the
        // caption begins at 100. The caption is centred in the space that remains, not on the
        // whole button.
        const float left = icon ? h * 0.22f + iconSize : 0.0f;
        button->label = Label("label", rect->transform(), Place::Fill({left + 16.0f, 0.0f, 16.0f, 0.0f}), caption,
                              style.fontSize, Palette::text, TextAnchor::MiddleCenter, true);
    }
    return button;
}

// The template's body is in this source file, so other files can link only against the classes
// instantiated here. Another button class needs a line of its own.
template ButtonCtrl* Button<ButtonCtrl>(const std::string&, Transform*, const Place&, const std::string&,
                                        const ButtonStyle&, const std::shared_ptr<Sprite>&);
template ButtonWeaponCtrl* Button<ButtonWeaponCtrl>(const std::string&, Transform*, const Place&, const std::string&,
                                                    const ButtonStyle&, const std::shared_ptr<Sprite>&);

// Reuses a rect already on the root, or adds one, so callers may add their controller first.
// Header and rule take up the top 122 units of the body, and content has to start below that. With
// an empty header neither is made and parts.header stays null.
PanelParts PanelFrame(GameObject& root, glm::vec2 size, const std::string& header) {
    RectTransform* rect = root.GetComponent<RectTransform>();
    if (!rect) rect = root.AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    // The negative insets let the shadow stick out 40 at the sides, 52 below and 28 above, so it
    // looks as if it falls downwards.
    Image("shadow", root.transform(), Place::Fill({-40, -52, -40, -28}), glm::vec4(1.0f), UiArt::Shadow(), true)
        ->raycastTarget = false;
    UiImage* body = Image("body", root.transform(), Place::Fill(), Palette::panel, UiArt::Box(), true);
    PanelParts parts{body->transform(), nullptr};
    if (!header.empty()) {
        parts.header = Label("header", body->transform(), Place::At({0.5f, 1.0f}, {0.0f, -28.0f}, {size.x - 80.0f, 80.0f}), header,
              Type::header, Palette::text, TextAnchor::MiddleCenter, true);
        Image("rule", body->transform(), Place::At({0.5f, 1.0f}, {0.0f, -118.0f}, {size.x - 96.0f, 4.0f}),
              glm::vec4(1.0f, 1.0f, 1.0f, 0.12f))
            ->raycastTarget = false;
    }
    return parts;
}

}  // namespace Ui
