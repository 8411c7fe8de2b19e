/*
 * Keeps a strip of buttons in which one always settles in the middle. A finger drag, a click or
 * SetActiveBtn each lead to a target in trgPos with allowMove set, and ContentMove slides the
 * content there. btnSelected is the button being headed for and btnSelectedPrev the one last
 * settled on; OnActiveBtnChanged is raised on arrival when they differ. Init must come first,
 * since it supplies the content, the speeds and the button list.
 */
#include "widgets/BaseScrollbar.h"

#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/InfiniteScroll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "widgets/BaseButton.h"

namespace {
RectTransform* RectOf(BaseButton* button) { return button ? button->gameObject()->GetComponent<RectTransform>() : nullptr; }
float LocalX(BaseButton* button) { return button->transform()->localPosition().x; }
}  // namespace

void BaseScrollbar::Init(const std::vector<BaseButton*>& items, int indent) {
    ScrollRect* scroll = scrollRect.get();
    if (!scroll || !scroll->content || items.empty() || !RectOf(items.front())) {
        Debug::LogError("BaseScrollbar.Init needs a scroll rect with content and at least one button");
        return;
    }
    tapeSpeed = 1400.0f;
    reactionSpeed = 500.0f;
    content = scroll->content;
    // Repeating Init would otherwise leave two listeners on the same scroll rect.
    if (scrollListener_) scroll->onValueChanged.RemoveListener(scrollListener_);
    scrollListener_ = scroll->onValueChanged.AddListener([this](glm::vec2 pos) { OnScroll(pos); });

    btns.assign(items.begin(), items.end());
    // Positions come before GetNearestBtn, which measures them. The first button's width sets the
    // step for all, so the buttons should be equally wide.
    SetBtnsPos(static_cast<int>(items.size()), RectOf(items.front())->size().x, indent);
    btnSelected = GetNearestBtn();
    // Equal from the start, so the opening button raises no change event.
    btnSelectedPrev = btnSelected;

    InfiniteScroll* loop = scroll->gameObject()->GetComponent<InfiniteScroll>();
    if (!loop) loop = scroll->gameObject()->AddComponent<InfiniteScroll>();
    loop->Init();

    // Per-button actions are wiped here, so a screen must assign its own after Init. Items must
    // not be null, as each is dereferenced below.
    OnActiveBtnClick.clear();
    for (BaseButton* button : items) {
        button->Click = [this](BaseButton* b) { BtnClick(b); };
        OnActiveBtnClick[button] = nullptr;
    }
}

// An odd count is centred on 0; an even one sits half a step to the right, so that one button
// is always at 0.
void BaseScrollbar::SetBtnsPos(int btnsCount, float btnSize, int indent) {
    const float step = btnSize + static_cast<float>(indent);
    // With size 100 and indent 20 the step is 120. Three buttons start at 60 - 180 = -120 and
    // stand at -120, 0, 120; four start at 120 - 240 = -120 and stand at -120, 0, 120, 240.
    const float x0 = (btnsCount % 2 == 1 ? step * 0.5f : step) - step * static_cast<float>(btnsCount) * 0.5f;
    for (int i = 0; i < btnsCount; ++i)
        if (RectTransform* rect = RectOf(btns[static_cast<size_t>(i)].get()))
            rect->SetAnchoredPosition({x0 + static_cast<float>(i) * step, 0.0f});
}

// Also stores its result in btnSelected, even when that is null because no button is left. On a
// tie the earlier button wins.
BaseButton* BaseScrollbar::GetNearestBtn() {
    // Moving the content to x = -120 brings the button at 120 to the middle, hence the sign.
    const float centre = -content->transform()->localPosition().x;
    BaseButton* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Ref<BaseButton>& ref : btns) {
        BaseButton* button = ref.get();
        if (!button) continue;
        const float distance = std::abs(centre - LocalX(button));
        if (distance < best) {
            best = distance;
            nearest = button;
        }
    }
    btnSelected = nearest;
    return nearest;
}

void BaseScrollbar::Update() {
    if (!content) return;
    ContentMove();
    // Only a release that ends a real drag asks for a pull; a plain tap leaves tapeMoveByFinger
    // false.
    if (Input::primaryPointerReleased() && tapeMoveByFinger) {
        tapeMoveByFinger = false;
        allowMoveAfterFingerUp = true;
    }
    CalcPullNearestBtn();
}

void BaseScrollbar::OnDestroy() {
    // The listener captured this, so it must not outlive the component.
    if (ScrollRect* scroll = scrollRect.get(); scroll && scrollListener_) scroll->onValueChanged.RemoveListener(scrollListener_);
}

void BaseScrollbar::ContentMove() {
    if (!allowMove) return;
    RectTransform* moved = content.get();
    // Only x decides arrival. Stopping the scroll rect then keeps leftover inertia from carrying
    // the content off the button.
    if (std::abs(trgPos.x - moved->anchoredPosition().x) < 0.1f) {
        allowMove = false;
        if (ScrollRect* scroll = scrollRect.get()) scroll->StopMovement();
        if (btnSelected.get() != btnSelectedPrev.get()) {
            // Called before btnSelectedPrev is updated, so a handler can still read the previous
            // button there.
            if (OnActiveBtnChanged) OnActiveBtnChanged(btnSelected.get());
            btnSelectedPrev = btnSelected;
        }
        return;
    }
    moved->SetAnchoredPosition(Math::MoveTowards(moved->anchoredPosition(), trgPos, tapeSpeed * Time::deltaTime()));
}

void BaseScrollbar::CalcPullNearestBtn() {
    ScrollRect* scroll = scrollRect.get();
    if (!scroll || !allowMoveAfterFingerUp || Input::primaryPointerHeld()) return;
    // While the strip coasts at 500 or faster the request stays pending and is tried again next
    // frame.
    if (std::abs(scroll->velocity().x) >= reactionSpeed) return;
    BaseButton* nearest = GetNearestBtn();
    if (!nearest) return;
    const glm::vec2 at = content->anchoredPosition();
    // Anchored and local x may differ by a constant, which the first two terms carry over. With
    // anchored 50, local -130 and a button at 120, the target is 60: moving by 10 brings local x
    // to -120.
    trgPos = {at.x - content->transform()->localPosition().x - LocalX(nearest), at.y};
    allowMoveAfterFingerUp = false;
    allowMove = true;
}

void BaseScrollbar::OnScroll(glm::vec2) {
    // Inertia and ContentMove scroll the strip too; the held pointer tells a drag from those.
    if (Input::primaryPointerHeld()) tapeMoveByFinger = true;
}

void BaseScrollbar::BtnClick(BaseButton* button) {
    if (!button || !content) return;
    trgPos = {-LocalX(button), content->anchoredPosition().y};
    // Cancels a pending pull, which would replace the clicked target with the nearest button.
    allowMoveAfterFingerUp = false;
    allowMove = true;
    btnSelected = button;
    // The button's own action runs only if it was already the settled one. Clicking another just
    // scrolls to it, and ContentMove reports the change on arrival.
    if (button != btnSelectedPrev.get()) return;
    const auto action = OnActiveBtnClick.find(button);
    if (action != OnActiveBtnClick.end() && action->second) action->second(button);
}

void BaseScrollbar::SetActiveBtn(BaseButton* btn) {
    if (!btn || !content) return;
    const float x = LocalX(btn);
    trgPos = {-x, 0.0f};
    // Half a unit off is outside ContentMove's 0.1 limit, so the content takes a short step before
    // it settles.
    content->SetAnchoredPosition({-x + 0.5f, 0.0f});
    allowMove = true;
    btnSelected = btn;
    // Null differs from any button, so OnActiveBtnChanged is raised on arrival even if btn was
    // already active. It comes from a later Update, not from this call.
    btnSelectedPrev = nullptr;
}
