// Blinking: makes an image blink, switching it on and off every 0.4 s of game time (the
// first switch shows it).
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"

class UiImage;

class Blinking : public Component {
public:
    Ref<UiImage> image;
    int32_t iteration = 0;     // switches made
    float timerMaxTime = 0.0f;  // seconds between switches, set on the first frame
    float timerTick = 0.0f;     // seconds since the last switch

    void Start() override;
    void Update() override;
};
