/*
 * Validates changes to the time scale and returns the clocks to their starting values.
 */
#include "engine/Time.h"

#include "engine/Log.h"

void Time::SetTimeScale(float scale) {
    // Negated so that NaN is refused too; the old scale then stays.
    if (!(scale >= 0.0f && scale <= 100.0f)) {
        Debug::LogError("Time scale must be between 0 and 100");
        return;
    }
    timeScale_ = scale;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.0f;
    time_ = fixedTime_ = unscaledTime_ = 0.0;
    frameCount_ = 0;
    timeScale_ = 1.0f;
    inFixedStep_ = false;
}
