/*
 * Counts game time up to the limit, then on the next frame switches the image and starts again;
 * even iterations show it, odd ones hide it.
 */
#include "widgets/Blinking.h"

#include "engine/Time.h"
#include "engine/ui/UiImage.h"

void Blinking::Start() { timerMaxTime = 0.4f; }

void Blinking::Update() {
    if (timerTick < timerMaxTime) {
        timerTick += Time::deltaTime();
        return;
    }
    if (UiImage* shown = image.get()) shown->SetEnabled(iteration % 2 == 0);
    timerTick = 0.0f;
    ++iteration;
}
