/*
 * Switches game time and the sound effects off and on together.
 */
#include "frame/BasePanel.h"

#include "engine/Time.h"
#include "frame/AudioCtrl.h"

void BasePanel::PauseStart() {
    Time::SetTimeScale(0.0f);
    AudioCtrl::PauseFX();
}

void BasePanel::PauseEnd() {
    Time::SetTimeScale(1.0f);
    AudioCtrl::ContinueFX();
}
