/*
 * Compares the screen's shape with the content's and picks the scroll axis, scale and end
 * positions from the result. Awake hides the four arrows, then Fit shows and binds the pair for
 * the chosen axis. Holding an arrow only sets moveDir; ContentMove, run every frame, does the
 * sliding.
 */
#include "widgets/AdaptiveScrollView.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "widgets/ButtonCtrl.h"

void AdaptiveScrollView::Awake() {
    scrollRect = gameObject()->GetComponent<ScrollRect>();
    if (ScrollRect* scroll = scrollRect.get()) content = scroll->content;
    for (ButtonCtrl* arrow : {btnMoveLeft.get(), btnMoveRight.get(), btnMoveBottom.get(), btnMoveTop.get()})
        if (arrow) arrow->gameObject()->SetActive(false);
    if (content) Fit();
}

// Must run once per content: the scale is multiplied by k and the offset added to the present
// position, so a second run would compound them.
void AdaptiveScrollView::Fit() {
    const float w = content->size().x, h = content->size().y;
    if (w <= 0.0f || Screen::height() <= 0) return;
    // k is the screen's aspect ratio over that of the content at 1080 high. Content 2400 wide on a
    // 1920x1080 screen gives 1.78 / 2.22 = 0.8, too wide to fit; content 1920 wide on 2400x1080
    // gives 1.25, too narrow.
    const float k = (static_cast<float>(Screen::width()) / static_cast<float>(Screen::height())) / (w / 1080.0f);
    Transform* t = content->transform();
    // Comes before the near-match test below, so a vertical screen gets its arrows even when k is
    // 1.
    if (scrollDir == ScrollDirection::Vertical) {
        SetVertBtns();
        t->SetLocalScale(t->localScale() * k);
        trgPosBottom.y = k < 1.0f ? w / k : k * h;
        content->SetAnchoredPosition3D({trgPosBottom.x, trgPosBottom.y, 0.0f});
        return;
    }
    // Within 1% the content already fits: it keeps its layout, the arrows stay hidden and the
    // scroll axes are left as they were.
    if (std::abs(1.0f - k) < 0.01f) return;
    if (k < 1.0f) {
        // For k = 0.8 and w = 2400, d is the 480 units that do not fit. The content starts 240 to
        // the right of its laid-out place, and the left end is x = 240.
        const float d = w - w * k;
        const glm::vec3 at = content->anchoredPosition3D();
        content->SetAnchoredPosition3D({at.x + d * 0.5f, at.y, at.z});
        trgPosLeft.x = d * 0.5f;
        trgPosRight.x = -d;
        SetHorizBtns();
    } else {
        SetVertBtns();
        // Enlarged to fill the width, the content outgrows the height, hence the vertical arrows:
        // k = 1.25 makes 1080 units 1350 high.
        t->SetLocalScale(t->localScale() * k);
        trgPosBottom.y = k * 1080.0f;
    }
}

void AdaptiveScrollView::BindArrow(ButtonCtrl* button, MoveState state) {
    if (!button) return;
    button->gameObject()->SetActive(true);
    // Replaces whatever handlers the button had. Both lambdas keep a raw this, so the view has to
    // be alive whenever the button is pressed or released.
    button->ActDown = [this, state](ButtonCtrl*) {
        moveDir = state;
        // Leftover scroll inertia would otherwise pull against the arrow's movement.
        if (ScrollRect* scroll = scrollRect.get()) scroll->StopMovement();
    };
    button->ActUp = [this](ButtonCtrl*) { moveDir = MoveState::Idle; };
}

void AdaptiveScrollView::ScrollOnly(bool horizontal) {
    if (ScrollRect* scroll = scrollRect.get()) {
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
    }
}

void AdaptiveScrollView::SetHorizBtns() {
    ScrollOnly(true);
    BindArrow(btnMoveLeft.get(), MoveState::Left);
    BindArrow(btnMoveRight.get(), MoveState::Right);
}

void AdaptiveScrollView::SetVertBtns() {
    ScrollOnly(false);
    BindArrow(btnMoveBottom.get(), MoveState::Bottom);
    BindArrow(btnMoveTop.get(), MoveState::Top);
}

void AdaptiveScrollView::ContentMove() {
    RectTransform* moved = content.get();
    if (moveDir == MoveState::Idle || !moved) return;
    glm::vec2 target{0.0f};
    switch (moveDir) {
        case MoveState::Left: target = trgPosLeft; break;
        case MoveState::Right: target = trgPosRight; break;
        case MoveState::Bottom: target = trgPosBottom; break;
        case MoveState::Top: target = trgPosTop; break;
        case MoveState::Idle: return;
    }
    // Moves x and y together, so the coordinate that Fit does not set must match the content's own
    // or the content drifts sideways. A 0.02 s frame covers 20 units, and the last step stops at
    // the target.
    moved->SetAnchoredPosition(Math::MoveTowards(moved->anchoredPosition(), target, 1000.0f * Time::deltaTime()));
}
