/*
 * Runs an element's scaling as a list of stages held in animStage, with stage as the index of the
 * next one. Chain builds the list and starts it; Update then drives the active scaling or timer,
 * and each calls SwitchAnimStage when done. The final stage disables the component, which ends the
 * updates, and then runs the caller's action. With the time scale at 0, FinishAtOnce walks the
 * same list without waiting.
 */
#include "widgets/AnimUI.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "frame/BaseScene.h"

void AnimUI::Awake() {
    // Has to precede ChainAppear, which shrinks objRect to zero at once.
    objRect = RectTransform::Of(gameObject());
    if (appear) ChainAppear(7.0f);
}

void AnimUI::Update() {
    if (Time::timeScale() == 0.0f) {
        FinishAtOnce();
        return;
    }
    ScaleObjs();
    TimerTick();
}

void AnimUI::Appear(float scale, float delay, float speed) {
    // Chain does not rewind stage, so it is reset here. Enabling also comes first, since neither
    // Update nor the loop in FinishAtOnce does anything while the component is disabled.
    stage = 0;
    SetEnabled(true);
    maxScale = scale;
    startDelay = delay;
    ChainAppear(speed);
}

void AnimUI::Disappear(float delay, float speed, Action act) {
    stage = 0;
    SetEnabled(true);
    startDelay = delay;
    ChainDisappear(std::move(act), speed);
}

void AnimUI::Reset() {
    stage = 0;
    SetEnabled(true);
}

void AnimUI::ChainAppear(float speed) {
    // Set now rather than when the scaling starts, so the element stays invisible during the
    // delay.
    if (objRect) objRect->transform()->SetLocalScale(glm::vec3(0.0f));
    Chain({1.0f, 1.0f}, speed, nullptr);
}

void AnimUI::ChainDisappear(Action act, float speed) { Chain({0.0f, 0.0f}, speed, std::move(act)); }

void AnimUI::Chain(glm::vec2 target, float speed, Action then) {
    // Starting a chain drops the old one, including its end action: an Appear during a Disappear
    // means the earlier action does not run. Clearing both flags keeps a half-done scaling or
    // timer from advancing the new list.
    animStage.clear();
    allowScale = allowTimer = false;
    timerTime = 0.0f;
    if (startDelay != 0.0f) animStage.push_back([this] { ActivateTimer(startDelay); });
    animStage.push_back([this, target, speed] {
        scaleObj = objRect;
        trgScale = target;
        ActivateScale(speed);
    });
    animStage.push_back([this, then = std::move(then)] {
        // Disabled before the action runs, because the action may start another animation, which
        // enables the component again; the reverse order would switch that one off.
        SetEnabled(false);
        if (then) then();
    });
    SwitchAnimStage();
    if (Time::timeScale() == 0.0f) FinishAtOnce();
}

void AnimUI::SwitchAnimStage() {
    if (stage >= static_cast<int>(animStage.size())) return;
    const Action act = animStage[static_cast<size_t>(stage)];  // a stage may start a new chain
    // Advanced before the call: a stage that starts a new chain rewinds the counter, and a later
    // increment would skip one of the new stages.
    ++stage;
    act();
}

void AnimUI::ScaleObjs() {
    if (!allowScale) return;
    // Cleared first and set again only while still moving, so a scaling begun inside
    // SwitchAnimStage keeps its flag.
    allowScale = false;
    RectTransform* target = scaleObj.get();
    if (!target) return;
    const glm::vec3 scale = target->transform()->localScale();
    const glm::vec2 current(scale.x, scale.y);
    if (glm::distance(current, trgScale) > 0.01f) {
        // The step is measured along the x-y diagonal: from (0, 0) to (1, 1) is about 1.41 units,
        // so speed 7 takes about 0.2 s.
        const glm::vec2 next = Math::MoveTowards(current, trgScale, speedScale * Time::deltaTime());
        target->transform()->SetLocalScale({next.x, next.y, 0.0f});
        allowScale = true;
    } else {
        SwitchAnimStage();  // left within 0.01 of the target, not snapped
    }
}

void AnimUI::TimerTick() {
    if (!allowTimer) return;
    // The limit is tested before time is added, so the next stage starts one frame after it is
    // reached: with a limit of 0.5 and frames of 0.2 s, on the fourth.
    if (timerTime < timerLim) {
        timerTime += Time::deltaTime();
    } else {
        timerTime = 0.0f;
        allowTimer = false;
        SwitchAnimStage();
    }
}

void AnimUI::ActivateTimer(float time) {
    timerLim = time;
    allowTimer = true;
}

void AnimUI::ActivateScale(float speed) {
    speedScale = speed;
    allowScale = true;
}

void AnimUI::FinishAtOnce() {
    // Every remaining stage, each timer and scaling landing on its end at once.
    while (enabled()) {
        if (allowTimer) {
            allowTimer = false;
            timerTime = 0.0f;
        }
        if (allowScale) {
            allowScale = false;
            if (RectTransform* target = scaleObj.get()) target->transform()->SetLocalScale({trgScale.x, trgScale.y, 0.0f});
        }
        // Without this exit, an enabled component with no stages left would loop forever.
        if (stage >= static_cast<int>(animStage.size())) break;
        SwitchAnimStage();
    }
}

void DisappearAndClose(BasePanel* panel) {
    if (!panel) return;
    // The closing may happen many frames later, so the panel is held through a Ref and the scene
    // is looked up only then.
    Ref<BasePanel> self = panel;
    auto close = [self] {
        if (BaseScene* scene = BaseScene::Ins.get()) scene->ClosePanel(self.get());
    };
    if (AnimUI* anim = panel->GetComponent<AnimUI>()) {
        anim->Disappear(0.0f, 7.0f, close);
    } else {
        close();
    }
}
