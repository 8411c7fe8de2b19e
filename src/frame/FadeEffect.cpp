/*
 * Activate sets the starting alpha and the target, and the Fading coroutine steps the colour there
 * frame by frame, then runs PostAct. That wrapper clears isInWork before the caller's action, so a
 * new fade is accepted from within it.
 */
#include "frame/FadeEffect.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/UiImage.h"

void FadeEffect::Awake() {
    Ins = this;
    if (!image) image = GetComponent<UiImage>();
    if (image) image->raycastTarget = false;  // it never blocks a touch
    if (!DisableSunRise) SunRise(nullptr);
}

void FadeEffect::SunSet(Action act) { Activate(0.0f, 1.0f, std::move(act)); }
void FadeEffect::SunRise(Action act) { Activate(1.0f, 0.0f, std::move(act)); }

void FadeEffect::Activate(float alphaStart, float alphaTrg, Action act) {
    // Without an image the request is dropped as well, and act never runs.
    if (isInWork || !image) return;
    isInWork = true;
    image->SetEnabled(true);
    image->color.a = alphaStart;
    trgColor = glm::vec4(glm::vec3(image->color), alphaTrg);
    PostAct = [this, act = std::move(act)] {
        isInWork = false;
        if (act) act();
    };
    StartCoroutine(Fading());
}

Routine FadeEffect::Fading() {
    co_await NextFrame();
    // One unit of alpha per second of real time: a whole fade takes a second.
    while (image && image->color.a != trgColor.a) {
        image->color = Math::MoveTowards(image->color, trgColor, Time::unscaledDeltaTime());
        if (image->color.a == trgColor.a) break;
        co_await NextFrame();
    }
    // Run from a copy, because an action that starts another fade assigns PostAct while this one
    // is still executing.
    const Action done = PostAct;
    if (done) done();
    if (image && image->color.a == 0.0f) image->SetEnabled(false);
}
