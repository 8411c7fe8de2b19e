/*
 * Records the requested quality level and maps it to a numbered engine quality setting. The steps
 * after the switch are shared by every level.
 */
#include "frame/GraphicCtrl.h"

#include "engine/platform/Application.h"
#include "engine/render/QualitySettings.h"

void GraphicCtrl::SetGlobalQuality(Enums::Quality quality) {
    qualityLevel = quality;
    QualitySwitch();
}

void GraphicCtrl::QualitySwitch() {
    // The renderer only has a forward path, so there is no rendering path to choose.
    switch (qualityLevel) {
        case Enums::Quality::Low:
            QualitySettings::SetQualityLevel(0, true);
            QualitySettings::SetMasterTextureLimit(0);
            break;
        case Enums::Quality::Medium: QualitySettings::SetQualityLevel(3, true); break;
        case Enums::Quality::High: QualitySettings::SetQualityLevel(4, true); break;
        case Enums::Quality::Ultra: QualitySettings::SetQualityLevel(5, true); break;
    }
    // These run whichever case was taken, so Low and Ultra alike end with a vsync count of 0 and a
    // target of 90 frames per second.
    QualitySettings::SetVSyncCount(0);
    QualitySettings::SetAntiAliasing(0);
    Application::SetTargetFrameRate(90);
}
