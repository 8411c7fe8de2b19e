// AdaptiveScrollView: fits a screen's content, laid out for a screen 1080 units high, to the
// device's aspect ratio once, when it is created: the content is scaled or offset, the scroll
// axis is chosen, and the arrow buttons of that axis are shown. Holding an arrow slides the
// content towards that end at 1000 units a second. The ends the fitting does not work out
// (trgPos...) come with the content.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"

class ButtonCtrl;
class RectTransform;
class ScrollRect;

class AdaptiveScrollView : public Component {
public:
    enum class ScrollDirection : int32_t { Horizontal = 0, Vertical = 1 };
    enum class MoveState : int32_t { Idle = 0, Left = 1, Right = 2, Bottom = 3, Top = 4 };

    ScrollDirection scrollDir = ScrollDirection::Horizontal;  // the axis the screen was designed for
    Ref<ScrollRect> scrollRect;
    Ref<RectTransform> content;
    Ref<ButtonCtrl> btnMoveLeft, btnMoveRight, btnMoveBottom, btnMoveTop;
    MoveState moveDir = MoveState::Idle;  // the arrow held
    // The content's anchored position at each end.
    glm::vec2 trgPosLeft{0.0f}, trgPosRight{0.0f}, trgPosBottom{0.0f}, trgPosTop{0.0f};

    void Awake() override;  // the fitting
    void Update() override { ContentMove(); }

    void ContentMove();
    void SetHorizBtns();
    void SetVertBtns();

private:
    void Fit();
    void ScrollOnly(bool horizontal);
    void BindArrow(ButtonCtrl* button, MoveState state);
};
