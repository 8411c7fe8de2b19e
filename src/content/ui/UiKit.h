// UiKit: the building blocks of every screen: one palette, one type scale, and builders for
// placed rects, images, labels, buttons and panel frames. Screens are laid out in canvas units
// on a canvas 1080 units high whose width follows the screen (1440 at 4:3, 1920 at 16:9,
// 2520 at 21:9); what hugs a side or a corner is anchored there, what belongs in the middle
// is anchored to the centre and kept within 1360 units so that it fits 4:3.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/TextLayout.h"

class ButtonCtrl;
class GameObject;
class RectTransform;
class Sprite;
class Text;
class Transform;
class UiImage;

namespace Ui {

namespace Palette {
inline const glm::vec4 panel{0.11f, 0.13f, 0.18f, 0.97f};       // panel bodies
inline const glm::vec4 panelInset{0.17f, 0.2f, 0.27f, 1.0f};    // wells and cards inside panels
inline const glm::vec4 hud{0.06f, 0.08f, 0.11f, 0.62f};         // plates behind on-screen readouts
inline const glm::vec4 accent{1.0f, 0.55f, 0.15f, 1.0f};        // the button to press
inline const glm::vec4 accentPressed{0.82f, 0.4f, 0.08f, 1.0f};
inline const glm::vec4 plain{0.27f, 0.32f, 0.41f, 1.0f};        // other buttons
inline const glm::vec4 plainPressed{0.2f, 0.24f, 0.31f, 1.0f};
inline const glm::vec4 off{0.2f, 0.22f, 0.26f, 1.0f};           // a button that does nothing now
inline const glm::vec4 danger{0.86f, 0.22f, 0.18f, 1.0f};
inline const glm::vec4 dangerPressed{0.66f, 0.14f, 0.12f, 1.0f};
inline const glm::vec4 good{0.3f, 0.78f, 0.36f, 1.0f};
inline const glm::vec4 gold{1.0f, 0.82f, 0.28f, 1.0f};
inline const glm::vec4 text{0.96f, 0.96f, 0.98f, 1.0f};
inline const glm::vec4 textDim{0.68f, 0.72f, 0.8f, 1.0f};
inline const glm::vec4 blurTint{0.62f, 0.64f, 0.72f, 1.0f};     // the blur layer behind panels
}  // namespace Palette

// Type sizes, canvas units per em.
namespace Type {
constexpr int title = 96;
constexpr int header = 56;
constexpr int button = 40;
constexpr int body = 34;
constexpr int small = 28;
}  // namespace Type

// Where a rect goes: anchored to one point of its parent (the pivot on the same point, so a
// corner-anchored rect grows inwards), or stretched over it with insets.
struct Place {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};

    static Place At(glm::vec2 anchor, glm::vec2 position, glm::vec2 size);
    static Place Centre(glm::vec2 position, glm::vec2 size) { return At({0.5f, 0.5f}, position, size); }
    // left, bottom, right, top insets in canvas units
    static Place Fill(glm::vec4 insets = glm::vec4(0.0f));
};

RectTransform* Node(const std::string& name, Transform* parent, const Place& place);
UiImage* Image(const std::string& name, Transform* parent, const Place& place, glm::vec4 color,
               const std::shared_ptr<Sprite>& sprite = nullptr, bool sliced = false);
// A picture that keeps its shape inside its rect.
UiImage* Picture(const std::string& name, Transform* parent, const Place& place,
                 const std::shared_ptr<Sprite>& sprite, glm::vec4 color = glm::vec4(1.0f));
Text* Label(const std::string& name, Transform* parent, const Place& place, const std::string& text, int size,
            glm::vec4 color = Palette::text, TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);

struct ButtonStyle {
    glm::vec4 idle, active;
    int fontSize = Type::button;
};
inline ButtonStyle Primary() { return {Palette::accent, Palette::accentPressed}; }
inline ButtonStyle Secondary() { return {Palette::plain, Palette::plainPressed}; }
inline ButtonStyle Danger() { return {Palette::danger, Palette::dangerPressed}; }

// A button of class T (ButtonCtrl or a subclass) on a rounded body, with a caption when
// `caption` is not empty and an icon when `icon` is given (left of the caption, or alone in
// the middle). The object is named `name`, so scripts tap it by that name.
template <typename T = ButtonCtrl>
T* Button(const std::string& name, Transform* parent, const Place& place, const std::string& caption,
          const ButtonStyle& style, const std::shared_ptr<Sprite>& icon = nullptr);

// The frame of a panel on its template root: a soft shadow, the body and a header line. The
// panel's content goes under the body.
struct PanelParts {
    Transform* body = nullptr;
    Text* header = nullptr;
};
PanelParts PanelFrame(GameObject& root, glm::vec2 size, const std::string& header);

}  // namespace Ui
