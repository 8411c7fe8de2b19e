// AnimUI: pops a UI element in (growing from nothing to full size) and out (shrinking to
// nothing), optionally after a delay, and runs an action once it has shrunk. An animation is
// a short list of stages (a timer, a scaling, the end); the per-frame work advances the one
// running and starts the next when it completes. It runs on scaled time.
//
// A paused game (time scale 0) would leave an animation standing forever, a panel half open
// or never closed; so an animation asked for, or running, while the game is paused completes
// at once instead.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Action.h"
#include "engine/Component.h"
#include "engine/Ref.h"

class RectTransform;

class AnimUI : public Component {
public:
    bool appear = false;     // play the appear animation (speed 7) when created
    float maxScale = 1.0f;   // the scale given to the last Appear; the animation ends at 1
    float startDelay = 0.0f;  // seconds before the scaling starts
    bool allowScale = false;
    float speedScale = 0.0f;  // scale units per second
    int stage = 0;
    Ref<RectTransform> objRect;
    Ref<RectTransform> scaleObj;
    glm::vec2 trgScale{0.0f};
    bool allowTimer = false;
    float timerLim = 0.0f;   // seconds
    float timerTime = 0.0f;  // seconds
    std::vector<Action> animStage;

    void Awake() override;
    void Update() override;

    void Appear(float scale, float delay, float speed);
    void Disappear(float delay, float speed, Action act);
    void Reset();
    void ChainAppear(float speed);
    void ChainDisappear(Action act, float speed);
    void SwitchAnimStage();
    void ScaleObjs();
    void TimerTick();
    void ActivateTimer(float time);
    void ActivateScale(float speed);

private:
    void Chain(glm::vec2 target, float speed, Action then);
    void FinishAtOnce();
};

class BasePanel;
// Lets `panel` shrink away (no delay, speed 7) with its animator, then closes it; at once when
// it has none.
void DisappearAndClose(BasePanel* panel);
