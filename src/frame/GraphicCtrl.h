// GraphicCtrl: applies a graphics quality level to the renderer. Game scenes always ask for Low.
#pragma once

#include "frame/Enums.h"

class GraphicCtrl {
public:
    static inline Enums::Quality qualityLevel = Enums::Quality::Low;
    static void SetGlobalQuality(Enums::Quality quality);

private:
    static void QualitySwitch();
};
