// ButtonCtrl: the button used on every screen. A press colours the body, plays the press
// sound and runs ActDown; the release restores the colour and runs ActUp; a release over the
// button then clicks. A press that slides off before the release gets no click.
#pragma once

#include <functional>
#include <optional>

#include <glm/glm.hpp>

#include "widgets/BaseButtonExt.h"

class Text;

class ButtonCtrl : public BaseButtonExt<ButtonCtrl>, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<UiImage> imgFrame;
    Ref<UiImage> imgShine;
    Ref<Text> label;  // the caption; screens write counts and texts here
    bool useHighlight = true;
    bool useSound = true;
    glm::vec4 colorIdle{1.0f};
    glm::vec4 colorActive{0.8f, 0.8f, 0.8f, 1.0f};
    std::function<void(ButtonCtrl*)> ActDown;
    std::function<void(ButtonCtrl*)> ActUp;
    std::function<void(ButtonCtrl*, Enums::Pointer)> actionHighlight;

    void Awake() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    // false: every graphic of the button (itself and its active children) lets touches pass,
    // so the button cannot be pressed; true: they take touches again. bodyColor, when given,
    // recolours the body.
    void SleepStateSwitch(bool state, std::optional<glm::vec4> bodyColor = std::nullopt);

    // The handlers a finger reaches, for keys: a press, a release (with its click or not), and
    // the two together (the back key on a panel's closing button).
    void Press();
    void Release(bool click);
    void Tap() {
        Press();
        Release(true);
    }
};
